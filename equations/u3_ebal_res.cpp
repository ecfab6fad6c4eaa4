// U3_EBAL_RES: the residual of the energy balance, appended after NEQ.
#include "balance.hpp"
#include "streams/mstrm.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void ebal_res(StreamSet s, const double *x, fint &neq, double *resid) {
  // An early return leaves NEQ and RESID as they were; otherwise a single row is written, however
  // many streams there are.
  if (ebal_nf(s) == 0 || !may_append(neq, 1)) return;
  double hin = 0.0, hout = 0.0, qin = 0.0, qout = 0.0;
  each_material(s, [&](const fint *d, bool inlet) {
    (inlet ? hin : hout) += mstrm_ft(d, x) * mstrm_h(d, x);
  });
  // The sign is the one ebal_jac uses, so that residual and derivative agree.
  each_information(s, [&](const fint *d, bool inlet) {
    (inlet ? qin : qout) += energy_sign(d) * farray<const double>{x}(istrm_kf(d));
  });
  // Inlet flow 10 at enthalpy 5, outlet flow 10 at 4 and signed inlet energy 3 give (50 - 40) + 3
  // - 0 = 13. The brackets fix the order of the floating-point operations: regrouping could change
  // the last digits.
  farray<double>{resid}(++neq) = ((hin - hout) + qin) - qout;
}

}  // namespace u3

extern "C" void U3_EBAL_RES(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout,
                            const int64_t *nqout, const int64_t descmin[],
                            const int64_t descqin[], const int64_t descmout[],
                            const int64_t descqout[], const double x[], int64_t *neq,
                            double resid[]) try {
  u3::ebal_res(
      u3::stream_set(*nmin, *nqin, *nmout, *nqout, descmin, descqin, descmout, descqout), x,
      *neq, resid);
} catch (...) {
  u3::escaped("U3_EBAL_RES");
}
