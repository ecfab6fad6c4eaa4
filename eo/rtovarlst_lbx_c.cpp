// rtovarlst_lbx_c: RTOVARLST_LBX with the handle by value.
#include "eo_lists.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void rtovarlst_lbx_c(int64_t handle, int64_t *lb) try {
  *lb = u3::eolist::vector_index(handle, rtovarlst_vec_value);
} catch (...) {
  u3::escaped("rtovarlst_lbx_c");
}
