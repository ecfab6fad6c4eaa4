// RTOVARLST_LBXBASEUOM, rtovarlst_lbxbaseuom_c: plex index of a variable list's base units of
//   measure.
#include "eo_lists.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void RTOVARLST_LBXBASEUOM(const int64_t *handle, int64_t *lb) try {
  *lb = u3::eolist::vector_index(*handle, rtovarlst_vec_baseuom);
} catch (...) {
  u3::escaped("RTOVARLST_LBXBASEUOM");
}

extern "C" void rtovarlst_lbxbaseuom_c(int64_t handle, int64_t *lb) try {
  *lb = u3::eolist::vector_index(handle, rtovarlst_vec_baseuom);
} catch (...) {
  u3::escaped("rtovarlst_lbxbaseuom_c");
}
