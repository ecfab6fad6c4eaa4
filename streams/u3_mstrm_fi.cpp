// U3_MSTRM_FI: the molar flow of the I-th component of a material stream in x.
#include "mstrm.hpp"
#include "u3util.h"

extern "C" double U3_MSTRM_FI(const int64_t desc[16], const double x[], const int64_t *i) {
  return u3::mstrm_fi(desc, x, *i);
}
