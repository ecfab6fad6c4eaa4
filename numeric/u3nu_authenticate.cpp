// U3NU_AUTHENTICATE: whether a handle names a valid numeric-layer bead.
#include "nubead.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void nu_authenticate(const int64_t &ibead, u3_logical &valid, int64_t &ierr) {
  const u3::nubead::Authentication a = u3::nubead::authenticate(ibead);
  valid = u3::to_logical(a.valid);
  if (a.located) ierr = 0;
}

}  // namespace u3

extern "C" void U3NU_AUTHENTICATE(const int64_t *ibead, u3_logical *valid, int64_t *ierr) try {
  u3::nu_authenticate(*ibead, *valid, *ierr);
} catch (...) {
  u3::escaped("U3NU_AUTHENTICATE");
}
