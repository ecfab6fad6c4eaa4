// U3IVINIT: every element of the INTEGER vector IDST(1..N) <- IVAL.
#include <algorithm>

#include "u3frame.hpp"
#include "u3util.h"

extern "C" void U3IVINIT(const int64_t *n, const int64_t *ival, int64_t idst[]) {
  if (*n <= 0) return;
  std::fill_n(idst, *n, *ival);
}
