// U3NU_SET_IMOVEZ: stores the move-away-from-zero flag in a numeric-layer bead, unchecked.
#include "nubead.hpp"
#include "u3util.h"

extern "C" void U3NU_SET_IMOVEZ(const int64_t *ibead, const int64_t *value, int64_t *ierr) {
  *ierr = u3::nubead::set(*ibead, u3::nubead::Field::imovez, *value);
}
