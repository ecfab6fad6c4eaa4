// U3RVCOPY: RDST(1..N) <- RSRC(1..N) for REAL vectors, bit for bit.
#include "vectors.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3RVCOPY(const int64_t *n, const double rsrc[], double rdst[]) try {
  u3::copy_reals(*n, rsrc, rdst);
} catch (...) {
  u3::escaped("U3RVCOPY");
}
