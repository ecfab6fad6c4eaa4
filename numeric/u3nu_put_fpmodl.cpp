// U3NU_PUT_FPMODL: stores the function pointer to MODEL in a numeric-layer bead.
#include "nubead.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3NU_PUT_FPMODL(const int64_t *ibead, const int64_t *value, int64_t *ierr) try {
  *ierr = u3::nubead::set(*ibead, u3::nubead::Field::fpmodl, *value);
} catch (...) {
  u3::escaped("U3NU_PUT_FPMODL", ierr, 2);
}
