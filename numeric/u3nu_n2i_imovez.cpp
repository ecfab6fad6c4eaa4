// U3NU_N2I_IMOVEZ: the code of a imovez option named "NO", "YES" in two packed words.
#include "nubead.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3NU_N2I_IMOVEZ(const int64_t name[2], int64_t *ival, int64_t *ierr) try {
  const u3::nubead::Code c = u3::nubead::option_code(u3::nubead::Option::imovez, name);
  *ival = c.ival;
  *ierr = c.ierr;
} catch (...) {
  u3::escaped("U3NU_N2I_IMOVEZ", ierr, 1);
}
