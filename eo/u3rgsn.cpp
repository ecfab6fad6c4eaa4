// U3RGSN, u3rgsn_c: the residual sign of an equation: -1.0, +1.0 or 0.0.
#include "u3relutl.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" double U3RGSN(const int64_t *word) try {
  return u3::eqattr::sign(*word);
} catch (...) {
  return u3::escaped("U3RGSN", 0.0);
}

extern "C" double u3rgsn_c(int64_t word) try {
  return u3::eqattr::sign(word);
} catch (...) {
  return u3::escaped("u3rgsn_c", 0.0);
}
