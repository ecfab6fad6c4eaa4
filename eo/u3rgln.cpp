// U3RGLN, u3rgln_c: 1 when the LN flag (bit 22) is set, else 0.
#include "u3relutl.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" int64_t U3RGLN(const int64_t *word) try {
  return u3::eqattr::flag(*word, u3::eqattr::kLN);
} catch (...) {
  return u3::escaped("U3RGLN", int64_t{0});
}

extern "C" int32_t u3rgln_c(int64_t word) try {
  return static_cast<int32_t>(u3::eqattr::flag(word, u3::eqattr::kLN));
} catch (...) {
  return u3::escaped("u3rgln_c", int32_t{0});
}
