// u3rgtf_c: 1 when the TF flag (bit 20) is set, else 0; by-value twin of U3RGTF.
#include "u3relutl.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" int32_t u3rgtf_c(int64_t word) try {
  return static_cast<int32_t>(u3::eqattr::flag(word, u3::eqattr::kTF));
} catch (...) {
  return u3::escaped("u3rgtf_c", int32_t{0});
}
