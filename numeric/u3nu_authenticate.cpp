// U3NU_AUTHENTICATE: whether a handle names a valid numeric-layer bead.
#include "nubead.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3NU_AUTHENTICATE(const int64_t *ibead, u3_logical *valid, int64_t *ierr) try {
  const u3::nubead::Authentication a = u3::nubead::authenticate(*ibead);
  *valid = u3::to_logical(a.valid);
  if (a.located) *ierr = 0;
} catch (...) {
  u3::escaped("U3NU_AUTHENTICATE");
}
