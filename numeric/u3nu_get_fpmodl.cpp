// U3NU_GET_FPMODL: the function pointer to MODEL held by a numeric-layer bead.
#include "nubead.hpp"
#include "u3util.h"

extern "C" void U3NU_GET_FPMODL(const int64_t *ibead, int64_t *value, int64_t *ierr) {
  *ierr = u3::nubead::get(*ibead, u3::nubead::Field::fpmodl, *value);
}
