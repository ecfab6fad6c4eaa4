// U3_MSTRM_FI: the molar flow of the I-th component of a material stream in x.
#include "mstrm.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" double U3_MSTRM_FI(const int64_t desc[16], const double x[], const int64_t *i) try {
  return u3::mstrm_fi(desc, x, *i);
} catch (...) {
  return u3::escaped("U3_MSTRM_FI", 0.0);
}
