// U3SNF: the number of stream-set equations.
//
// The overall mass balance when asked for, the component balances and, for
// a set with any stream, the energy balance.
#include "balance.hpp"
#include "u3frame.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3SNF(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout,
                      const int64_t *nqout, const int64_t *ncbal, const u3_logical *lovbal,
                      int64_t *nfset) try {
  *nfset = u3::stream_set_equations(*nmin, *nqin, *nmout, *nqout, *ncbal, u3::is_true(*lovbal));
} catch (...) {
  u3::escaped("U3SNF");
}
