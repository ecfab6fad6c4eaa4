// U3SPTX: a block's streams from their stream vectors and values into x,
// with default bounds, step bounds, scales, variable types and, for the
// inlet streams, fixed flags.
#include "descriptors.hpp"
#include "u3util.h"

namespace u3 {

namespace {

// One set of values shared by all streams of a call. The first letter is the variable (flow,
// enthalpy, pressure), the rest the setting: lower bound, upper bound, step bound or scale.
struct Settings {
  double flb, hlb, plb, fub, hub, pub, fsb, hsb, psb;
  double fscl, hscl, pscl;
};

// The caller's arrays for the whole block, borrowed and not owned. They are indexed by position in
// x, so the streams share them and each descriptor picks its own places.
struct Arrays {
  double *lb, *ub, *sbnd, *scl;
  fint *vattr;
};

// The flow, enthalpy and pressure settings reach only streams in the component-flow form. One in
// the fraction form gets bounds of -1.0e20 and 1.0e20, step bound 2.0e20 and scale 1.0 on its
// variables, whatever S holds.
void material_settings(fint n, const fint *descs, const Settings &s, const Arrays &a, bool fix) {
  for (fint k = 0; k < n; ++k) {
    const fint *d = descs + k * kDescWords;
    U3_MSTRM_LB(d, &s.flb, &s.hlb, &s.plb, a.lb);
    U3_MSTRM_UB(d, &s.fub, &s.hub, &s.pub, a.ub);
    U3_MSTRM_SBND(d, &s.fsb, &s.hsb, &s.psb, a.sbnd);
    U3_MSTRM_SCL(d, &s.fscl, &s.hscl, &s.pscl, a.scl);
    U3_MSTRM_PTYPE(d, a.vattr);
    // The flag goes into the same attribute array as the type code and is put after it.
    if (fix) U3_MSTRM_FIX(d, a.vattr);
  }
}

// Information streams get the enthalpy bounds, step bound and scale.
void information_settings(fint n, const fint *descs, const Settings &s, const Arrays &a,
                          bool fix) {
  for (fint k = 0; k < n; ++k) {
    const fint *d = descs + k * kDescWords;
    U3_ISTRM_LB(d, &s.hlb, a.lb);
    U3_ISTRM_UB(d, &s.hub, a.ub);
    U3_ISTRM_SBND(d, &s.hsb, a.sbnd);
    U3_ISTRM_SCL(d, &s.hscl, a.scl);
    U3_ISTRM_PTYPE(d, a.vattr);
    if (fix) U3_ISTRM_FIX(d, a.vattr);
  }
}

// The stream vectors lie end to end, LSVEC words apart: with LSVEC 20 the third stream (k = 2)
// starts at sv + 40.
void material_into_x(fint n, const fint *descs, const double *sv, fint lsvec, const fint *nsubst,
                     const fint *subpos, const fint *subtype, double *x) {
  for (fint k = 0; k < n; ++k)
    U3_MSTRM_PLX2X(descs + k * kDescWords, sv + k * lsvec, nsubst, subpos, subtype, x);
}

// An information stream has a single value, so QV advances by one word per stream, not by LSVEC.
void information_into_x(fint n, const fint *descs, const double *qv, double *x) {
  for (fint k = 0; k < n; ++k) U3_ISTRM_PLX2X(descs + k * kDescWords, qv + k, x);
}

}  // namespace

}  // namespace u3

extern "C" void U3SPTX(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout,
                       const int64_t *nqout, const int64_t descmin[], const int64_t descqin[],
                       const int64_t descmout[], const int64_t descqout[], const double svmin[],
                       const double qvin[], const double svmout[], const double qvout[],
                       const int64_t *nsubst, const int64_t subpos[], const int64_t subtype[],
                       const int64_t *lsvec, const double *fscl, const double *hscl,
                       const double *pscl, const double *, const int64_t *nofix, double x[],
                       double lb[], double ub[], double sbnd[], int64_t vattr[], double scl[]) {
  using namespace u3;
  material_into_x(*nmin, descmin, svmin, *lsvec, nsubst, subpos, subtype, x);
  information_into_x(*nqin, descqin, qvin, x);
  material_into_x(*nmout, descmout, svmout, *lsvec, nsubst, subpos, subtype, x);
  information_into_x(*nqout, descqout, qvout, x);

  // The defaults follow the inlet streams just put into x.
  Settings s{};
  s.fscl = *fscl;
  s.hscl = *hscl;
  s.pscl = *pscl;
  // This call reads x at the inlet material streams' positions, so it has to come after the
  // transfers above and before the settings below, which use what it returns in S.
  U3_MSTRM_DEFBOUNDS(nmin, descmin, x, fscl, hscl, pscl, &s.flb, &s.hlb, &s.plb, &s.fub, &s.hub,
                     &s.pub, &s.fsb, &s.hsb, &s.psb);

  const Arrays a{lb, ub, sbnd, scl, vattr};
  // Only a NOFIX of 0 fixes the inlets. The outlets are passed false below and are not fixed here
  // in either case.
  const bool fix_inlets = *nofix == 0;
  material_settings(*nmin, descmin, s, a, fix_inlets);
  information_settings(*nqin, descqin, s, a, fix_inlets);
  material_settings(*nmout, descmout, s, a, false);
  information_settings(*nqout, descqout, s, a, false);
}
