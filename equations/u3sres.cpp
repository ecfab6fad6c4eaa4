// U3SRES: the residuals of a block's stream-set balances, appended after NEQ.
//
// The mass balances (overall, then the components of ICBAL), then the energy balance.
#include "balance.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void sres(const int64_t &nmin, const int64_t &nqin, const int64_t &nmout, const int64_t &nqout,
          const int64_t descmin[], const int64_t descqin[], const int64_t descmout[],
          const int64_t descqout[], const int64_t &ncbal, const int64_t icbal[],
          const u3_logical &lovbal, const double x[], int64_t &neq, double resid[]) {
  const u3::StreamSet s =
      u3::stream_set(nmin, nqin, nmout, nqout, descmin, descqin, descmout, descqout);
  u3::mbal_res(s, u3::mass_balances(u3::is_true(lovbal), ncbal, icbal), x, neq, resid);
  u3::ebal_res(s, x, neq, resid);
}

}  // namespace u3

extern "C" void U3SRES(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout,
                       const int64_t *nqout, const int64_t descmin[], const int64_t descqin[],
                       const int64_t descmout[], const int64_t descqout[], const int64_t *ncbal,
                       const int64_t icbal[], const u3_logical *lovbal, const double x[],
                       int64_t *neq, double resid[]) try {
  u3::sres(*nmin, *nqin, *nmout, *nqout, descmin, descqin, descmout, descqout, *ncbal, icbal,
           *lovbal, x, *neq, resid);
} catch (...) {
  u3::escaped("U3SRES");
}
