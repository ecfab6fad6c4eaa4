// drum_fixture.cpp: a fixture model of the workbench's tests: a flash drum,
// one material feed and a heat stream in, a vapour and a liquid outlet (the
// first and the second; U3SXTP flashes each in its one phase), component-flow
// form, no analytic derivatives (the numeric layer serves it).  Its own
// variable is the drum's temperature T (K), started at the feed's.  With
// Psat(T) from the Antoine parameters a, b, c (one number per component of
// the block, log10(Psat/bar) = a - b/(T/K + c)) and the pressure drop dp (Pa,
// default 0), its equations:
//   the component balances (U3_MBAL_, no overall one)
//   VAP_FLOW, LIQ_FLOW   FT - the sum of the component flows, of each outlet
//   ENTHALPY             FT(feed) H(feed) + Q - FT(V) H(V) - FT(L) H(L) = 0
//   VAP_PRES             P(V) - P(feed) + dp = 0
//   LIQ_PRES             P(L) - P(V) = 0
//   EQUIL_i              F(V,i) FT(L) - Psat_i(T) / P(V) F(L,i) FT(V) = 0
//   VAP_ENTH, LIQ_ENTH   H - the phase's enthalpy at T
// The stand-in's phase enthalpies do not depend on pressure, so a phase's
// is u3run_molar_enthalpy's at a pressure where that phase is the only one:
// 1 Pa for the vapour, 1 GPa for the liquid.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "model_block.hpp"
#include "u3run_model.h"
#include "u3util.h"

namespace {

constexpr std::int64_t kFalse = 0;
u3model::ModelBlock m;
std::int64_t nmbal = 0, kt = 0;
std::vector<double> a, b, c;
double dp = 0;

double flow(const std::vector<std::int64_t> &desc, std::size_t s, std::int64_t i, const double x[]) {
  return x[U3_MSTRM_KFI(desc.data() + 16 * s, &i) - 1];
}
double at(const std::vector<std::int64_t> &desc, std::size_t s, std::int64_t (*where)(const std::int64_t *),
          const double x[]) {
  return x[where(desc.data() + 16 * s) - 1];
}
std::vector<double> flows(const std::vector<std::int64_t> &desc, std::size_t s, const double x[]) {
  std::vector<double> f;
  for (std::int64_t i = 1; i <= m.blk.nzsub; ++i) f.push_back(std::max(flow(desc, s, i, x), 0.0));
  return f;
}

#define DRUM_MBAL &m.blk.nmin, &m.blk.nmout, m.dmin.data(), m.dmout.data(), &m.blk.nzsub, m.izsub.data(), &kFalse

}  // namespace

extern "C" {

int64_t u3run_model_version(void) { return U3RUN_MODEL_VERSION; }

void u3run_model_param(const char name[], const int64_t *name_len, const int64_t *kind, const int64_t *n,
                       const double values[], const char[], const int64_t *, int64_t *ierr) {
  const std::string key = u3model::param_name(name, name_len);
  *ierr = U3RUN_PARAM_OK;
  if (*kind != U3RUN_PARAM_NUMBER) *ierr = m.bad_param(key + " must be numbers");
  else if (key == "dp" && *n == 1) dp = values[0];
  else if (key == "a" || key == "b" || key == "c")
    (key == "a" ? a : key == "b" ? b : c).assign(values, values + *n);
  else *ierr = m.unknown_param("a, b, c and dp");
}

void u3run_model_message(char text[], const int64_t *text_len) { m.tell(text, text_len); }

void u3run_model_setup(const u3run_block *blk, const int64_t izsub[], int64_t descmin[], int64_t descqin[],
                       int64_t descmout[], int64_t descqout[], int64_t *nyown, int64_t *neq, int64_t *nzmax,
                       int64_t *ierr) {
  const std::size_t nz = static_cast<std::size_t>(blk->nzsub);
  if (blk->nmin != 1 || blk->nmout != 2 || blk->nqin > 1 || blk->nqout != 0 || blk->eoform != 0) {
    *ierr = m.fail(U3RUN_CASE_REFUSED, "a drum takes one feed, at most one heat stream in, and two outlets");
    return;
  }
  if (a.size() != nz || b.size() != nz || c.size() != nz) {
    *ierr = m.fail(U3RUN_CASE_REFUSED, "a, b and c need one number per component of the block");
    return;
  }
  m.take(blk, izsub, descmin, descqin, descmout, descqout);
  for (std::size_t s = 0; s < 2; ++s) {
    const std::int64_t kode = 1, kph = static_cast<std::int64_t>(s + 1);  // vapour, liquid
    for (std::int64_t *d : {descmout + 16 * s, m.dmout.data() + 16 * s}) {
      U3_MSTRM_SET_KODE(d, &kode);
      U3_MSTRM_SET_KPH(d, &kph);
    }
  }
  U3_MBAL_NF(&blk->nzsub, &kFalse, &nmbal);
  kt = blk->nys + 1;
  *nyown = 1;
  *neq = nmbal + 7 + blk->nzsub;
  *nzmax = 8 * blk->nzsub + 24;
  *ierr = 0;
}

void u3run_model_names(const int64_t *nword, int64_t vnames[], int64_t enames[], int64_t *ierr) {
  std::int64_t neq = 0;
  const std::int64_t unused = 0;
  U3VNAM(m.blk.blkid, "T", nword, vnames, 1);
  U3_MBAL_NAM(&unused, &unused, m.blk.blkid, &m.blk.nzsub, m.izsub.data(), &kFalse, nword, &neq, enames);
  for (const char *e : {"VAP_FLOW", "LIQ_FLOW", "ENTHALPY", "VAP_PRES", "LIQ_PRES"})
    U3ENAM(m.blk.blkid, e, nword, enames + neq++ * *nword, static_cast<std::int64_t>(std::string(e).size()));
  for (std::int64_t i = 1; i <= m.blk.nzsub; ++i) {
    const std::string e = "EQUIL_" + std::to_string(i);
    U3ENAM(m.blk.blkid, e.c_str(), nword, enames + neq++ * *nword, static_cast<std::int64_t>(e.size()));
  }
  U3ENAM(m.blk.blkid, "VAP_ENTH", nword, enames + neq++ * *nword, 8);
  U3ENAM(m.blk.blkid, "LIQ_ENTH", nword, enames + neq * *nword, 8);
  *ierr = 0;
}

void u3run_model_init(double x[], double lb[], double ub[], double sbnd[], double scl[], int64_t[], int64_t *ierr) {
  const std::vector<double> f = flows(m.dmin, 0, x);
  const double p = at(m.dmin, 0, U3_MSTRM_KP, x), h = at(m.dmin, 0, U3_MSTRM_KH, x);
  double t = 0, vfrac = 0;
  std::int64_t err = 0;
  u3run_temperature(&m.blk.nzsub, f.data(), &p, &h, &t, &vfrac, &err);
  if (err == 1) {
    *ierr = m.fail(5, "the feed has no temperature");
    return;
  }
  const std::size_t k = static_cast<std::size_t>(kt - 1);
  x[k] = t;
  lb[k] = 100.0;
  ub[k] = 1000.0;
  sbnd[k] = 50.0;
  scl[k] = 100.0;
  *ierr = 0;
}

void u3run_model_residuals(const double x[], double f[], int64_t *ierr) {
  std::int64_t neq = 0;
  U3_MBAL_RES(DRUM_MBAL, x, &neq, f);
  const double t = x[kt - 1];
  const std::vector<double> fv = flows(m.dmout, 0, x), fl = flows(m.dmout, 1, x);
  const double ftv = at(m.dmout, 0, U3_MSTRM_KFT, x), ftl = at(m.dmout, 1, U3_MSTRM_KFT, x);
  const double hv = at(m.dmout, 0, U3_MSTRM_KH, x), hl = at(m.dmout, 1, U3_MSTRM_KH, x);
  const double pv = at(m.dmout, 0, U3_MSTRM_KP, x), pl = at(m.dmout, 1, U3_MSTRM_KP, x);
  const double q = m.blk.nqin ? U3_ISTRM_F(m.dqin.data(), x) : 0.0;
  double sv = 0, sl = 0;
  for (std::int64_t i = 1; i <= m.blk.nzsub; ++i) {
    sv += flow(m.dmout, 0, i, x);
    sl += flow(m.dmout, 1, i, x);
  }
  f[neq++] = ftv - sv;
  f[neq++] = ftl - sl;
  f[neq++] = at(m.dmin, 0, U3_MSTRM_KFT, x) * at(m.dmin, 0, U3_MSTRM_KH, x) + q - ftv * hv - ftl * hl;
  f[neq++] = pv - at(m.dmin, 0, U3_MSTRM_KP, x) + dp;
  f[neq++] = pl - pv;
  for (std::size_t i = 0; i < fv.size(); ++i) {
    const double psat = 1.0e5 * std::pow(10.0, a[i] - b[i] / (t + c[i]));
    f[neq++] = flow(m.dmout, 0, static_cast<std::int64_t>(i + 1), x) * ftl -
               psat / pv * flow(m.dmout, 1, static_cast<std::int64_t>(i + 1), x) * ftv;
  }
  double h[2] = {0, 0};
  const double pressure[2] = {1.0, 1.0e9};
  for (int s = 0; s < 2; ++s) {
    std::int64_t err = 0;
    u3run_molar_enthalpy(&m.blk.nzsub, (s == 0 ? fv : fl).data(), &t, &pressure[s], &h[s], &err);
    if (err == 1) {
      *ierr = m.fail(6, std::string("no enthalpy of the ") + (s == 0 ? "vapour" : "liquid") + " at this point");
      return;
    }
  }
  f[neq++] = hv - h[0];
  f[neq] = hl - h[1];
  *ierr = 0;
}

void u3run_model_end(void) {
  m = u3model::ModelBlock();
  a.clear();
  b.clear();
  c.clear();
  dp = 0;
}

}  // extern "C"
