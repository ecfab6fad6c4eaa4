// U3NU_RSLV: the address of R3NUML, resolved by the engine.
#include "nubead.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" int64_t U3NU_RSLV(const int64_t a1[], const u3_any *, const u3_any *, int64_t *a4) try {
  return u3::nubead::resolve_r3numl(a1, a4);
} catch (...) {
  return u3::escaped("U3NU_RSLV", int64_t{0});
}
