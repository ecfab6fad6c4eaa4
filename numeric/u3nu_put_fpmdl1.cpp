// U3NU_PUT_FPMDL1: stores the function pointer to MODEL1 in a numeric-layer bead.
#include "nubead.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3NU_PUT_FPMDL1(const int64_t *ibead, const int64_t *value, int64_t *ierr) try {
  *ierr = u3::nubead::set(*ibead, u3::nubead::Field::fpmdl1, *value);
} catch (...) {
  u3::escaped("U3NU_PUT_FPMDL1", ierr, 2);
}
