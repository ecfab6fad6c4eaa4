// u3rvinit.cpp: every element of the REAL vector RDST(1..N) <- RVAL.
#include <algorithm>

#include "u3frame.hpp"
#include "u3util.h"

extern "C" void U3RVINIT(const int64_t *n, const double *rval, double rdst[]) {
  if (!n || *n <= 0 || !rval || !rdst) return;
  std::fill_n(rdst, *n, *rval);
}
