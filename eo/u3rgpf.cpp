// U3RGPF, u3rgpf_c: 1 when the PF flag (bit 21) is set, else 0.
#include "u3relutl.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" int64_t U3RGPF(const int64_t *word) try {
  return u3::eqattr::flag(*word, u3::eqattr::kPF);
} catch (...) {
  return u3::escaped("U3RGPF", int64_t{0});
}

extern "C" int32_t u3rgpf_c(int64_t word) try {
  return static_cast<int32_t>(u3::eqattr::flag(word, u3::eqattr::kPF));
} catch (...) {
  return u3::escaped("u3rgpf_c", int32_t{0});
}
