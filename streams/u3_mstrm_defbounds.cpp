// U3_MSTRM_DEFBOUNDS: default bounds and step bounds of the flow, enthalpy and pressure variables.
//
// They follow the inlet streams' total flow and highest pressure in x, or
// the scales when there is no inlet material stream.
#include <algorithm>

#include "mstrm.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

DefaultBounds mstrm_defbounds(fint n, const fint *descs, const double *x, double fscl,
                              double hscl, double pscl) {
  DefaultBounds b{};
  b.flb = 0.0;
  b.hlb = -1000.0 * hscl;
  b.plb = 100.0 / pscl;  // divided by the pressure scale, not multiplied
  b.hub = 1000.0 * hscl;
  b.hsb = 0.1 * hscl;
  if (n > 0) {
    double sumf = 0.0, pmax = 0.0;
    for (fint k = 0; k < n; ++k) {
      const fint *d = descs + k * kDescWords;
      sumf += mstrm_ft(d, x);
      pmax = std::max(pmax, mstrm_p(d, x));
    }
    b.fub = 1000.0 * sumf;
    b.pub = 1000.0 * pmax;
    b.fsb = 0.5 * sumf;
    b.psb = 1.0e-6 * b.pub;
  } else {
    b.fub = 1000.0 * fscl;
    b.pub = 1000.0 * pscl;
    b.fsb = 0.5 * fscl;
    b.psb = 1.0e-6 * pscl;
  }
  return b;
}

void mstrm_defbounds(const int64_t &n, const int64_t descs[], const double x[],
                     const double &fscl, const double &hscl, const double &pscl, double &flb,
                     double &hlb, double &plb, double &fub, double &hub, double &pub, double &fsb,
                     double &hsb, double &psb) {
  const u3::DefaultBounds b = u3::mstrm_defbounds(n, descs, x, fscl, hscl, pscl);
  flb = b.flb;
  hlb = b.hlb;
  plb = b.plb;
  fub = b.fub;
  hub = b.hub;
  pub = b.pub;
  fsb = b.fsb;
  hsb = b.hsb;
  psb = b.psb;
}

}  // namespace u3

extern "C" void U3_MSTRM_DEFBOUNDS(const int64_t *n, const int64_t descs[], const double x[],
                                   const double *fscl, const double *hscl, const double *pscl,
                                   double *flb, double *hlb, double *plb, double *fub,
                                   double *hub, double *pub, double *fsb, double *hsb,
                                   double *psb) try {
  u3::mstrm_defbounds(*n, descs, x, *fscl, *hscl, *pscl, *flb, *hlb, *plb, *fub, *hub, *pub, *fsb,
                      *hsb, *psb);
} catch (...) {
  u3::escaped("U3_MSTRM_DEFBOUNDS");
}
