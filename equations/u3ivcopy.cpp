// U3IVCOPY: IDST(1..N) <- ISRC(1..N) for INTEGER vectors.
#include <cstring>

#include "u3frame.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void ivcopy(const int64_t &n, const int64_t isrc[], int64_t idst[]) {
  if (n <= 0) return;
  // Overlapping vectors are copied as if through a temporary.
  std::memmove(idst, isrc, static_cast<std::size_t>(n) * sizeof(int64_t));
}

}  // namespace u3

extern "C" void U3IVCOPY(const int64_t *n, const int64_t isrc[], int64_t idst[]) try {
  u3::ivcopy(*n, isrc, idst);
} catch (...) {
  u3::escaped("U3IVCOPY");
}
