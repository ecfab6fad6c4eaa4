// U3NU_RSLV: the address of R3NUML, resolved by the engine.
#include "nubead.hpp"
#include "u3util.h"

extern "C" int64_t U3NU_RSLV(const int64_t a1[], const u3_any *, const u3_any *, int64_t *a4) {
  return u3::nubead::resolve_r3numl(a1, a4);
}
