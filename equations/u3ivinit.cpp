// U3IVINIT: every element of the INTEGER vector IDST(1..N) <- IVAL.
#include <algorithm>

#include "u3frame.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void ivinit(const int64_t &n, const int64_t &ival, int64_t idst[]) {
  if (n <= 0) return;
  std::fill_n(idst, n, ival);
}

}  // namespace u3

extern "C" void U3IVINIT(const int64_t *n, const int64_t *ival, int64_t idst[]) try {
  u3::ivinit(*n, *ival, idst);
} catch (...) {
  u3::escaped("U3IVINIT");
}
