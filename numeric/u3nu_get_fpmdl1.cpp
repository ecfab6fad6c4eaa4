// U3NU_GET_FPMDL1: the function pointer to MODEL1 held by a numeric-layer bead.
#include "nubead.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3NU_GET_FPMDL1(const int64_t *ibead, int64_t *value, int64_t *ierr) try {
  *ierr = u3::nubead::get(*ibead, u3::nubead::Field::fpmdl1, *value);
} catch (...) {
  u3::escaped("U3NU_GET_FPMDL1", ierr, 2);
}
