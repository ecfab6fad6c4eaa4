// U3NU_SET_IMOVEZ: stores the move-away-from-zero flag in a numeric-layer bead, unchecked.
#include "nubead.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3NU_SET_IMOVEZ(const int64_t *ibead, const int64_t *value, int64_t *ierr) try {
  *ierr = u3::nubead::set(*ibead, u3::nubead::Field::imovez, *value);
} catch (...) {
  u3::escaped("U3NU_SET_IMOVEZ", ierr, 2);
}
