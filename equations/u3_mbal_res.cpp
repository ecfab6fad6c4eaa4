// U3_MBAL_RES: the residuals of the mass balances, appended after NEQ.
#include "balance.hpp"
#include "streams/mstrm.hpp"
#include "u3util.h"

namespace u3 {

void mbal_res(const StreamSet &s, const MassBalances &b, const double *x, fint &neq,
              double *resid) {
  const fint rows = mbal_nf(b);
  if (rows == 0 || !may_append(neq, rows)) return;
  const farray<const double> v{x};
  const farray<double> r{resid};
  if (b.overall) {
    double in = 0.0, out = 0.0;
    each_material(s, [&](const fint *d, bool inlet) {
      (inlet ? in : out) += v(mstrm_kft(d));
    });
    r(++neq) = in - out;
  }
  if (b.ncbal == 0) return;
  const ComponentPositions pos(s);
  for (fint i = 1; i <= b.ncbal; ++i) {
    const fint p = pos.of(b.icbal[i - 1]);
    double in = 0.0, out = 0.0;
    if (p > 0) {
      each_material(s, [&](const fint *d, bool inlet) {
        const fint ps = stream_position(mstrm_layout(d), p);
        if (ps > 0) (inlet ? in : out) += mstrm_fi(d, x, ps);
      });
    }
    r(++neq) = in - out;
  }
}

}  // namespace u3

extern "C" void U3_MBAL_RES(const int64_t *nmin, const int64_t *nmout, const int64_t descmin[],
                            const int64_t descmout[], const int64_t *ncbal, const int64_t icbal[],
                            const u3_logical *lovbal, const double x[], int64_t *neq,
                            double resid[]) {
  u3::mbal_res(u3::stream_set(*nmin, 0, *nmout, 0, descmin, nullptr, descmout, nullptr),
               u3::mass_balances(u3::is_true(*lovbal), *ncbal, icbal), x, *neq, resid);
}
