// U3NU_GET_FPMODL: the function pointer to MODEL held by a numeric-layer bead.
#include "nubead.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3NU_GET_FPMODL(const int64_t *ibead, int64_t *value, int64_t *ierr) try {
  *ierr = u3::nubead::get(*ibead, u3::nubead::Field::fpmodl, *value);
} catch (...) {
  u3::escaped("U3NU_GET_FPMODL", ierr, 2);
}
