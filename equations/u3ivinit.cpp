// U3IVINIT: every element of the INTEGER vector IDST(1..N) <- IVAL.
#include <algorithm>

#include "u3frame.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3IVINIT(const int64_t *n, const int64_t *ival, int64_t idst[]) try {
  if (*n <= 0) return;
  std::fill_n(idst, *n, *ival);
} catch (...) {
  u3::escaped("U3IVINIT");
}
