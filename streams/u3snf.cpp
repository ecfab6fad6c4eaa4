// U3SNF: the number of stream-set equations.
//
// The overall mass balance when asked for, the component balances and, for
// a set with any stream, the energy balance.
#include <algorithm>

#include "u3frame.hpp"
#include "u3util.h"

extern "C" void U3SNF(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout,
                      const int64_t *nqout, const int64_t *ncbal, const u3_logical *lovbal,
                      int64_t *nfset) {
  const bool any_stream = *nmin + *nqin + *nmout + *nqout > 0;
  *nfset = std::max<int64_t>(*ncbal, 0) + (any_stream ? 1 : 0) + (u3::is_true(*lovbal) ? 1 : 0);
}
