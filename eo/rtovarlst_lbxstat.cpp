// RTOVARLST_LBXSTAT, rtovarlst_lbxstat_c: plex index of a variable list's status words.
#include "eo_lists.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void RTOVARLST_LBXSTAT(const int64_t *handle, int64_t *lb) try {
  *lb = u3::eolist::vector_index(*handle, rtovarlst_vec_status);
} catch (...) {
  u3::escaped("RTOVARLST_LBXSTAT");
}

extern "C" void rtovarlst_lbxstat_c(int64_t handle, int64_t *lb) try {
  *lb = u3::eolist::vector_index(handle, rtovarlst_vec_status);
} catch (...) {
  u3::escaped("rtovarlst_lbxstat_c");
}
