// U3SPTX: a block's streams from the engine's storage into x, with their bounds, scales and types.
//
// Every variable also gets the default bounds and step bounds, its scale and
// its variable type; the inlet streams' variables are marked fixed unless
// NOFIX says otherwise.
#include "istrm.hpp"
#include "mstrm.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

namespace {

struct Settings {
  DefaultBounds b;
  double fscl, hscl, pscl;
};

struct Arrays {
  double *x, *lb, *ub, *sbnd, *scl;
  fint *vattr;
};

void material_settings(fint n, const fint *descs, const Settings &s, const Arrays &a, bool fix) {
  for (fint k = 0; k < n; ++k) {
    const fint *d = descs + k * kDescWords;
    mstrm_lb(d, s.b.flb, s.b.hlb, s.b.plb, a.lb);
    mstrm_ub(d, s.b.fub, s.b.hub, s.b.pub, a.ub);
    mstrm_sbnd(d, s.b.fsb, s.b.hsb, s.b.psb, a.sbnd);
    mstrm_scl(d, s.fscl, s.hscl, s.pscl, a.scl);
    mstrm_ptype(d, a.vattr);
    if (fix) mstrm_fix(d, a.vattr);
  }
}

// Information streams get the enthalpy bounds, step bound and scale.
void information_settings(fint n, const fint *descs, const Settings &s, const Arrays &a,
                          bool fix) {
  for (fint k = 0; k < n; ++k) {
    const fint *d = descs + k * kDescWords;
    istrm_lb(d, s.b.hlb, a.lb);
    istrm_ub(d, s.b.hub, a.ub);
    istrm_sbnd(d, s.b.hsb, a.sbnd);
    istrm_scl(d, s.hscl, a.scl);
    istrm_ptype(d, a.vattr);
    if (fix) istrm_fix(d, a.vattr);
  }
}

void material_into_x(fint n, const fint *descs, const double *sv, fint lsvec, const fint *subpos,
                     double *x, OutsideWarnings &warnings) {
  for (fint k = 0; k < n; ++k)
    mstrm_plx2x(descs + k * kDescWords, sv + k * lsvec, subpos, x, warnings);
}

void information_into_x(fint n, const fint *descs, const double *qv, double *x) {
  for (fint k = 0; k < n; ++k) istrm_plx2x(descs + k * kDescWords, qv[k], x);
}

// The block's streams into x, then the settings of every stream variable,
// then the warnings of the transfers: a message may move the plex, in which
// any of the arrays may lie.
void sptx(const std::array<fint, 4> &n, const std::array<const fint *, 4> &desc,
          const std::array<const double *, 4> &values, const fint *subpos, fint lsvec,
          const Settings &scales, const Arrays &a, bool fix_inlets) {
  OutsideWarnings warnings;
  material_into_x(n[0], desc[0], values[0], lsvec, subpos, a.x, warnings);
  information_into_x(n[1], desc[1], values[1], a.x);
  material_into_x(n[2], desc[2], values[2], lsvec, subpos, a.x, warnings);
  information_into_x(n[3], desc[3], values[3], a.x);

  // The defaults follow the inlet streams just put into x.
  const Settings s{mstrm_defbounds(n[0], desc[0], a.x, scales.fscl, scales.hscl, scales.pscl),
                   scales.fscl, scales.hscl, scales.pscl};
  material_settings(n[0], desc[0], s, a, fix_inlets);
  information_settings(n[1], desc[1], s, a, fix_inlets);
  material_settings(n[2], desc[2], s, a, false);
  information_settings(n[3], desc[3], s, a, false);
  warnings.issue();
}

}  // namespace

}  // namespace u3

extern "C" void U3SPTX(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout,
                       const int64_t *nqout, const int64_t descmin[], const int64_t descqin[],
                       const int64_t descmout[], const int64_t descqout[], const double svmin[],
                       const double qvin[], const double svmout[], const double qvout[],
                       const int64_t * /*nsubst*/, const int64_t subpos[],
                       const int64_t /*subtype*/[],
                       const int64_t *lsvec, const double *fscl, const double *hscl,
                       const double *pscl, const double *, const int64_t *nofix, double x[],
                       double lb[], double ub[], double sbnd[], int64_t vattr[], double scl[]) try {
  u3::sptx({*nmin, *nqin, *nmout, *nqout}, {descmin, descqin, descmout, descqout},
           {svmin, qvin, svmout, qvout}, subpos, *lsvec, u3::Settings{{}, *fscl, *hscl, *pscl},
           u3::Arrays{x, lb, ub, sbnd, scl, vattr}, *nofix == 0);
} catch (...) {
  u3::escaped("U3SPTX");
}
