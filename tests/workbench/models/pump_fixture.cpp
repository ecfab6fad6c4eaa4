// pump_fixture.cpp: a fixture model of the workbench's tests: a liquid pump,
// one material stream in and one out, component-flow form, analytic
// derivatives.  Its equations: the component balances (U3_MBAL_, no overall
// one),
//   FLOW      FT(in) - FT(out) = 0
//   ENTHALPY  FT(in) (H(in) + v (P(out) - P(in)) / eta) - FT(out) H(out) = 0
//   PRESSURE  P(out) - P(in) - dp = 0
// with the parameters dp (the pressure rise, Pa, default 5 bar), v (the
// liquid's molar volume, m3/kmol, default 0.018) and eta (the efficiency,
// default 0.75): the work v dP / eta goes into the liquid.  Its outlet
// estimate is the case's (by default 1 atm, the inlet's pressure: dp below
// the answer).  With square = 1 PRESSURE is (P(out) - P(in))^2 - dp^2 = 0
// instead (the same answer above the inlet's pressure, and a Newton step from
// below it that overshoots), and with pmax its residuals fail (IERR 6, with
// the reason) at an outlet pressure above pmax, beyond the pump's curve.  With surge = [lo,
// hi] its residuals fail (IERR 7, with the reason) at every point when dp lies within lo to
// hi: the pump has no steady state at that rise (a sweep's failing point).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "model_block.hpp"
#include "u3run_model.h"
#include "u3util.h"

namespace {

constexpr std::int64_t kFalse = 0;
u3model::ModelBlock m;
std::int64_t nmbal = 0;
double dp = 5.0e5, v = 0.018, eta = 0.75, pmax = 0, surge_lo = 0, surge_hi = -1;
bool square = false;

struct Columns {
  std::int64_t ft_in, h_in, p_in, ft_out, h_out, p_out;
};
Columns columns() {
  const std::int64_t *i = m.dmin.data(), *o = m.dmout.data();
  return {U3_MSTRM_KFT(i), U3_MSTRM_KH(i), U3_MSTRM_KP(i), U3_MSTRM_KFT(o), U3_MSTRM_KH(o), U3_MSTRM_KP(o)};
}

#define PUMP_MBAL &m.blk.nmin, &m.blk.nmout, m.dmin.data(), m.dmout.data(), &m.blk.nzsub, m.izsub.data(), &kFalse

}  // namespace

extern "C" {

int64_t u3run_model_version(void) { return U3RUN_MODEL_VERSION; }

void u3run_model_param(const char name[], const int64_t *name_len, const int64_t *kind, const int64_t *n,
                       const double values[], const char[], const int64_t *, int64_t *ierr) {
  const std::string key = u3model::param_name(name, name_len);
  const bool number = *kind == U3RUN_PARAM_NUMBER && *n == 1 && std::isfinite(values[0]);
  *ierr = U3RUN_PARAM_OK;
  if (key == "square" && number) square = values[0] != 0;
  else if (key == "surge" && *kind == U3RUN_PARAM_NUMBER && *n == 2) {
    surge_lo = values[0];
    surge_hi = values[1];
  }
  else if (key == "pmax" && number) pmax = values[0];
  else if (key != "dp" && key != "v" && key != "eta") *ierr = m.unknown_param("dp, v, eta, square, pmax and surge");
  else if (!number || (key != "dp" && !(values[0] > 0))) *ierr = m.bad_param(key + " must be one number (v, eta > 0)");
  else (key == "dp" ? dp : key == "v" ? v : eta) = values[0];
}

void u3run_model_message(char text[], const int64_t *text_len) { m.tell(text, text_len); }

void u3run_model_setup(const u3run_block *blk, const int64_t izsub[], int64_t descmin[], int64_t descqin[],
                       int64_t descmout[], int64_t descqout[], int64_t *nyown, int64_t *neq, int64_t *nzmax,
                       int64_t *ierr) {
  if (!m.set_up(blk, u3model::Inlets::one, izsub, descmin, descqin, descmout, descqout, ierr)) return;
  U3_MBAL_NF(&blk->nzsub, &kFalse, &nmbal);
  *nyown = 0;
  *neq = nmbal + 3;
  *nzmax = 2 * nmbal + 10;
}

void u3run_model_names(const int64_t *nword, int64_t[], int64_t enames[], int64_t *ierr) {
  std::int64_t neq = 0;
  const std::int64_t unused = 0;
  U3_MBAL_NAM(&unused, &unused, m.blk.blkid, &m.blk.nzsub, m.izsub.data(), &kFalse, nword, &neq, enames);
  U3ENAM(m.blk.blkid, "FLOW", nword, enames + neq++ * *nword, 4);
  U3ENAM(m.blk.blkid, "ENTHALPY", nword, enames + neq++ * *nword, 8);
  U3ENAM(m.blk.blkid, "PRESSURE", nword, enames + neq * *nword, 8);
  *ierr = 0;
}

void u3run_model_init(double[], double[], double[], double[], double[], int64_t[], int64_t *ierr) { *ierr = 0; }

void u3run_model_residuals(const double x[], double f[], int64_t *ierr) {
  std::int64_t neq = 0;
  const Columns c = columns();
  auto at = [&](std::int64_t k) { return x[k - 1]; };
  if (dp >= surge_lo && dp <= surge_hi) {
    *ierr = m.fail(7, "the pump surges at this rise: no steady state");
    return;
  }
  if (pmax > 0 && at(c.p_out) > pmax) {
    char end[32];
    std::snprintf(end, sizeof end, "%g", pmax);
    *ierr = m.fail(6, std::string("the outlet pressure is beyond the pump's curve, which ends at ") + end + " Pa");
    return;
  }
  U3_MBAL_RES(PUMP_MBAL, x, &neq, f);
  f[neq++] = at(c.ft_in) - at(c.ft_out);
  f[neq++] = at(c.ft_in) * (at(c.h_in) + v * (at(c.p_out) - at(c.p_in)) / eta) - at(c.ft_out) * at(c.h_out);
  f[neq] = at(c.p_out) - at(c.p_in) - dp;
  if (square) f[neq] = (at(c.p_out) - at(c.p_in)) * (at(c.p_out) - at(c.p_in)) - dp * dp;
  *ierr = 0;
}

void u3run_model_pattern(int64_t *nz, int64_t irow[], int64_t icol[], int64_t *ierr) {
  std::int64_t neq = 0, njac = 0;
  U3_MBAL_PAT(PUMP_MBAL, &neq, &njac, irow, icol);
  const Columns c = columns();
  auto entry = [&](std::int64_t row, std::int64_t col) {
    irow[njac] = row;
    icol[njac++] = col;
  };
  entry(neq + 1, c.ft_in);
  entry(neq + 1, c.ft_out);
  for (std::int64_t col : {c.ft_in, c.h_in, c.p_in, c.ft_out, c.h_out, c.p_out}) entry(neq + 2, col);
  entry(neq + 3, c.p_in);
  entry(neq + 3, c.p_out);
  *nz = njac;
  *ierr = 0;
}

void u3run_model_jacobian(const double x[], const int64_t *, double vjac[], int64_t *ierr) {
  std::int64_t njac = 0;
  U3_MBAL_JAC(&m.blk.nmin, &m.blk.nmout, &m.blk.nzsub, &kFalse, &njac, vjac);
  const Columns c = columns();
  auto at = [&](std::int64_t k) { return x[k - 1]; };
  const double work = v * (at(c.p_out) - at(c.p_in)) / eta;
  const double dpres = square ? 2.0 * (at(c.p_out) - at(c.p_in)) : 1.0;
  for (double d : {1.0, -1.0, at(c.h_in) + work, at(c.ft_in), -at(c.ft_in) * v / eta, -at(c.h_out), -at(c.ft_out),
                   at(c.ft_in) * v / eta, -dpres, dpres})
    vjac[njac++] = d;
  *ierr = 0;
}

void u3run_model_end(void) {
  m = u3model::ModelBlock();
  dp = 5.0e5;
  v = 0.018;
  eta = 0.75;
  pmax = 0;
  surge_lo = 0;
  surge_hi = -1;
  square = false;
}

}  // extern "C"
