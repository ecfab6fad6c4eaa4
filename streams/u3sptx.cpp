// U3SPTX: a block's streams from the engine's storage into x, with their bounds, scales and types.
//
// Every variable also gets the default bounds and step bounds, its scale and
// its variable type; the inlet streams' variables are marked fixed unless
// NOFIX says otherwise.
#include "istrm.hpp"
#include "mstrm.hpp"
#include "stream_layout.hpp"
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

// One variable's bounds, step bound, scale and type code.
struct VarSettings {
  double lb, ub, sbnd, scl;
  fint type;
};

// The settings of the variables at positions FROM .. TO, in one pass: what
// U3_MSTRM_LB, _UB, _SBND, _SCL and _PTYPE write there (their values for
// each kind of variable, below), and U3_MSTRM_FIX when FIX.  Each
// framework call touches its own word only, so a variable's type and fixed
// flag may be set one after the other.
void put_run(fint from, fint to, const VarSettings &v, const Arrays &a, bool fix) {
  for (fint k = from; k <= to; ++k) {
    a.lb[k - 1] = v.lb;
    a.ub[k - 1] = v.ub;
    a.sbnd[k - 1] = v.sbnd;
    a.scl[k - 1] = v.scl;
    U3VPPT(&a.vattr[k - 1], &v.type);
    if (fix) U3FXV(&a.vattr[k - 1]);
  }
}

void material_settings(fint n, const fint *descs, const Settings &s, const Arrays &a, bool fix) {
  for (fint k = 0; k < n; ++k) {
    const MstrmLayout l = mstrm_layout(descs + k * kDescWords);
    if (l.fraction) {
      // Every variable free; the state's types, then the fractions'.
      auto free = [](fint type) { return VarSettings{-1.0e20, 1.0e20, 2.0e20, 1.0, type}; };
      put_run(l.ft(), l.ft(), free(vtype::molar_flow), a, fix);
      put_run(l.t(), l.t(), free(vtype::temperature), a, fix);
      put_run(l.p(), l.p(), free(vtype::pressure), a, fix);
      put_run(l.h(), l.h(), free(vtype::molar_enthalpy), a, fix);
      put_run(l.v(), l.v(), free(vtype::molar_volume), a, fix);
      put_run(l.comp(1), l.last(), free(vtype::mole_fraction), a, fix);
      continue;
    }
    // The component flows and the total flow, the enthalpy, the pressure.
    put_run(l.comp(1), l.ft(), {s.b.flb, s.b.fub, s.b.fsb, s.fscl, vtype::molar_flow}, a, fix);
    put_run(l.h(), l.h(), {s.b.hlb, s.b.hub, s.b.hsb, s.hscl, vtype::molar_enthalpy}, a, fix);
    put_run(l.p(), l.p(), {s.b.plb, s.b.pub, s.b.psb, s.pscl, vtype::pressure}, a, fix);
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
                     double *x, OutsideWarnings &warnings, SubsetMaps &maps) {
  for (fint k = 0; k < n; ++k)
    mstrm_plx2x(descs + k * kDescWords, sv + k * lsvec, subpos, x, warnings, maps);
}

void information_into_x(fint n, const fint *descs, const double *qv, double *x) {
  for (fint k = 0; k < n; ++k) istrm_plx2x(descs + k * kDescWords, qv[k], x);
}

// The block's streams into x, then the settings of every stream variable,
// then the warnings of the transfers: a message may move the plex, in which
// any of the arrays may lie.  No engine service is called while the
// streams go into x but the lookups of their subsets' maps: a subset that
// the streams share is looked up, and tested for the whole component list,
// once.
void sptx(const std::array<fint, 4> &n, const std::array<const fint *, 4> &desc,
          const std::array<const double *, 4> &values, const fint *subpos, fint lsvec,
          const Settings &scales, const Arrays &a, bool fix_inlets) {
  OutsideWarnings warnings;
  SubsetMaps maps;
  material_into_x(n[0], desc[0], values[0], lsvec, subpos, a.x, warnings, maps);
  information_into_x(n[1], desc[1], values[1], a.x);
  material_into_x(n[2], desc[2], values[2], lsvec, subpos, a.x, warnings, maps);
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
