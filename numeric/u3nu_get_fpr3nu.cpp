// U3NU_GET_FPR3NU: the function pointer to R3NUML held by a numeric-layer bead.
#include "nubead.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3NU_GET_FPR3NU(const int64_t *ibead, int64_t *value, int64_t *ierr) try {
  *ierr = u3::nubead::get(*ibead, u3::nubead::Field::fpr3nu, *value);
} catch (...) {
  u3::escaped("U3NU_GET_FPR3NU", ierr, 2);
}
