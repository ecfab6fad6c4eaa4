// RTOJAC_LBBJ: plex index of a Jacobian's entry values.
#include "eo_lists.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void RTOJAC_LBBJ(const int64_t *handle, int64_t *lb) try {
  *lb = u3::eolist::vector_index(*handle, rtojac_vec_bj);
} catch (...) {
  u3::escaped("RTOJAC_LBBJ");
}
