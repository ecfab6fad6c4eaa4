// addrum.cpp: the flash drum (drum.cpp) with its derivatives from the AD
// header (u3run_ad.hpp) instead of by hand: the same equations, names and
// order, written once as a template over the scalar.  The property
// services are called through the header's wrappers (u3ad::vapour_pressure,
// u3ad::molar_enthalpy), which carry their derivatives by the chain rule;
// the pattern and the Jacobian are exported by U3RUN_AD_EXPORTS.
// Equations, in order:
//   the stream-set balances (as U3SRES states them: the overall mass balance
//     when the case asks for it, one balance per component of the block, the
//     energy balance)
//   VAP_FLOW   FT(V) - the sum of the vapour's component flows
//   LIQ_FLOW   the same of the liquid, without the overall balance only
//   VAP_PRES   P(V) - P(feed) + dp
//   LIQ_PRES   P(L) - P(V)
//   EQUIL_id   F(V,i) FT(L) - Psat_i(T) / P(V) F(L,i) FT(V), per component
//   VAP_ENTH   H(V) - h_vapour(F(V), T)
//   LIQ_ENTH   H(L) - h_liquid(F(L), T)
// Each outlet is flashed back in its own phase at its pressure and enthalpy
// (U3SXTP, KODE 1).  Parameter: dp, Pa (>= 0, default 0).  Component-flow
// form only.  A start from the feed's adiabatic flash temperature at the
// drum's pressure.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "model_block.hpp"
#include "u3run_ad.hpp"
#include "u3run_model.h"
#include "u3util.h"

namespace {

struct Drum : u3model::ModelBlock {
  double dp = 0;
  std::int64_t nf = 0, neq = 0, kt = 0;
  std::vector<double> dsign;  // + heat, - work: the information streams in
  u3ad::ModelJacobian<> ad;
};
Drum d;

// Descriptors: the feed, the vapour (outlet 0) and the liquid (outlet 1).
const std::int64_t *feed() { return d.dmin.data(); }
const std::int64_t *outlet(int s) { return d.dmout.data() + 16 * s; }
std::int64_t kfi(const std::int64_t *desc, std::int64_t i) { return U3_MSTRM_KFI(desc, &i); }
double at(const double x[], std::int64_t k) { return x[k - 1]; }

// An outlet's component flows as doubles (negative ones as 0, which the services refuse).
std::vector<double> flows(const std::int64_t *desc, const double x[]) {
  std::vector<double> f;
  for (std::int64_t i = 1; i <= d.blk.nzsub; ++i) f.push_back(std::max(at(x, kfi(desc, i)), 0.0));
  return f;
}

bool separate_liquid_flow() { return !(d.blk.lovbal & 1); }

// The residuals, once, for every scalar type.  IERR 0, or 6 with the reason
// kept when the services refuse the point.
struct Residuals {
  template <class T>
  std::int64_t operator()(const T x[], T f[]) const {
    using std::max;
    auto v = [&](std::int64_t k) -> const T & { return x[k - 1]; };
    const std::int64_t nz = d.blk.nzsub;
    const std::size_t n = static_cast<std::size_t>(nz);
    const std::int64_t *fd = feed(), *vd = outlet(0), *ld = outlet(1);
    const T &t = v(d.kt);
    std::vector<T> psat(n);
    if (u3ad::vapour_pressure(nz, t, psat.data()) == 1) {
      d.message = "no vapour pressures at T = " + std::to_string(u3ad::value_of(t)) + " K";
      return 6;
    }
    T h[2];
    for (int s = 0; s < 2; ++s) {
      // A negative flow as 0, its slope 0 (max's first argument at a tie).
      std::vector<T> fl;
      for (std::int64_t i = 1; i <= nz; ++i) fl.push_back(max(T(0.0), v(kfi(outlet(s), i))));
      const std::int64_t phase = s == 0 ? U3RUN_PHASE_VAPOUR : U3RUN_PHASE_LIQUID;
      if (u3ad::molar_enthalpy(nz, fl.data(), t, v(U3_MSTRM_KP(outlet(s))), phase, h[s]) == 1) {
        d.message = std::string("no enthalpy of the ") + (s == 0 ? "vapour" : "liquid") +
                    " at T = " + std::to_string(u3ad::value_of(t)) + " K (has the outlet no flow?)";
        return 6;
      }
    }
    std::size_t e = 0;
    // The stream-set balances, as U3SRES states them.
    auto balance = [&](const T &in, const T &vap, const T &liq) {
      T out = 0.0;
      out += vap;
      out += liq;
      return T(in - out);
    };
    if (d.blk.lovbal & 1) f[e++] = balance(v(U3_MSTRM_KFT(fd)), v(U3_MSTRM_KFT(vd)), v(U3_MSTRM_KFT(ld)));
    for (std::int64_t i = 1; i <= nz; ++i) f[e++] = balance(v(kfi(fd, i)), v(kfi(vd, i)), v(kfi(ld, i)));
    T q = 0.0;
    for (std::int64_t k = 0; k < d.blk.nqin; ++k)
      q += d.dsign[static_cast<std::size_t>(k)] * v(U3_ISTRM_KF(d.dqin.data() + 16 * k));
    T hin = 0.0;
    hin += v(U3_MSTRM_KFT(fd)) * v(U3_MSTRM_KH(fd));
    f[e++] = balance(hin, T(v(U3_MSTRM_KFT(vd)) * v(U3_MSTRM_KH(vd))), T(v(U3_MSTRM_KFT(ld)) * v(U3_MSTRM_KH(ld)))) + q;
    for (int s = 0; s < (separate_liquid_flow() ? 2 : 1); ++s) {
      T sum = 0.0;
      for (std::int64_t i = 1; i <= nz; ++i) sum += v(kfi(outlet(s), i));
      f[e++] = v(U3_MSTRM_KFT(outlet(s))) - sum;
    }
    const T &pv = v(U3_MSTRM_KP(vd));
    f[e++] = pv - v(U3_MSTRM_KP(fd)) + d.dp;
    f[e++] = v(U3_MSTRM_KP(ld)) - pv;
    const T &ftv = v(U3_MSTRM_KFT(vd)), &ftl = v(U3_MSTRM_KFT(ld));
    for (std::int64_t i = 1; i <= nz; ++i)
      f[e++] = v(kfi(vd, i)) * ftl - psat[static_cast<std::size_t>(i - 1)] / pv * v(kfi(ld, i)) * ftv;
    f[e++] = v(U3_MSTRM_KH(vd)) - h[0];
    f[e++] = v(U3_MSTRM_KH(ld)) - h[1];
    return 0;
  }
};

}  // namespace

extern "C" {

int64_t u3run_model_version(void) { return U3RUN_MODEL_VERSION; }

void u3run_model_param(const char name[], const int64_t *name_len, const int64_t *kind,
                       const int64_t *n, const double values[], const char[], const int64_t *,
                       int64_t *ierr) {
  const std::string key = u3model::param_name(name, name_len);
  if (key != "dp")
    *ierr = d.unknown_param("dp");
  else if (*kind != U3RUN_PARAM_NUMBER || *n != 1 || !(values[0] >= 0))
    *ierr = d.bad_param(u3model::kDpRule);
  else {
    d.dp = values[0];
    *ierr = U3RUN_PARAM_OK;
  }
}

void u3run_model_message(char text[], const int64_t *text_len) { d.tell(text, text_len); }

void u3run_model_setup(const u3run_block *blk, const int64_t izsub[], int64_t descmin[],
                       int64_t descqin[], int64_t descmout[], int64_t descqout[], int64_t *nyown,
                       int64_t *neq, int64_t *nzmax, int64_t *ierr) {
  auto count = [](std::int64_t n, const char *what) {
    return "the block has " + (n == 0 ? std::string("no") : std::to_string(n)) + " " + what +
           (n == 1 ? "" : "s");
  };
  std::string why;
  if (blk->nmin != 1)
    why = count(blk->nmin, "material inlet") + "; a drum takes one";
  else if (blk->nmout != 2)
    why = count(blk->nmout, "material outlet") + "; a drum takes two, the vapour and then the liquid";
  else if (blk->nqout != 0)
    why = count(blk->nqout, "outlet heat or work stream") + "; a drum takes none";
  else if (blk->eoform != 0)
    why = "the case's stream form is " + std::to_string(blk->eoform) +
          " (options.form); this model works in the component-flow form, 0, only";
  if (!why.empty()) {
    *ierr = d.fail(U3RUN_CASE_REFUSED, why);
    return;
  }
  d.take(blk, izsub, descmin, descqin, descmout, descqout);
  // Each outlet flashed in its own phase at its pressure and enthalpy.
  for (std::int64_t s = 0; s < 2; ++s) {
    const std::int64_t kode = 1, kph = s + 1;  // 1 vapour, 2 liquid
    for (std::int64_t *desc : {descmout + 16 * s, d.dmout.data() + 16 * s}) {
      U3_MSTRM_SET_KODE(desc, &kode);
      U3_MSTRM_SET_KPH(desc, &kph);
    }
  }
  std::int64_t nzset = 0;
  U3SNF(&blk->nmin, &blk->nqin, &blk->nmout, &blk->nqout, &blk->nzsub, &blk->lovbal, &d.nf);
  U3SNNZ(&blk->nmin, &blk->nqin, &blk->nmout, &blk->nqout, &blk->nzsub, &blk->lovbal, &nzset);
  const std::int64_t nz = blk->nzsub;
  d.kt = blk->nys + 1;
  d.neq = d.nf + (separate_liquid_flow() ? 2 : 1) + 2 + nz + 2;
  *nyown = 1;
  *neq = d.neq;
  *nzmax = nzset + 2 * (nz + 1) + 4 + 6 * nz + 2 * (nz + 2);
  d.dsign.clear();
  for (std::int64_t k = 0; k < blk->nqin; ++k)
    d.dsign.push_back((U3_ISTRM_IS_HEAT(d.dqin.data() + 16 * k) & 1) ? 1.0 : -1.0);
  d.ad.sizes(d.neq, blk->nys + 1, *nzmax);
  *ierr = 0;
}

void u3run_model_names(const int64_t *nword, int64_t vnames[], int64_t enames[], int64_t *ierr) {
  std::int64_t neq = 0;
  U3VNAM(d.blk.blkid, "TEMP", nword, vnames, 4);
  U3SEL(&d.blk.nmin, &d.blk.nqin, &d.blk.nmout, &d.blk.nqout, d.blk.blkid, &d.blk.nzsub,
        d.izsub.data(), &d.blk.lovbal, nword, &neq, enames);
  auto name = [&](const std::string &e) {
    U3ENAM(d.blk.blkid, e.c_str(), nword, enames + neq++ * *nword,
           static_cast<std::int64_t>(e.size()));
  };
  name("VAP_FLOW");
  if (separate_liquid_flow()) name("LIQ_FLOW");
  name("VAP_PRES");
  name("LIQ_PRES");
  for (std::int64_t k : d.izsub) {
    char cid[8];
    U3_GET_COMPID(&k, cid, 8);
    std::string id(cid, 8);
    name("EQUIL_" + id.substr(0, id.find_last_not_of(' ') + 1));
  }
  name("VAP_ENTH");
  name("LIQ_ENTH");
  *ierr = neq == d.neq ? 0 : 2;
}

void u3run_model_init(double x[], double lb[], double ub[], double sbnd[], double scl[],
                      int64_t[], int64_t *ierr) {
  // The feed's adiabatic flash at the drum's pressure, with the duty.
  const std::vector<double> f = flows(feed(), x);
  const double ft = at(x, U3_MSTRM_KFT(feed()));
  double q = 0;
  for (std::int64_t k = 0; k < d.blk.nqin; ++k) {
    const std::int64_t *desc = d.dqin.data() + 16 * k;
    q += (U3_ISTRM_IS_HEAT(desc) & 1 ? 1.0 : -1.0) * U3_ISTRM_F(desc, x);
  }
  const double p = at(x, U3_MSTRM_KP(feed())) - d.dp;
  const double h = at(x, U3_MSTRM_KH(feed())) + (ft > 0 ? q / ft : 0.0);
  double t = 0, vfrac = 0;
  std::int64_t err = 0;
  u3run_temperature(&d.blk.nzsub, f.data(), &p, &h, &t, &vfrac, &err);
  if (err == 1) {
    *ierr = d.fail(5, "the feed has no temperature at the drum's pressure");
    return;
  }
  const std::size_t k = static_cast<std::size_t>(d.kt - 1);
  x[k] = t;
  lb[k] = 10.0;
  ub[k] = 5000.0;
  sbnd[k] = 50.0;
  scl[k] = 100.0;
  d.ad.start(x);
  *ierr = 0;
}

void u3run_model_residuals(const double x[], double f[], int64_t *ierr) {
  *ierr = Residuals{}(x, f);
}

void u3run_model_end(void) { d = Drum(); }

}  // extern "C"

U3RUN_AD_EXPORTS(d.ad, Residuals{})
