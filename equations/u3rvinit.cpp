// U3RVINIT: every element of the REAL vector RDST(1..N) <- RVAL.
#include <algorithm>

#include "u3frame.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void rvinit(const int64_t &n, const double &rval, double rdst[]) {
  if (n <= 0) return;
  std::fill_n(rdst, n, rval);
}

}  // namespace u3

extern "C" void U3RVINIT(const int64_t *n, const double *rval, double rdst[]) try {
  u3::rvinit(*n, *rval, rdst);
} catch (...) {
  u3::escaped("U3RVINIT");
}
