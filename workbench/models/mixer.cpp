// mixer.cpp: the mixer model of the workbench: material streams and heat or
// work streams into one outlet.  Its equations are the stream-set balances
// (U3SRES, U3SPAT, U3SJAC: the overall mass balance when the case asks for
// it, one balance per component of the block, the energy balance), the
// outlet pressure: the lowest inlet pressure less the parameter dp (Pa,
// default 0), and without the overall balance the outlet's total flow as the
// sum of its component flows (TOTAL_FLOW, last).  Component-flow form only;
// analytic derivatives.
#include <cstdint>
#include <string>

#include "model_block.hpp"
#include "u3run_model.h"
#include "u3util.h"

namespace {

struct Mixer : u3model::ModelBlock {
  double dp = 0;
  std::int64_t kpout = 0, kpref = 0;  // positions of the outlet and the reference inlet pressure
  std::int64_t neq = 0;
};
Mixer m;

// The balances' common head of arguments, in U3SRES's order.
#define U3RUN_MIXER_HEAD                                                              \
  &m.blk.nmin, &m.blk.nqin, &m.blk.nmout, &m.blk.nqout, m.dmin.data(), m.dqin.data(), \
      m.dmout.data(), m.dqout.data(), &m.blk.nzsub, m.izsub.data(), &m.blk.lovbal

}  // namespace

extern "C" {

int64_t u3run_model_version(void) { return U3RUN_MODEL_VERSION; }

void u3run_model_param(const char name[], const int64_t *name_len, const int64_t *kind,
                       const int64_t *n, const double values[], const char[], const int64_t *,
                       int64_t *ierr) {
  const std::string key = u3model::param_name(name, name_len);
  if (key != "dp")
    *ierr = m.unknown_param("dp");
  else if (*kind != U3RUN_PARAM_NUMBER || *n != 1 || !(values[0] >= 0))
    *ierr = m.bad_param(u3model::kDpRule);
  else {
    m.dp = values[0];
    *ierr = U3RUN_PARAM_OK;
  }
}

void u3run_model_message(char text[], const int64_t *text_len) { m.tell(text, text_len); }

void u3run_model_setup(const u3run_block *blk, const int64_t izsub[], int64_t descmin[],
                       int64_t descqin[], int64_t descmout[], int64_t descqout[], int64_t *nyown,
                       int64_t *neq, int64_t *nzmax, int64_t *ierr) {
  // One outlet, at least one material inlet, the component-flow form.
  if (!m.set_up(blk, u3model::Inlets::some, izsub, descmin, descqin, descmout, descqout, ierr))
    return;
  std::int64_t nf = 0, nz = 0;
  U3SNF(&blk->nmin, &blk->nqin, &blk->nmout, &blk->nqout, &blk->nzsub, &blk->lovbal, &nf);
  U3SNNZ(&blk->nmin, &blk->nqin, &blk->nmout, &blk->nqout, &blk->nzsub, &blk->lovbal, &nz);
  const bool total = m.states_total_flow();
  m.neq = nf + 1 + (total ? 1 : 0);
  *nyown = 0;
  *neq = m.neq;
  *nzmax = nz + 2 + (total ? u3model::total_flow_entries(*blk) : 0);
  *ierr = 0;
}

void u3run_model_names(const int64_t *nword, int64_t[], int64_t enames[], int64_t *ierr) {
  std::int64_t neq = 0;
  U3SEL(&m.blk.nmin, &m.blk.nqin, &m.blk.nmout, &m.blk.nqout, m.blk.blkid, &m.blk.nzsub,
        m.izsub.data(), &m.blk.lovbal, nword, &neq, enames);
  U3ENAM(m.blk.blkid, "OUTLET_PRES", nword, enames + neq++ * *nword, 11);
  if (m.states_total_flow()) u3model::total_flow_name(m.blk, nword, enames + neq++ * *nword);
  *ierr = neq == m.neq ? 0 : 2;
}

void u3run_model_init(double x[], double[], double[], double[], double[], int64_t[],
                      int64_t *ierr) {
  // The reference is the inlet of the lowest pressure at the start (inlets are fixed).
  m.kpout = U3_MSTRM_KP(m.dmout.data());
  m.kpref = U3_MSTRM_KP(m.dmin.data());
  for (std::int64_t k = 1; k < m.blk.nmin; ++k) {
    const std::int64_t kp = U3_MSTRM_KP(m.dmin.data() + 16 * k);
    if (x[kp - 1] < x[m.kpref - 1]) m.kpref = kp;
  }
  *ierr = 0;
}

void u3run_model_residuals(const double x[], double f[], int64_t *ierr) {
  std::int64_t neq = 0;
  U3SRES(U3RUN_MIXER_HEAD, x, &neq, f);
  f[neq++] = x[m.kpout - 1] - x[m.kpref - 1] + m.dp;
  if (m.states_total_flow()) f[neq] = u3model::total_flow_residual(m.blk, m.dmout.data(), x);
  *ierr = 0;
}

void u3run_model_pattern(int64_t *nz, int64_t irow[], int64_t icol[], int64_t *ierr) {
  std::int64_t neq = 0, njac = 0;
  U3SPAT(U3RUN_MIXER_HEAD, &neq, &njac, irow, icol);
  ++neq;
  irow[njac] = neq;
  icol[njac] = m.kpout;
  irow[njac + 1] = neq;
  icol[njac + 1] = m.kpref;
  njac += 2;
  if (m.states_total_flow())
    u3model::total_flow_pattern(m.blk, m.dmout.data(), ++neq, irow, icol, njac);
  *nz = njac;
  *ierr = 0;
}

void u3run_model_jacobian(const double x[], const int64_t *nz, double vjac[], int64_t *ierr) {
  std::int64_t njac = 0;
  U3SJAC(U3RUN_MIXER_HEAD, x, &njac, vjac);
  vjac[njac] = 1.0;
  vjac[njac + 1] = -1.0;
  njac += 2;
  if (m.states_total_flow()) u3model::total_flow_jacobian(m.blk, vjac, njac);
  *ierr = njac == *nz ? 0 : 2;
}

void u3run_model_end(void) { m = Mixer(); }

}  // extern "C"
