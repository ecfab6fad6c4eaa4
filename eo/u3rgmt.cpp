// U3RGMT, u3rgmt_c: the math type of an equation (bits 1-3).
#include "u3relutl.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" int64_t U3RGMT(const int64_t *word) try {
  return u3::eqattr::math_type(*word);
} catch (...) {
  return u3::escaped("U3RGMT", int64_t{0});
}

extern "C" int32_t u3rgmt_c(int64_t word) try {
  return static_cast<int32_t>(u3::eqattr::math_type(word));
} catch (...) {
  return u3::escaped("u3rgmt_c", int32_t{0});
}
