// U3RINC, u3rinc_c: 1 when the equation is included, else 0.
#include "u3relutl.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

int64_t rinc(const int64_t &word) {
  return u3::eqattr::included(word) ? 1 : 0;
}

}  // namespace u3

extern "C" int64_t U3RINC(const int64_t *word) try {
  return u3::rinc(*word);
} catch (...) {
  return u3::escaped("U3RINC", int64_t{0});
}

extern "C" int32_t u3rinc_c(int64_t word) try {
  return static_cast<int32_t>(u3::rinc(word));
} catch (...) {
  return u3::escaped("u3rinc_c", int32_t{0});
}
