// U3_MSTRM_FT: the total molar flow of a material stream in x.
#include "mstrm.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" double U3_MSTRM_FT(const int64_t desc[16], const double x[]) try {
  return u3::mstrm_ft(desc, x);
} catch (...) {
  return u3::escaped("U3_MSTRM_FT", 0.0);
}
