// RTOVARLST_LBXUB: plex index of a variable list's upper bounds.
#include "eo_lists.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void RTOVARLST_LBXUB(const int64_t *handle, int64_t *lb) try {
  *lb = u3::eolist::vector_index(*handle, rtovarlst_vec_upper);
} catch (...) {
  u3::escaped("RTOVARLST_LBXUB");
}
