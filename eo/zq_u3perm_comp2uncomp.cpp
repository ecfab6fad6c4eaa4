// ZQ_U3PERM_COMP2UNCOMP: the full index of a compressed position.
#include "eo_perm.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" int64_t ZQ_U3PERM_COMP2UNCOMP(const int64_t *lperm, const int64_t *ic) try {
  return u3::eoperm::comp2uncomp(*lperm, *ic);
} catch (...) {
  return u3::escaped("ZQ_U3PERM_COMP2UNCOMP", int64_t{0});
}
