// U3NU_PUT_FPR3NU: stores the function pointer to R3NUML in a numeric-layer bead.
#include "nubead.hpp"
#include "u3util.h"

extern "C" void U3NU_PUT_FPR3NU(const int64_t *ibead, const int64_t *value, int64_t *ierr) {
  *ierr = u3::nubead::set(*ibead, u3::nubead::Field::fpr3nu, *value);
}
