// U3NU_DESTROY: releases a numeric-layer bead with its grouping bead.
#include "nubead.hpp"
#include "u3util.h"

extern "C" void U3NU_DESTROY(int64_t *ibead, int64_t *ierr) {
  *ierr = u3::nubead::destroy(*ibead);
  if (*ierr == 0) *ibead = 0;
}
