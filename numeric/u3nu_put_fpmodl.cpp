// U3NU_PUT_FPMODL: stores the function pointer to MODEL in a numeric-layer bead.
#include "nubead.hpp"
#include "u3util.h"

extern "C" void U3NU_PUT_FPMODL(const int64_t *ibead, const int64_t *value, int64_t *ierr) {
  *ierr = u3::nubead::set(*ibead, u3::nubead::Field::fpmodl, *value);
}
