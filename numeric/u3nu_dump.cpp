// U3NU_DUMP: writes the fields of a numeric-layer bead to an output unit.
#include "reports.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3NU_DUMP(const int64_t *ibead, const int64_t *iunit, int64_t *ierr) try {
  *ierr = u3::report::dump(*ibead, *iunit);
} catch (...) {
  u3::escaped("U3NU_DUMP", ierr, 2);
}
