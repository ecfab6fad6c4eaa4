// U3RPLN, u3rpln_c: sets the LN flag when FLAG is non-zero, clears it when 0.
#include "u3relutl.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3RPLN(int64_t *word, const int64_t *flag) try {
  u3::eqattr::set_flag(*word, u3::eqattr::kLN, *flag);
} catch (...) {
  u3::escaped("U3RPLN");
}

extern "C" void u3rpln_c(int64_t *word, int32_t flag) try {
  u3::eqattr::set_flag(*word, u3::eqattr::kLN, flag);
} catch (...) {
  u3::escaped("u3rpln_c");
}
