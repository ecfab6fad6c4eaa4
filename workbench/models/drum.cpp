// drum.cpp: a flash drum: one material feed and heat or work streams in,
// a vapour and a liquid outlet (the first and the second outlet) in
// equilibrium at the drum's temperature T, the model's own variable, and
// its pressure, the feed's less dp.  Raoult's law with the vapour pressures
// of the workbench (u3run_vapour_pressure), each outlet's enthalpy from the
// phase's enthalpy at T (u3run_molar_enthalpy_d), and analytic derivatives
// of all of it.  Equations, in order:
//   the stream-set balances (U3SRES: the overall mass balance when the case
//     asks for it, one balance per component of the block, the energy balance)
//   VAP_FLOW   FT(V) - the sum of the vapour's component flows
//   LIQ_FLOW   the same of the liquid, without the overall balance only
//              (with it, the overall balance ties FT(L))
//   VAP_PRES   P(V) - P(feed) + dp
//   LIQ_PRES   P(L) - P(V)
//   EQUIL_id   F(V,i) FT(L) - Psat_i(T) / P(V) F(L,i) FT(V), per component:
//              y_i = K_i x_i with K_i = Psat_i(T) / P
//   VAP_ENTH   H(V) - h_vapour(F(V), T)
//   LIQ_ENTH   H(L) - h_liquid(F(L), T)
// Each outlet is flashed back in its own phase at its pressure and enthalpy
// (U3SXTP, KODE 1), which gives T again.  Parameter: dp, Pa (>= 0, default
// 0).  Component-flow form only.  A start from the feed's adiabatic flash
// temperature at the drum's pressure.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "model_block.hpp"
#include "u3run_model.h"
#include "u3util.h"

namespace {

struct Drum : u3model::ModelBlock {
  double dp = 0;
  std::int64_t nf = 0, neq = 0, kt = 0;
};
Drum d;

#define U3RUN_DRUM_HEAD                                                               \
  &d.blk.nmin, &d.blk.nqin, &d.blk.nmout, &d.blk.nqout, d.dmin.data(), d.dqin.data(), \
      d.dmout.data(), d.dqout.data(), &d.blk.nzsub, d.izsub.data(), &d.blk.lovbal

// Descriptors: the feed, the vapour (outlet 0) and the liquid (outlet 1).
const std::int64_t *feed() { return d.dmin.data(); }
const std::int64_t *outlet(int s) { return d.dmout.data() + 16 * s; }
std::int64_t kfi(const std::int64_t *desc, std::int64_t i) { return U3_MSTRM_KFI(desc, &i); }
double at(const double x[], std::int64_t k) { return x[k - 1]; }

// An outlet's component flows (negative ones as 0, which the services refuse).
std::vector<double> flows(const std::int64_t *desc, const double x[]) {
  std::vector<double> f;
  for (std::int64_t i = 1; i <= d.blk.nzsub; ++i) f.push_back(std::max(at(x, kfi(desc, i)), 0.0));
  return f;
}

bool separate_liquid_flow() { return !(d.blk.lovbal & 1); }

// What the services give at x: vapour pressures and their slopes, each
// phase's enthalpy and its slopes.  False (with the reason kept) when they
// cannot be had there.
struct Properties {
  std::vector<double> psat, dpsat;
  double h[2] = {0, 0}, dhdt[2] = {0, 0};
  std::vector<double> dhdn[2];
};
bool properties(const double x[], Properties &pr) {
  const std::size_t nz = static_cast<std::size_t>(d.blk.nzsub);
  const double t = at(x, d.kt);
  pr.psat.assign(nz, 0.0);
  pr.dpsat.assign(nz, 0.0);
  std::int64_t ierr = 0;
  u3run_vapour_pressure(&d.blk.nzsub, &t, pr.psat.data(), pr.dpsat.data(), &ierr);
  if (ierr == 1) {
    d.message = "no vapour pressures at T = " + std::to_string(t) + " K";
    return false;
  }
  for (int s = 0; s < 2; ++s) {
    const std::vector<double> f = flows(outlet(s), x);
    const double p = at(x, U3_MSTRM_KP(outlet(s)));
    const std::int64_t phase = s == 0 ? U3RUN_PHASE_VAPOUR : U3RUN_PHASE_LIQUID;
    double dhdp = 0, vfrac = 0;
    pr.dhdn[s].assign(nz, 0.0);
    u3run_molar_enthalpy_d(&d.blk.nzsub, f.data(), &t, &p, &phase, &pr.h[s], &pr.dhdt[s], &dhdp,
                           pr.dhdn[s].data(), &vfrac, &ierr);
    if (ierr == 1) {
      d.message = std::string("no enthalpy of the ") + (s == 0 ? "vapour" : "liquid") +
                  " at T = " + std::to_string(t) + " K (has the outlet no flow?)";
      return false;
    }
  }
  return true;
}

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
  *ierr = 0;
}

void u3run_model_residuals(const double x[], double f[], int64_t *ierr) {
  Properties pr;
  if (!properties(x, pr)) {
    *ierr = 6;
    return;
  }
  std::int64_t neq = 0;
  U3SRES(U3RUN_DRUM_HEAD, x, &neq, f);
  const std::int64_t *v = outlet(0), *l = outlet(1);
  for (int s = 0; s < (separate_liquid_flow() ? 2 : 1); ++s) {
    double sum = 0;
    for (std::int64_t i = 1; i <= d.blk.nzsub; ++i) sum += at(x, kfi(outlet(s), i));
    f[neq++] = at(x, U3_MSTRM_KFT(outlet(s))) - sum;
  }
  const double pv = at(x, U3_MSTRM_KP(v));
  f[neq++] = pv - at(x, U3_MSTRM_KP(feed())) + d.dp;
  f[neq++] = at(x, U3_MSTRM_KP(l)) - pv;
  const double ftv = at(x, U3_MSTRM_KFT(v)), ftl = at(x, U3_MSTRM_KFT(l));
  for (std::int64_t i = 1; i <= d.blk.nzsub; ++i)
    f[neq++] = at(x, kfi(v, i)) * ftl -
               pr.psat[static_cast<std::size_t>(i - 1)] / pv * at(x, kfi(l, i)) * ftv;
  f[neq++] = at(x, U3_MSTRM_KH(v)) - pr.h[0];
  f[neq++] = at(x, U3_MSTRM_KH(l)) - pr.h[1];
  *ierr = 0;
}

void u3run_model_pattern(int64_t *nz, int64_t irow[], int64_t icol[], int64_t *ierr) {
  std::int64_t neq = 0, njac = 0;
  U3SPAT(U3RUN_DRUM_HEAD, &neq, &njac, irow, icol);
  auto entry = [&](std::int64_t col) {
    irow[njac] = neq;
    icol[njac++] = col;
  };
  const std::int64_t *v = outlet(0), *l = outlet(1);
  for (int s = 0; s < (separate_liquid_flow() ? 2 : 1); ++s) {
    ++neq;
    entry(U3_MSTRM_KFT(outlet(s)));
    for (std::int64_t i = 1; i <= d.blk.nzsub; ++i) entry(kfi(outlet(s), i));
  }
  ++neq;
  entry(U3_MSTRM_KP(v));
  entry(U3_MSTRM_KP(feed()));
  ++neq;
  entry(U3_MSTRM_KP(l));
  entry(U3_MSTRM_KP(v));
  for (std::int64_t i = 1; i <= d.blk.nzsub; ++i) {
    ++neq;
    for (std::int64_t col : {kfi(v, i), U3_MSTRM_KFT(l), kfi(l, i), U3_MSTRM_KFT(v),
                             U3_MSTRM_KP(v), d.kt})
      entry(col);
  }
  for (int s = 0; s < 2; ++s) {
    ++neq;
    entry(U3_MSTRM_KH(outlet(s)));
    for (std::int64_t i = 1; i <= d.blk.nzsub; ++i) entry(kfi(outlet(s), i));
    entry(d.kt);
  }
  *nz = njac;
  *ierr = 0;
}

void u3run_model_jacobian(const double x[], const int64_t *nz, double vjac[], int64_t *ierr) {
  Properties pr;
  if (!properties(x, pr)) {
    *ierr = 6;
    return;
  }
  std::int64_t njac = 0;
  U3SJAC(U3RUN_DRUM_HEAD, x, &njac, vjac);
  const std::int64_t *v = outlet(0), *l = outlet(1);
  for (int s = 0; s < (separate_liquid_flow() ? 2 : 1); ++s) {
    vjac[njac++] = 1.0;
    for (std::int64_t i = 1; i <= d.blk.nzsub; ++i) vjac[njac++] = -1.0;
  }
  for (double e : {1.0, -1.0, 1.0, -1.0}) vjac[njac++] = e;
  const double pv = at(x, U3_MSTRM_KP(v));
  const double ftv = at(x, U3_MSTRM_KFT(v)), ftl = at(x, U3_MSTRM_KFT(l));
  for (std::int64_t i = 1; i <= d.blk.nzsub; ++i) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    const double kv = pr.psat[k] / pv, fvi = at(x, kfi(v, i)), fli = at(x, kfi(l, i));
    vjac[njac++] = ftl;                                // F(V,i)
    vjac[njac++] = fvi;                                // FT(L)
    vjac[njac++] = -kv * ftv;                          // F(L,i)
    vjac[njac++] = -kv * fli;                          // FT(V)
    vjac[njac++] = kv / pv * fli * ftv;                // P(V)
    vjac[njac++] = -pr.dpsat[k] / pv * fli * ftv;      // T
  }
  for (int s = 0; s < 2; ++s) {
    vjac[njac++] = 1.0;
    for (std::int64_t i = 1; i <= d.blk.nzsub; ++i)
      vjac[njac++] = at(x, kfi(outlet(s), i)) > 0 ? -pr.dhdn[s][static_cast<std::size_t>(i - 1)] : 0.0;
    vjac[njac++] = -pr.dhdt[s];
  }
  *ierr = njac == *nz ? 0 : 2;
}

void u3run_model_end(void) { d = Drum(); }

}  // extern "C"
