// U3_MSTRM_LB, _UB, _SBND, _SCL: bounds, step bounds and scales of a
// material stream's variables, into the caller's arrays at their positions.
#include "stream_layout.hpp"
#include "u3util.h"

namespace u3 {

namespace {

// In the fraction form every one of the NZC + 5 variables gets FIXED; in
// the component-flow form the component and total flows get F, the
// enthalpy H and the pressure P.
void fill(const fint *desc, double f, double h, double p, double fixed, double *a) {
  const farray<double> v{a};
  const MstrmLayout l = mstrm_layout(desc);
  if (l.fraction) {
    for (fint k = l.kf; k <= l.last(); ++k) v(k) = fixed;
    return;
  }
  for (fint i = 1; i <= l.nzc; ++i) v(l.comp(i)) = f;
  v(l.ft()) = f;
  v(l.h()) = h;
  v(l.p()) = p;
}

}  // namespace

}  // namespace u3

extern "C" void U3_MSTRM_LB(const int64_t desc[16], const double *flb, const double *hlb,
                            const double *plb, double lb[]) {
  u3::fill(desc, *flb, *hlb, *plb, -1.0e20, lb);
}

extern "C" void U3_MSTRM_UB(const int64_t desc[16], const double *fub, const double *hub,
                            const double *pub, double ub[]) {
  u3::fill(desc, *fub, *hub, *pub, 1.0e20, ub);
}

extern "C" void U3_MSTRM_SBND(const int64_t desc[16], const double *fsb, const double *hsb,
                              const double *psb, double sbnd[]) {
  u3::fill(desc, *fsb, *hsb, *psb, 2.0e20, sbnd);
}

extern "C" void U3_MSTRM_SCL(const int64_t desc[16], const double *fscl, const double *hscl,
                             const double *pscl, double scl[]) {
  u3::fill(desc, *fscl, *hscl, *pscl, 1.0, scl);
}
