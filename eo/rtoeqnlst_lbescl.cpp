// RTOEQNLST_LBESCL: plex index of an equation list's scales.
#include "eo_lists.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void RTOEQNLST_LBESCL(const int64_t *handle, int64_t *lb) try {
  *lb = u3::eolist::vector_index(*handle, rtoeqnlst_vec_scale);
} catch (...) {
  u3::escaped("RTOEQNLST_LBESCL");
}
