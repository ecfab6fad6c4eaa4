// U3RGTF, u3rgtf_c: 1 when the TF flag (bit 20) is set, else 0.
#include "u3relutl.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" int64_t U3RGTF(const int64_t *word) try {
  return u3::eqattr::flag(*word, u3::eqattr::kTF);
} catch (...) {
  return u3::escaped("U3RGTF", int64_t{0});
}

extern "C" int32_t u3rgtf_c(int64_t word) try {
  return static_cast<int32_t>(u3::eqattr::flag(word, u3::eqattr::kTF));
} catch (...) {
  return u3::escaped("u3rgtf_c", int32_t{0});
}
