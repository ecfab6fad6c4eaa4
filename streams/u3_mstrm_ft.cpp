// U3_MSTRM_FT: the total molar flow of a material stream in x.
#include "mstrm.hpp"
#include "u3util.h"

extern "C" double U3_MSTRM_FT(const int64_t desc[16], const double x[]) {
  return u3::mstrm_ft(desc, x);
}
