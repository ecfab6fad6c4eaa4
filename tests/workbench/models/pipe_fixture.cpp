// pipe_fixture.cpp: fixture models of the workbench's tests, one faulty pipe
// per build (PIPE_FAULT): one material stream in, one out, component-flow
// form.  Its equations: the component balances (U3_MBAL_, no overall one),
//   FLOW      FT(in) - FT(out) = 0
//   ENTHALPY  FT(in) H(in) - FT(out) H(out) = 0
//   PRESSURE  P(in) - P(out) = 0
// PIPE_FAULT 1, derivatives: the pattern of ENTHALPY leaves out FT(out) (the
// product rule forgotten), and dPRESSURE/dP(out) has the wrong sign.
// PIPE_FAULT 2, structure: PRESSURE is replaced by FLOW_AGAIN, FT(in) - FT(out)
// once more: the count of equations is right, but P(out) has no equation
// (an under-determined block) and FT(out) two (an over-determined one).
#include <cstdint>

#include "model_block.hpp"
#include "u3run_model.h"
#include "u3util.h"

#ifndef PIPE_FAULT
#error "PIPE_FAULT must be 1 (derivatives) or 2 (structure)"
#endif

namespace {

constexpr std::int64_t kFalse = 0;
u3model::ModelBlock m;
std::int64_t nmbal = 0;

// Positions of the streams' total flow, enthalpy and pressure.
struct Columns {
  std::int64_t ft_in, h_in, p_in, ft_out, h_out, p_out;
};
Columns columns() {
  const std::int64_t *i = m.dmin.data(), *o = m.dmout.data();
  return {U3_MSTRM_KFT(i), U3_MSTRM_KH(i), U3_MSTRM_KP(i), U3_MSTRM_KFT(o), U3_MSTRM_KH(o), U3_MSTRM_KP(o)};
}

#define PIPE_MBAL &m.blk.nmin, &m.blk.nmout, m.dmin.data(), m.dmout.data(), &m.blk.nzsub, m.izsub.data(), &kFalse

}  // namespace

extern "C" {

int64_t u3run_model_version(void) { return U3RUN_MODEL_VERSION; }

void u3run_model_setup(const u3run_block *blk, const int64_t izsub[], int64_t descmin[], int64_t descqin[],
                       int64_t descmout[], int64_t descqout[], int64_t *nyown, int64_t *neq, int64_t *nzmax,
                       int64_t *ierr) {
  if (!u3model::one_in_one_out(blk) || blk->nqin != 0) {
    *ierr = 1;
    return;
  }
  m.take(blk, izsub, descmin, descqin, descmout, descqout);
  U3_MBAL_NF(&blk->nzsub, &kFalse, &nmbal);
  *nyown = 0;
  *neq = nmbal + 3;
  *nzmax = 2 * nmbal + 8;
  *ierr = 0;
}

void u3run_model_names(const int64_t *nword, int64_t[], int64_t enames[], int64_t *ierr) {
  std::int64_t neq = 0;
  const std::int64_t unused = 0;
  U3_MBAL_NAM(&unused, &unused, m.blk.blkid, &m.blk.nzsub, m.izsub.data(), &kFalse, nword, &neq, enames);
  U3ENAM(m.blk.blkid, "FLOW", nword, enames + neq++ * *nword, 4);
  U3ENAM(m.blk.blkid, "ENTHALPY", nword, enames + neq++ * *nword, 8);
  if (PIPE_FAULT == 2) U3ENAM(m.blk.blkid, "FLOW_AGAIN", nword, enames + neq * *nword, 10);
  else U3ENAM(m.blk.blkid, "PRESSURE", nword, enames + neq * *nword, 8);
  *ierr = 0;
}

void u3run_model_init(double[], double[], double[], double[], double[], int64_t[], int64_t *ierr) { *ierr = 0; }

void u3run_model_residuals(const double x[], double f[], int64_t *ierr) {
  std::int64_t neq = 0;
  U3_MBAL_RES(PIPE_MBAL, x, &neq, f);
  const Columns c = columns();
  auto v = [&](std::int64_t k) { return x[k - 1]; };
  f[neq++] = v(c.ft_in) - v(c.ft_out);
  f[neq++] = v(c.ft_in) * v(c.h_in) - v(c.ft_out) * v(c.h_out);
  f[neq] = PIPE_FAULT == 2 ? v(c.ft_in) - v(c.ft_out) : v(c.p_in) - v(c.p_out);
  *ierr = 0;
}

void u3run_model_pattern(int64_t *nz, int64_t irow[], int64_t icol[], int64_t *ierr) {
  std::int64_t neq = 0, njac = 0;
  U3_MBAL_PAT(PIPE_MBAL, &neq, &njac, irow, icol);
  const Columns c = columns();
  auto entry = [&](std::int64_t row, std::int64_t col) {
    irow[njac] = row;
    icol[njac++] = col;
  };
  entry(neq + 1, c.ft_in);
  entry(neq + 1, c.ft_out);
  entry(neq + 2, c.ft_in);
  entry(neq + 2, c.h_in);
  if (PIPE_FAULT != 1) entry(neq + 2, c.ft_out);
  entry(neq + 2, c.h_out);
  entry(neq + 3, PIPE_FAULT == 2 ? c.ft_in : c.p_in);
  entry(neq + 3, PIPE_FAULT == 2 ? c.ft_out : c.p_out);
  *nz = njac;
  *ierr = 0;
}

void u3run_model_jacobian(const double x[], const int64_t *, double vjac[], int64_t *ierr) {
  std::int64_t njac = 0;
  U3_MBAL_JAC(&m.blk.nmin, &m.blk.nmout, &m.blk.nzsub, &kFalse, &njac, vjac);
  const Columns c = columns();
  auto v = [&](std::int64_t k) { return x[k - 1]; };
  for (double d : {1.0, -1.0, v(c.h_in), v(c.ft_in)}) vjac[njac++] = d;
  if (PIPE_FAULT != 1) vjac[njac++] = -v(c.h_out);
  vjac[njac++] = -v(c.ft_out);
  vjac[njac++] = 1.0;
  vjac[njac++] = PIPE_FAULT == 1 ? 1.0 : -1.0;
  *ierr = 0;
}

void u3run_model_end(void) { m = u3model::ModelBlock(); }

}  // extern "C"
