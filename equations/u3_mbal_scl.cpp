// U3_MBAL_SCL: the scale factors of the mass balances, appended after NEQ.
#include "balance.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void mbal_scl(double fscl, MassBalances b, fint &neq, double *escl) {
  // Every mass balance has the flow scale.
  const fint rows = mbal_nf(b);
  if (rows == 0 || !may_append(neq, rows)) return;
  const farray<double> e{escl};
  for (fint k = 1; k <= rows; ++k) e(neq + k) = fscl;
  neq += rows;
}

}  // namespace u3

extern "C" void U3_MBAL_SCL(const double *fscl, const int64_t *ncbal, const u3_logical *lovbal,
                            int64_t *neq, double escl[]) try {
  u3::mbal_scl(*fscl, u3::mass_balances(u3::is_true(*lovbal), *ncbal, nullptr), *neq, escl);
} catch (...) {
  u3::escaped("U3_MBAL_SCL");
}
