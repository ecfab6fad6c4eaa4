// u3r_set_precon2_c: stores precondition 2, the values by value (checked as by U3R_SET_PRECON2).
#include "u3relutl.hpp"
#include "u3util.h"

extern "C" void u3r_set_precon2_c(int64_t *word, int32_t spec, int32_t conn) {
  u3::eqattr::set_precondition(*word, u3::eqattr::kPrecon2, spec, conn);
}
