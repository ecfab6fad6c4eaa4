// RTOEQNLST_LBE: plex index of an equation list's residuals.
#include "eo_lists.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void RTOEQNLST_LBE(const int64_t *handle, int64_t *lb) try {
  *lb = u3::eolist::vector_index(*handle, rtoeqnlst_vec_residual);
} catch (...) {
  u3::escaped("RTOEQNLST_LBE");
}
