// heater.cpp: a heater (or cooler) with a pressure drop: one material inlet,
// its duty as inlet heat streams (none: adiabatic), one material outlet whose
// temperature and phases the engine's flash finds from its pressure and
// enthalpy when the streams go back (U3SXTP, KODE 1).  Its equations are the
// library's mass balances (U3_MBAL_: the overall one when the case asks for
// it, one per component of the block), its energy balance (U3_EBAL_) and the
// pressure drop, P(out) = P(in) - dp; without the overall balance, the
// outlet's total flow is the sum of its component flows (TOTAL_FLOW, last).
// Parameters: dp, Pa (>= 0, default 0); phase, the outlet's phases for the
// flash: "both" (default), "vapour" or "liquid".  Component-flow form only;
// analytic derivatives.
#include <cstdint>
#include <string>

#include "model_block.hpp"
#include "u3run_model.h"
#include "u3util.h"

namespace {

struct Heater : u3model::ModelBlock {
  double dp = 0;
  std::int64_t kph = 0;  // the outlet flash's phases: 0 both, 1 vapour, 2 liquid
  std::int64_t nmbal = 0, nebal = 0, neq = 0;
};
Heater h;

// The heads of the mass- and energy-balance argument lists.
#define U3RUN_HEATER_MBAL                                                                 \
  &h.blk.nmin, &h.blk.nmout, h.dmin.data(), h.dmout.data(), &h.blk.nzsub, h.izsub.data(), \
      &h.blk.lovbal
#define U3RUN_HEATER_STREAMS &h.blk.nmin, &h.blk.nqin, &h.blk.nmout, &h.blk.nqout
#define U3RUN_HEATER_EBAL \
  U3RUN_HEATER_STREAMS, h.dmin.data(), h.dqin.data(), h.dmout.data(), h.dqout.data()

std::int64_t kp_in() { return U3_MSTRM_KP(h.dmin.data()); }
std::int64_t kp_out() { return U3_MSTRM_KP(h.dmout.data()); }

}  // namespace

extern "C" {

int64_t u3run_model_version(void) { return U3RUN_MODEL_VERSION; }

void u3run_model_param(const char name[], const int64_t *name_len, const int64_t *kind,
                       const int64_t *n, const double values[], const char text[],
                       const int64_t *width, int64_t *ierr) {
  const std::string key = u3model::param_name(name, name_len);
  *ierr = U3RUN_PARAM_OK;
  if (key == "dp") {
    if (*kind != U3RUN_PARAM_NUMBER || *n != 1 || !(values[0] >= 0))
      *ierr = h.bad_param(u3model::kDpRule);
    else
      h.dp = values[0];
  } else if (key == "phase") {
    const std::string v =
        *kind == U3RUN_PARAM_TEXT && *n == 1 ? u3model::param_text(text, width, 0) : "";
    if (v == "both")
      h.kph = 0;
    else if (v == "vapour")
      h.kph = 1;
    else if (v == "liquid")
      h.kph = 2;
    else
      *ierr = h.bad_param("phase must be one of the texts \"both\", \"vapour\" or \"liquid\"");
  } else {
    *ierr = h.unknown_param("dp and phase");
  }
}

void u3run_model_message(char text[], const int64_t *text_len) { h.tell(text, text_len); }

void u3run_model_setup(const u3run_block *blk, const int64_t izsub[], int64_t descmin[],
                       int64_t descqin[], int64_t descmout[], int64_t descqout[], int64_t *nyown,
                       int64_t *neq, int64_t *nzmax, int64_t *ierr) {
  if (!h.set_up(blk, u3model::Inlets::one, izsub, descmin, descqin, descmout, descqout, ierr))
    return;
  // The outlet is flashed at its pressure and enthalpy, in the phases asked:
  // by the workbench's descriptor and the model's copy alike.
  const std::int64_t kode = 1;
  for (std::int64_t *d : {descmout, h.dmout.data()}) {
    U3_MSTRM_SET_KODE(d, &kode);
    U3_MSTRM_SET_KPH(d, &h.kph);
  }
  std::int64_t nzm = 0, nze = 0;
  U3_MBAL_NF(&blk->nzsub, &blk->lovbal, &h.nmbal);
  U3_MBAL_NZ(&blk->nmin, &blk->nmout, &blk->nzsub, &blk->lovbal, &nzm);
  U3_EBAL_NF(U3RUN_HEATER_STREAMS, &h.nebal);
  U3_EBAL_NZ(U3RUN_HEATER_STREAMS, &nze);
  const bool total = h.states_total_flow();
  h.neq = h.nmbal + h.nebal + 1 + (total ? 1 : 0);
  *nyown = 0;
  *neq = h.neq;
  *nzmax = nzm + nze + 2 + (total ? u3model::total_flow_entries(*blk) : 0);
  *ierr = 0;
}

void u3run_model_names(const int64_t *nword, int64_t[], int64_t enames[], int64_t *ierr) {
  std::int64_t neq = 0;
  const std::int64_t unused = 0;
  U3_MBAL_NAM(&unused, &unused, h.blk.blkid, &h.blk.nzsub, h.izsub.data(), &h.blk.lovbal, nword,
              &neq, enames);
  U3_EBAL_NAM(U3RUN_HEATER_STREAMS, h.blk.blkid, nword, &neq, enames);
  U3ENAM(h.blk.blkid, "PRES_DROP", nword, enames + neq++ * *nword, 9);
  if (h.states_total_flow()) u3model::total_flow_name(h.blk, nword, enames + neq++ * *nword);
  *ierr = neq == h.neq ? 0 : 2;
}

void u3run_model_init(double[], double[], double[], double[], double[], int64_t[], int64_t *ierr) {
  *ierr = 0;
}

void u3run_model_residuals(const double x[], double f[], int64_t *ierr) {
  std::int64_t neq = 0;
  U3_MBAL_RES(U3RUN_HEATER_MBAL, x, &neq, f);
  U3_EBAL_RES(U3RUN_HEATER_EBAL, x, &neq, f);
  f[neq++] = x[kp_in() - 1] - h.dp - x[kp_out() - 1];
  if (h.states_total_flow()) f[neq] = u3model::total_flow_residual(h.blk, h.dmout.data(), x);
  *ierr = 0;
}

void u3run_model_pattern(int64_t *nz, int64_t irow[], int64_t icol[], int64_t *ierr) {
  std::int64_t neq = 0, njac = 0;
  U3_MBAL_PAT(U3RUN_HEATER_MBAL, &neq, &njac, irow, icol);
  U3_EBAL_PAT(U3RUN_HEATER_EBAL, &neq, &njac, irow, icol);
  ++neq;
  irow[njac] = neq;
  icol[njac] = kp_in();
  irow[njac + 1] = neq;
  icol[njac + 1] = kp_out();
  njac += 2;
  if (h.states_total_flow())
    u3model::total_flow_pattern(h.blk, h.dmout.data(), ++neq, irow, icol, njac);
  *nz = njac;
  *ierr = 0;
}

void u3run_model_jacobian(const double x[], const int64_t *nz, double vjac[], int64_t *ierr) {
  std::int64_t njac = 0;
  U3_MBAL_JAC(&h.blk.nmin, &h.blk.nmout, &h.blk.nzsub, &h.blk.lovbal, &njac, vjac);
  U3_EBAL_JAC(U3RUN_HEATER_EBAL, x, &njac, vjac);
  vjac[njac] = 1.0;
  vjac[njac + 1] = -1.0;
  njac += 2;
  if (h.states_total_flow()) u3model::total_flow_jacobian(h.blk, vjac, njac);
  *ierr = njac == *nz ? 0 : 2;
}

void u3run_model_end(void) { h = Heater(); }

}  // extern "C"
