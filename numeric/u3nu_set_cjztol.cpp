// U3NU_SET_CJZTOL: stores the absolute-relative switch of the Jacobian comparison in a numeric-layer bead, unchecked.
#include "nubead.hpp"
#include "u3util.h"

extern "C" void U3NU_SET_CJZTOL(const int64_t *ibead, const double *value, int64_t *ierr) {
  *ierr = u3::nubead::set(*ibead, u3::nubead::Param::cjztol, *value);
}
