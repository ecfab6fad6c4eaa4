// U3SETF: the scale factors of the stream-set equations, appended after position NEQ.
#include "u3frame.hpp"
#include "u3util.h"

namespace u3 {

namespace {

// In the order of the equations: the overall mass balance (flow scale),
// the component balances (flow scale), the energy balance (flow scale
// times enthalpy scale) when the set has any stream.
void set_scales(fint nstreams, double fscl, double hscl, fint ncbal, bool overall, fint &neq,
                double *escl) {
  const farray<double> e{escl};
  if (overall) e(++neq) = fscl;
  for (fint k = 1; k <= ncbal; ++k) e(++neq) = fscl;
  if (nstreams > 0) e(++neq) = fscl * hscl;
}

}  // namespace

}  // namespace u3

extern "C" void U3SETF(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout,
                       const int64_t *nqout, const double *fscl, const double *hscl,
                       const double * /*notused1*/, const double * /*notused2*/,
                       const int64_t *ncbal, const u3_logical *lovbal, int64_t *neq,
                       double escl[]) {
  int64_t n = *neq;
  u3::set_scales(*nmin + *nqin + *nmout + *nqout, *fscl, *hscl, *ncbal, u3::is_true(*lovbal), n,
                 escl);
  *neq = n;
}
