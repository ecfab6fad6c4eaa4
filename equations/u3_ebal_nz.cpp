// U3_EBAL_NZ: the number of Jacobian entries of the energy balance.
#include "balance.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_EBAL_NZ(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout,
                           const int64_t *nqout, int64_t *nz) try {
  *nz = u3::ebal_nz(
      u3::stream_set(*nmin, *nqin, *nmout, *nqout, nullptr, nullptr, nullptr, nullptr));
} catch (...) {
  u3::escaped("U3_EBAL_NZ");
}
