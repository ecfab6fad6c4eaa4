// U3_SORTBR: sorts IX ascending with IY carried along, by the EO framework's sort.
#include "u3util.h"
#include "u3host.h"
#include "contain.hpp"

extern "C" void U3_SORTBR(const int64_t *n, int64_t ix[], int64_t iy[]) try {
  const int64_t carry = 2;
  SLATEC_ISORT(ix, iy, n, &carry);
} catch (...) {
  u3::escaped("U3_SORTBR");
}
