// RTOVARLST_LBXSCL: plex index of a variable list's scales.
#include "eo_lists.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void RTOVARLST_LBXSCL(const int64_t *handle, int64_t *lb) try {
  *lb = u3::eolist::vector_index(*handle, rtovarlst_vec_scale);
} catch (...) {
  u3::escaped("RTOVARLST_LBXSCL");
}
