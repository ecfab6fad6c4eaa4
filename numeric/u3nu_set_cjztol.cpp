// U3NU_SET_CJZTOL: stores the absolute-relative switch of the Jacobian comparison in a numeric-layer bead, unchecked.
#include "nubead.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3NU_SET_CJZTOL(const int64_t *ibead, const double *value, int64_t *ierr) try {
  *ierr = u3::nubead::set(*ibead, u3::nubead::Param::cjztol, *value);
} catch (...) {
  u3::escaped("U3NU_SET_CJZTOL", ierr, 2);
}
