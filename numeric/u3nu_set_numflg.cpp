// U3NU_SET_NUMFLG: stores the numeric option flag in a numeric-layer bead, unchecked.
#include "nubead.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3NU_SET_NUMFLG(const int64_t *ibead, const int64_t *value, int64_t *ierr) try {
  *ierr = u3::nubead::set(*ibead, u3::nubead::Field::numflg, *value);
} catch (...) {
  u3::escaped("U3NU_SET_NUMFLG", ierr, 2);
}
