// U3NU_DESTROY: releases a numeric-layer bead with its grouping bead.
#include "nubead.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3NU_DESTROY(int64_t *ibead, int64_t *ierr) try {
  *ierr = u3::nubead::destroy(*ibead);
  if (*ierr == 0) *ibead = 0;
} catch (...) {
  u3::escaped("U3NU_DESTROY", ierr, 2);
}
