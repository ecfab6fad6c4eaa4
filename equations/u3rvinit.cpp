// U3RVINIT: every element of the REAL vector RDST(1..N) <- RVAL.
#include <algorithm>

#include "u3frame.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3RVINIT(const int64_t *n, const double *rval, double rdst[]) try {
  if (*n <= 0) return;
  std::fill_n(rdst, *n, *rval);
} catch (...) {
  u3::escaped("U3RVINIT");
}
