// U3SPAT: the sparsity pattern of a block's stream-set balances, appended after NEQ and NJAC.
//
// The mass balances (overall, then the components of ICBAL), then the energy balance.
#include "balance.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void spat(const int64_t &nmin, const int64_t &nqin, const int64_t &nmout, const int64_t &nqout,
          const int64_t descmin[], const int64_t descqin[], const int64_t descmout[],
          const int64_t descqout[], const int64_t &ncbal, const int64_t icbal[],
          const u3_logical &lovbal, int64_t &neq, int64_t &njac, int64_t irow[], int64_t icol[]) {
  const u3::StreamSet s =
      u3::stream_set(nmin, nqin, nmout, nqout, descmin, descqin, descmout, descqout);
  u3::mbal_pat(s, u3::mass_balances(u3::is_true(lovbal), ncbal, icbal), neq, njac, irow,
               icol);
  u3::ebal_pat(s, neq, njac, irow, icol);
}

}  // namespace u3

extern "C" void U3SPAT(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout,
                       const int64_t *nqout, const int64_t descmin[], const int64_t descqin[],
                       const int64_t descmout[], const int64_t descqout[], const int64_t *ncbal,
                       const int64_t icbal[], const u3_logical *lovbal, int64_t *neq,
                       int64_t *njac, int64_t irow[], int64_t icol[]) try {
  u3::spat(*nmin, *nqin, *nmout, *nqout, descmin, descqin, descmout, descqout, *ncbal, icbal,
           *lovbal, *neq, *njac, irow, icol);
} catch (...) {
  u3::escaped("U3SPAT");
}
