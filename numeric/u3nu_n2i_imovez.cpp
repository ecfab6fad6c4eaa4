// U3NU_N2I_IMOVEZ: the code of a imovez option named "NO", "YES" in two packed words.
#include "nubead.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void nu_n2i_imovez(const int64_t name[2], int64_t &ival, int64_t &ierr) {
  const u3::nubead::Code c = u3::nubead::option_code(u3::nubead::Option::imovez, name);
  ival = c.ival;
  ierr = c.ierr;
}

}  // namespace u3

extern "C" void U3NU_N2I_IMOVEZ(const int64_t name[2], int64_t *ival, int64_t *ierr) try {
  u3::nu_n2i_imovez(name, *ival, *ierr);
} catch (...) {
  u3::escaped("U3NU_N2I_IMOVEZ", ierr, 1);
}
