// U3RPMT, u3rpmt_c: stores the math type of an equation, refusing one outside 0..5.
#include "u3relutl.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3RPMT(int64_t *word, const int64_t *mt) try {
  u3::eqattr::set_math_type(*word, *mt);
} catch (...) {
  u3::escaped("U3RPMT");
}

extern "C" void u3rpmt_c(int64_t *word, int32_t mt) try {
  u3::eqattr::set_math_type(*word, mt);
} catch (...) {
  u3::escaped("u3rpmt_c");
}
