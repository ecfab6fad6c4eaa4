// U3NU_DESTROY: releases a numeric-layer bead with its grouping bead.
#include "nubead.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void nu_destroy(int64_t &ibead, int64_t &ierr) {
  ierr = u3::nubead::destroy(ibead);
  if (ierr == 0) ibead = 0;
}

}  // namespace u3

extern "C" void U3NU_DESTROY(int64_t *ibead, int64_t *ierr) try {
  u3::nu_destroy(*ibead, *ierr);
} catch (...) {
  u3::escaped("U3NU_DESTROY", ierr, 2);
}
