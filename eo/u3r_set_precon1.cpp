// U3R_SET_PRECON1, u3r_set_precon1_c: stores precondition 1, a value out of range reported on
//   standard error.
#include "u3relutl.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3R_SET_PRECON1(int64_t *word, const int64_t *spec, const int64_t *conn) try {
  u3::eqattr::set_precondition(*word, u3::eqattr::kPrecon1, *spec, *conn);
} catch (...) {
  u3::escaped("U3R_SET_PRECON1");
}

extern "C" void u3r_set_precon1_c(int64_t *word, int32_t spec, int32_t conn) try {
  u3::eqattr::set_precondition(*word, u3::eqattr::kPrecon1, spec, conn);
} catch (...) {
  u3::escaped("u3r_set_precon1_c");
}
