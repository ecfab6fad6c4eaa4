// U3SCPY: a scale vector copied, RDST(1..N) <- RSRC(1..N), bit for bit.
#include "vectors.hpp"
#include "u3util.h"
#include "contain.hpp"

// Source, count, destination: the order of U3RVCOPY's first two swapped.
extern "C" void U3SCPY(const double rsrc[], const int64_t *n, double rdst[]) try {
  u3::copy_reals(*n, rsrc, rdst);
} catch (...) {
  u3::escaped("U3SCPY");
}
