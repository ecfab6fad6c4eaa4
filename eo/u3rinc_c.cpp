// u3rinc_c: 1 when the equation is included, else 0; by-value twin of U3RINC.
#include "u3relutl.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" int32_t u3rinc_c(int64_t word) try {
  return u3::eqattr::included(word) ? 1 : 0;
} catch (...) {
  return u3::escaped("u3rinc_c", int32_t{0});
}
