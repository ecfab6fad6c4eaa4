// U3NU_SET_CJRTOL: stores the threshold of the Jacobian comparison in a numeric-layer bead, unchecked.
#include "nubead.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3NU_SET_CJRTOL(const int64_t *ibead, const double *value, int64_t *ierr) try {
  *ierr = u3::nubead::set(*ibead, u3::nubead::Param::cjrtol, *value);
} catch (...) {
  u3::escaped("U3NU_SET_CJRTOL", ierr, 2);
}
