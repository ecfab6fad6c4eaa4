// verdict_fixture.cpp: the fixture model of the tests of u3run's verdicts: a
// drum of one material stream in and one out (component-flow form) with a
// variable of its own, VAPOUR (kmol/s).  Its equations: the component
// balances (U3_MBAL_, no overall one), then
//   FLOW      FT(in) - FT(out) = 0
//   ENTHALPY  FT(in) H(in) - FT(out) H(out) = 0
//   PRESSURE  P(in) - P(out) - K FT(out)^2 = 0        (K = 1000 Pa s2/kmol2)
//   EQUIL     1.5e-5 P(out) - VAPOUR - 1 = 0
// Sound unless the parameter fault (text) plants one:
//   nan_start   EQUIL is NaN everywhere;
//   nan_after   PRESSURE is NaN where P(out) < P(in) - 300 Pa: the solve
//               reaches it at its second iteration (200 Pa a step);
//   nan_init    the initial values put NaN in FT(out);
//   nan_away    EQUIL is NaN wherever P(out) is not P(in): at every point
//               about the start;
//   nan_entry   the Jacobian's dEQUIL/dP(out) is NaN;
//   flipped     dEQUIL/dP(out) has its sign flipped (-1.5e-5);
//   frozen      dPRESSURE/dFT(out) = -2 K FT(out) kept at its first value;
//   zero_entry  ENTHALPY also has (FT(out) - FT(in)) (P(in) - P(out)), whose
//               entries in P(in) and P(out) are declared: 0 at the start,
//               where the outlet's flow is the inlet's;
//   repeated    the pattern gives ENTHALPY / H(out) twice;
//   dependent   FLOW becomes FT(in) - FT(out) + EQUIL's residual, and EQUIL
//               twice that: structurally independent equations (a perfect
//               matching exists), numerically dependent.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "model_block.hpp"
#include "u3run_model.h"
#include "u3util.h"

namespace {

constexpr std::int64_t kFalse = 0;
constexpr double kK = 1000.0, kSlope = 1.5e-5;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
u3model::ModelBlock m;
std::int64_t nmbal = 0;
std::string fault;
double frozen = kNaN;  // dPRESSURE/dFT(out) at the first Jacobian, for "frozen"

struct Columns {
  std::int64_t ft_in, h_in, p_in, ft_out, h_out, p_out, v;
};
Columns columns() {
  const std::int64_t *i = m.dmin.data(), *o = m.dmout.data();
  return {U3_MSTRM_KFT(i), U3_MSTRM_KH(i), U3_MSTRM_KP(i), U3_MSTRM_KFT(o), U3_MSTRM_KH(o), U3_MSTRM_KP(o),
          m.blk.nys + 1};
}

#define DRUM_MBAL &m.blk.nmin, &m.blk.nmout, m.dmin.data(), m.dmout.data(), &m.blk.nzsub, m.izsub.data(), &kFalse

}  // namespace

extern "C" {

int64_t u3run_model_version(void) { return U3RUN_MODEL_VERSION; }

void u3run_model_param(const char name[], const int64_t *name_len, const int64_t *kind, const int64_t *n,
                       const double[], const char text[], const int64_t *width, int64_t *ierr) {
  const std::string key = u3model::param_name(name, name_len);
  *ierr = U3RUN_PARAM_OK;
  if (key == "fault" && *kind == U3RUN_PARAM_TEXT && *n == 1) fault = u3model::param_text(text, width, 0);
  else *ierr = m.unknown_param("fault (one text)");
}

void u3run_model_message(char text[], const int64_t *text_len) { m.tell(text, text_len); }

void u3run_model_setup(const u3run_block *blk, const int64_t izsub[], int64_t descmin[], int64_t descqin[],
                       int64_t descmout[], int64_t descqout[], int64_t *nyown, int64_t *neq, int64_t *nzmax,
                       int64_t *ierr) {
  if (!u3model::one_in_one_out(blk) || blk->nqin != 0) {
    *ierr = 1;
    return;
  }
  m.take(blk, izsub, descmin, descqin, descmout, descqout);
  U3_MBAL_NF(&blk->nzsub, &kFalse, &nmbal);
  *nyown = 1;
  *neq = nmbal + 4;
  *nzmax = 2 * nmbal + 20;
  *ierr = 0;
}

void u3run_model_names(const int64_t *nword, int64_t vnames[], int64_t enames[], int64_t *ierr) {
  std::int64_t neq = 0;
  const std::int64_t unused = 0;
  U3_MBAL_NAM(&unused, &unused, m.blk.blkid, &m.blk.nzsub, m.izsub.data(), &kFalse, nword, &neq, enames);
  U3ENAM(m.blk.blkid, "FLOW", nword, enames + neq++ * *nword, 4);
  U3ENAM(m.blk.blkid, "ENTHALPY", nword, enames + neq++ * *nword, 8);
  U3ENAM(m.blk.blkid, "PRESSURE", nword, enames + neq++ * *nword, 8);
  U3ENAM(m.blk.blkid, "EQUIL", nword, enames + neq * *nword, 5);
  U3VNAM(m.blk.blkid, "VAPOUR", nword, vnames, 6);
  *ierr = 0;
}

void u3run_model_init(double x[], double lb[], double ub[], double sbnd[], double scl[], int64_t[], int64_t *ierr) {
  const Columns c = columns();
  const std::size_t v = static_cast<std::size_t>(c.v - 1);
  x[v] = 2.0;
  lb[v] = -100.0;
  ub[v] = 100.0;
  sbnd[v] = 10.0;
  scl[v] = 1.0;
  if (fault == "nan_init") x[c.ft_out - 1] = kNaN;
  *ierr = 0;
}

void u3run_model_residuals(const double x[], double f[], int64_t *ierr) {
  std::int64_t neq = 0;
  U3_MBAL_RES(DRUM_MBAL, x, &neq, f);
  const Columns c = columns();
  auto v = [&](std::int64_t k) { return x[k - 1]; };
  const double equil = kSlope * v(c.p_out) - v(c.v) - 1.0;
  const double flow = v(c.ft_in) - v(c.ft_out);
  f[neq++] = fault == "dependent" ? flow + equil : flow;
  f[neq++] = v(c.ft_in) * v(c.h_in) - v(c.ft_out) * v(c.h_out) +
             (fault == "zero_entry" ? (v(c.ft_out) - v(c.ft_in)) * (v(c.p_in) - v(c.p_out)) : 0.0);
  f[neq++] = fault == "nan_after" && v(c.p_out) < v(c.p_in) - 300.0
                 ? kNaN
                 : v(c.p_in) - v(c.p_out) - kK * v(c.ft_out) * v(c.ft_out);
  f[neq] = fault == "nan_start" || (fault == "nan_away" && v(c.p_out) != v(c.p_in)) ? kNaN : fault == "dependent" ? 2.0 * (flow + equil) : equil;
  *ierr = 0;
}

void u3run_model_pattern(int64_t *nz, int64_t irow[], int64_t icol[], int64_t *ierr) {
  std::int64_t neq = 0, njac = 0;
  U3_MBAL_PAT(DRUM_MBAL, &neq, &njac, irow, icol);
  const Columns c = columns();
  auto entry = [&](std::int64_t row, std::int64_t col) {
    irow[njac] = row;
    icol[njac++] = col;
  };
  const bool dependent = fault == "dependent";
  for (std::int64_t col : {c.ft_in, c.ft_out}) entry(neq + 1, col);
  if (dependent)
    for (std::int64_t col : {c.p_out, c.v}) entry(neq + 1, col);
  for (std::int64_t col : {c.ft_in, c.h_in, c.ft_out, c.h_out}) entry(neq + 2, col);
  if (fault == "repeated") entry(neq + 2, c.h_out);
  if (fault == "zero_entry")
    for (std::int64_t col : {c.p_in, c.p_out}) entry(neq + 2, col);
  for (std::int64_t col : {c.ft_out, c.p_in, c.p_out}) entry(neq + 3, col);
  if (dependent)
    for (std::int64_t col : {c.ft_in, c.ft_out}) entry(neq + 4, col);
  for (std::int64_t col : {c.p_out, c.v}) entry(neq + 4, col);
  *nz = njac;
  *ierr = 0;
}

void u3run_model_jacobian(const double x[], const int64_t *, double vjac[], int64_t *ierr) {
  std::int64_t njac = 0;
  U3_MBAL_JAC(&m.blk.nmin, &m.blk.nmout, &m.blk.nzsub, &kFalse, &njac, vjac);
  const Columns c = columns();
  auto v = [&](std::int64_t k) { return x[k - 1]; };
  const bool dependent = fault == "dependent", zero = fault == "zero_entry";
  const double dp = v(c.p_in) - v(c.p_out), dft = v(c.ft_out) - v(c.ft_in);
  // FLOW
  for (double d : {1.0, -1.0}) vjac[njac++] = d;
  if (dependent)
    for (double d : {kSlope, -1.0}) vjac[njac++] = d;
  // ENTHALPY
  vjac[njac++] = v(c.h_in) - (zero ? dp : 0.0);
  vjac[njac++] = v(c.ft_in);
  vjac[njac++] = -v(c.h_out) + (zero ? dp : 0.0);
  if (fault == "repeated") {
    vjac[njac++] = -0.5 * v(c.ft_out);
    vjac[njac++] = -0.5 * v(c.ft_out);
  } else {
    vjac[njac++] = -v(c.ft_out);
  }
  if (zero)
    for (double d : {dft, -dft}) vjac[njac++] = d;
  // PRESSURE
  double dpdf = -2.0 * kK * v(c.ft_out);
  if (fault == "frozen") {
    if (std::isnan(frozen)) frozen = dpdf;
    dpdf = frozen;
  }
  for (double d : {dpdf, 1.0, -1.0}) vjac[njac++] = d;
  // EQUIL
  if (dependent)
    for (double d : {2.0, -2.0, 2.0 * kSlope, -2.0}) vjac[njac++] = d;
  else
    for (double d : {fault == "flipped" ? -kSlope : fault == "nan_entry" ? kNaN : kSlope, -1.0}) vjac[njac++] = d;
  *ierr = 0;
}

void u3run_model_end(void) {
  m = u3model::ModelBlock();
  fault.clear();
  frozen = kNaN;
}

}  // extern "C"
