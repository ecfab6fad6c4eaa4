// u3rmserr_c: the residual norm of U3RMSERR, the count by value.
#include "u3relutl.hpp"
#include "u3util.h"

extern "C" double u3rmserr_c(int32_t n, const double *r, const int64_t *a) {
  return u3::eqattr::residual_norm(n, r, a);
}
