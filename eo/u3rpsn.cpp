// U3RPSN, u3rpsn_c: stores the sign of a residual value.
#include "u3relutl.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3RPSN(int64_t *word, const double *value) try {
  u3::eqattr::set_sign(*word, *value);
} catch (...) {
  u3::escaped("U3RPSN");
}

extern "C" void u3rpsn_c(int64_t *word, double value) try {
  u3::eqattr::set_sign(*word, value);
} catch (...) {
  u3::escaped("u3rpsn_c");
}
