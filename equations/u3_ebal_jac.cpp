// U3_EBAL_JAC: the Jacobian values of the energy balance, appended after NJAC.
#include "balance.hpp"
#include "streams/mstrm.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

// Values go out in the order in which ebal_pat writes its columns: a pair for each material
// stream, flow before enthalpy, then one for each information stream. A change of order here has
// to be made there too.
void ebal_jac(StreamSet s, const double *x, fint &njac, double *vjac) {
  // On either early return NJAC and VJAC stay as they were.
  if (ebal_nf(s) == 0 || !may_append(njac, ebal_nz(s))) return;
  const farray<double> v{vjac};
  fint n = njac;
  // d(FT H)/dFT = H, d(FT H)/dH = FT; an information stream's sign.
  each_material(s, [&](const fint *d, bool inlet) {
    const double h = mstrm_h(d, x), ft = mstrm_ft(d, x);
    // An inlet with FT 10 and H 5 gives 5, 10; an outlet gives -5, -10.
    v(++n) = inlet ? h : -h;
    v(++n) = inlet ? ft : -ft;
  });
  each_information(s, [&](const fint *d, bool inlet) {
    const double sign = energy_sign(d);
    v(++n) = inlet ? sign : -sign;
  });
  njac = n;
}

}  // namespace u3

extern "C" void U3_EBAL_JAC(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout,
                            const int64_t *nqout, const int64_t descmin[],
                            const int64_t descqin[], const int64_t descmout[],
                            const int64_t descqout[], const double x[], int64_t *njac,
                            double vjac[]) try {
  u3::ebal_jac(
      u3::stream_set(*nmin, *nqin, *nmout, *nqout, descmin, descqin, descmout, descqout), x,
      *njac, vjac);
} catch (...) {
  u3::escaped("U3_EBAL_JAC");
}
