// u3rgmt_c: the math type of an equation (bits 1-3); by-value twin of U3RGMT.
#include "u3relutl.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" int32_t u3rgmt_c(int64_t word) try {
  return static_cast<int32_t>(u3::eqattr::math_type(word));
} catch (...) {
  return u3::escaped("u3rgmt_c", int32_t{0});
}
