// RTOEQNLST_LBEGROUP: plex index of an equation list's groups.
#include "eo_lists.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void RTOEQNLST_LBEGROUP(const int64_t *handle, int64_t *lb) try {
  *lb = u3::eolist::vector_index(*handle, rtoeqnlst_vec_group);
} catch (...) {
  u3::escaped("RTOEQNLST_LBEGROUP");
}
