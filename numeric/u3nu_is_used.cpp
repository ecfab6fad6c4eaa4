// U3NU_IS_USED: 1 when a valid numeric-layer bead asks for numerical derivatives or a comparison.
#include "nubead.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3NU_IS_USED(const int64_t *ibead, int64_t *iused) try {
  *iused = u3::nubead::is_used(*ibead);
} catch (...) {
  u3::escaped("U3NU_IS_USED");
}
