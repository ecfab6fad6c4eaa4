// RTOVARLST_LBX, rtovarlst_lbx_c: plex index of a variable list's values.
#include "eo_lists.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void RTOVARLST_LBX(const int64_t *handle, int64_t *lb) try {
  *lb = u3::eolist::vector_index(*handle, rtovarlst_vec_value);
} catch (...) {
  u3::escaped("RTOVARLST_LBX");
}

extern "C" void rtovarlst_lbx_c(int64_t handle, int64_t *lb) try {
  *lb = u3::eolist::vector_index(handle, rtovarlst_vec_value);
} catch (...) {
  u3::escaped("rtovarlst_lbx_c");
}
