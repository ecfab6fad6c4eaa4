// U3NU_PUT_NBVGRP: hands a variable grouping bead to a numeric-layer bead, releasing the one it held.
#include "nubead.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3NU_PUT_NBVGRP(const int64_t *ibead, const int64_t *nbvgrp, int64_t *ierr) try {
  *ierr = u3::nubead::put_nbvgrp(*ibead, *nbvgrp);
} catch (...) {
  u3::escaped("U3NU_PUT_NBVGRP", ierr, 2);
}
