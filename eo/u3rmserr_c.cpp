// u3rmserr_c: the residual norm of U3RMSERR, the count by value.
#include "u3relutl.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" double u3rmserr_c(int32_t n, const double *r, const int64_t *a) try {
  return u3::eqattr::residual_norm(n, r, a);
} catch (...) {
  return u3::escaped("u3rmserr_c", 0.0);
}
