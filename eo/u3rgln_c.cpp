// u3rgln_c: 1 when the LN flag (bit 22) is set, else 0; by-value twin of U3RGLN.
#include "u3relutl.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" int32_t u3rgln_c(int64_t word) try {
  return static_cast<int32_t>(u3::eqattr::flag(word, u3::eqattr::kLN));
} catch (...) {
  return u3::escaped("u3rgln_c", int32_t{0});
}
