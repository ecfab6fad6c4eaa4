// U3SJAC: the Jacobian values of a block's stream-set balances, appended after NJAC.
//
// The mass balances (overall, then the components of ICBAL), then the energy
// balance, exact in both stream forms.  A component-flow stream's entries are
// +-1 whatever the component; ICBAL is read only for the fraction that a
// fraction-form stream's entries need.
#include "balance.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void sjac(const int64_t &nmin, const int64_t &nqin, const int64_t &nmout, const int64_t &nqout,
          const int64_t descmin[], const int64_t descqin[], const int64_t descmout[],
          const int64_t descqout[], const int64_t &ncbal, const int64_t icbal[],
          const u3_logical &lovbal, const double x[], int64_t &njac, double vjac[]) {
  const u3::StreamSet s =
      u3::stream_set(nmin, nqin, nmout, nqout, descmin, descqin, descmout, descqout);
  u3::mbal_jac(s, u3::mass_balances(u3::is_true(lovbal), ncbal, icbal), x, njac, vjac);
  u3::ebal_jac(s, x, njac, vjac);
}

}  // namespace u3

extern "C" void U3SJAC(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout,
                       const int64_t *nqout, const int64_t descmin[], const int64_t descqin[],
                       const int64_t descmout[], const int64_t descqout[], const int64_t *ncbal,
                       const int64_t icbal[], const u3_logical *lovbal, const double x[],
                       int64_t *njac, double vjac[]) try {
  u3::sjac(*nmin, *nqin, *nmout, *nqout, descmin, descqin, descmout, descqout, *ncbal, icbal,
           *lovbal, x, *njac, vjac);
} catch (...) {
  u3::escaped("U3SJAC");
}
