// U3NU_SET_PERSIZ: stores the perturbation multiplier in a numeric-layer bead, unchecked.
#include "nubead.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3NU_SET_PERSIZ(const int64_t *ibead, const double *value, int64_t *ierr) try {
  *ierr = u3::nubead::set(*ibead, u3::nubead::Param::persiz, *value);
} catch (...) {
  u3::escaped("U3NU_SET_PERSIZ", ierr, 2);
}
