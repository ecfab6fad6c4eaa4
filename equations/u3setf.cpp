// U3SETF: the scale factors of the stream-set equations, appended after position NEQ.
#include "balance.hpp"
#include "count.hpp"
#include "u3frame.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

namespace {

// In the order of the equations: the overall mass balance (flow scale),
// the component balances (flow scale), the energy balance (flow scale
// times enthalpy scale) when the set has any stream.  A negative NEQ, which
// would place them before ESCL, appends nothing; when the last position
// would not fit, nothing is written and NEQ becomes kNoFit.
void set_scales(const fint nstreams[4], double fscl, double hscl, fint ncbal, bool overall,
                fint &neq, double *escl) {
  if (neq < 0) return;
  const fint n = stream_set_equations(nstreams[0], nstreams[1], nstreams[2], nstreams[3], ncbal,
                                      overall);
  if (count_add(neq, n) == kNoFit) {
    neq = kNoFit;
    return;
  }
  const farray<double> e{escl};
  if (overall) e(++neq) = fscl;
  for (fint k = 1; k <= ncbal; ++k) e(++neq) = fscl;
  if (sum_positive(nstreams[0], nstreams[1], nstreams[2], nstreams[3])) e(++neq) = fscl * hscl;
}

}  // namespace

void setf(const int64_t &nmin, const int64_t &nqin, const int64_t &nmout, const int64_t &nqout,
          const double &fscl, const double &hscl, const int64_t &ncbal, const u3_logical &lovbal,
          int64_t &neq, double escl[]) {
  int64_t n = neq;
  const int64_t nstreams[4] = {nmin, nqin, nmout, nqout};
  u3::set_scales(nstreams, fscl, hscl, ncbal, u3::is_true(lovbal), n, escl);
  neq = n;
}

}  // namespace u3

extern "C" void U3SETF(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout,
                       const int64_t *nqout, const double *fscl, const double *hscl,
                       const double * /*notused1*/, const double * /*notused2*/,
                       const int64_t *ncbal, const u3_logical *lovbal, int64_t *neq,
                       double escl[]) try {
  u3::setf(*nmin, *nqin, *nmout, *nqout, *fscl, *hscl, *ncbal, *lovbal, *neq, escl);
} catch (...) {
  u3::escaped("U3SETF");
}
