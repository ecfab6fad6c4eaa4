// U3NU_CREATE: a new numeric-layer bead with every default.
#include "nubead.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void nu_create(int64_t &ibead, int64_t &ierr) {
  const u3::nubead::Created c = u3::nubead::create();
  ibead = c.ibead;
  ierr = c.ierr;
}

}  // namespace u3

extern "C" void U3NU_CREATE(int64_t *ibead, int64_t *ierr) try {
  u3::nu_create(*ibead, *ierr);
} catch (...) {
  u3::escaped("U3NU_CREATE", ierr, -1);
}
