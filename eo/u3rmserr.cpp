// U3RMSERR, u3rmserr_c: the root of the sum of squared residuals of the included equations of math
//   type 0.
#include "u3relutl.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" double U3RMSERR(const int64_t *n, const double r[], const int64_t a[]) try {
  return u3::eqattr::residual_norm(*n, r, a);
} catch (...) {
  return u3::escaped("U3RMSERR", 0.0);
}

extern "C" double u3rmserr_c(int32_t n, const double *r, const int64_t *a) try {
  return u3::eqattr::residual_norm(n, r, a);
} catch (...) {
  return u3::escaped("u3rmserr_c", 0.0);
}
