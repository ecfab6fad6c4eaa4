// U3_EBAL_NF: the number of energy-balance equations, 1 for a block with any stream.
#include "balance.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_EBAL_NF(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout,
                           const int64_t *nqout, int64_t *nf) try {
  *nf = u3::ebal_nf(
      u3::stream_set(*nmin, *nqin, *nmout, *nqout, nullptr, nullptr, nullptr, nullptr));
} catch (...) {
  u3::escaped("U3_EBAL_NF");
}
