// U3_SORTBR: sorts IX ascending with IY carried along, by the EO framework's sort.
#include "u3util.h"
#include "u3host.h"
#include "contain.hpp"

namespace u3 {

void sortbr(const int64_t *n, int64_t ix[], int64_t iy[]) {
  const int64_t carry = 2;
  SLATEC_ISORT(ix, iy, n, &carry);
}

}  // namespace u3

extern "C" void U3_SORTBR(const int64_t *n, int64_t ix[], int64_t iy[]) try {
  u3::sortbr(n, ix, iy);
} catch (...) {
  u3::escaped("U3_SORTBR");
}
