// RTOVARLST_LBXLB: plex index of a variable list's lower bounds.
#include "eo_lists.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void RTOVARLST_LBXLB(const int64_t *handle, int64_t *lb) try {
  *lb = u3::eolist::vector_index(*handle, rtovarlst_vec_lower);
} catch (...) {
  u3::escaped("RTOVARLST_LBXLB");
}
