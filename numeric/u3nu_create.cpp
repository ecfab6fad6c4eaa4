// U3NU_CREATE: a new numeric-layer bead with every default.
#include "nubead.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3NU_CREATE(int64_t *ibead, int64_t *ierr) try {
  const u3::nubead::Created c = u3::nubead::create();
  *ibead = c.ibead;
  *ierr = c.ierr;
} catch (...) {
  u3::escaped("U3NU_CREATE", ierr, -1);
}
