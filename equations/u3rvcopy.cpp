// U3RVCOPY: RDST(1..N) <- RSRC(1..N) for REAL vectors, bit for bit.
#include <cstring>

#include "u3frame.hpp"
#include "u3util.h"

extern "C" void U3RVCOPY(const int64_t *n, const double rsrc[], double rdst[]) {
  if (*n <= 0) return;
  // A byte copy keeps NaN payloads and signed zeros; overlap is allowed.
  std::memmove(rdst, rsrc, static_cast<std::size_t>(*n) * sizeof(double));
}
