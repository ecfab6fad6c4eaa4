// u3rpln_c: sets the LN flag when FLAG is non-zero, clears it when 0; by-value twin of U3RPLN.
#include "u3relutl.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void u3rpln_c(int64_t *word, int32_t flag) try {
  u3::eqattr::set_flag(*word, u3::eqattr::kLN, flag);
} catch (...) {
  u3::escaped("u3rpln_c");
}
