// equilibrium.cpp: an equilibrium reactor for one reaction A <=> B between
// two components of the block, with ln K = a + b/T, K = F(B) / F(A) at the
// outlet.  One material inlet, heat or work streams in (none: adiabatic), one
// material outlet; the model's own variable is the outlet temperature T,
// which the component-flow form does not carry.  The reaction keeps the moles,
// and its heat follows from K by van 't Hoff, dHr = -R b (J/kmol of B formed).
// Equations, in order: the library's mass balances (U3_MBAL_: the overall one
// when the case asks for it, which holds as the reaction keeps the moles, and
// one per component of the block other than A and B), the balance of A and B
// together, the equilibrium F(B) - K(T) F(A) = 0, the energy balance
// (U3_EBAL_) less the heat of reaction, H(out) - h(out flows, T, P(out)) = 0
// with the workbench's property service, and P(out) = P(in) - dp; without
// the overall balance, the outlet's total flow is the sum of its component
// flows (TOTAL_FLOW, last), as in the heater.
// It exports no pattern and no Jacobian: the numeric layer serves it.
// Parameters: a, b (K): the constants of ln K; reactant, product: the IDs of
// A and B; dp, Pa (>= 0, default 0).  Component-flow form only.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "model_block.hpp"
#include "u3run_model.h"
#include "u3util.h"

namespace {

constexpr double kGas = 8314.462618;  // J/(kmol K)

struct Reactor : u3model::ModelBlock {
  double a = 0, b = 0, dp = 0;
  bool have_a = false, have_b = false;
  std::string reactant, product;
  std::int64_t pa = 0, pb = 0;       // positions of A and B in the block's components (from 1)
  std::vector<std::int64_t> inerts;  // the other components (indices into the problem's list)
  std::int64_t nmbal = 0, neq = 0, kt = 0;
};
Reactor r;

#define U3RUN_REACTOR_STREAMS &r.blk.nmin, &r.blk.nqin, &r.blk.nmout, &r.blk.nqout
#define U3RUN_REACTOR_EBAL \
  U3RUN_REACTOR_STREAMS, r.dmin.data(), r.dqin.data(), r.dmout.data(), r.dqout.data()

double flow(const std::vector<std::int64_t> &desc, std::int64_t p, const double x[]) {
  return x[U3_MSTRM_KFI(desc.data(), &p) - 1];
}

// The IDs of the block's components, in its order.
std::vector<std::string> block_ids() {
  std::vector<std::string> ids;
  for (std::int64_t k : r.izsub) {
    char cid[8];
    U3_GET_COMPID(&k, cid, 8);
    std::string s(cid, 8);
    ids.push_back(s.substr(0, s.find_last_not_of(' ') + 1));
  }
  return ids;
}

// Why the reaction's parameters do not fit the block, "" when they do; the
// positions of A and B found.
std::string judge_reaction() {
  for (const auto &[given, key] : {std::pair{r.have_a, "a"},
                                   {r.have_b, "b"},
                                   {!r.reactant.empty(), "reactant"},
                                   {!r.product.empty(), "product"}})
    if (!given)
      return std::string("the parameter ") + key +
             " is not given (the model needs a, b, reactant and product)";
  if (r.reactant == r.product)
    return "reactant and product are both '" + r.reactant + "'; the reaction needs two components";
  const std::vector<std::string> ids = block_ids();
  auto position = [&](const std::string &id) {
    return static_cast<std::int64_t>(std::find(ids.begin(), ids.end(), id) - ids.begin()) + 1;
  };
  r.pa = position(r.reactant);
  r.pb = position(r.product);
  const std::int64_t none = static_cast<std::int64_t>(ids.size()) + 1;
  if (r.pa != none && r.pb != none) return "";
  std::string list;
  for (const auto &id : ids) list += (list.empty() ? "" : ", ") + id;
  return (r.pa == none ? "reactant '" + r.reactant : "product '" + r.product) +
         "' is not one of the block's components (" + list + ")";
}

// A number for a message.
std::string shown(double v) {
  std::ostringstream o;
  o << v;
  return o.str();
}

// Molar enthalpy of the outlet at T by the workbench's service; false when it
// cannot be evaluated there (an equilibrium found to less than full accuracy
// still gives the nearest value).
bool outlet_enthalpy(const double x[], double t, double &h) {
  std::vector<double> f(static_cast<std::size_t>(r.blk.nzsub));
  for (std::int64_t p = 1; p <= r.blk.nzsub; ++p)
    f[static_cast<std::size_t>(p - 1)] = flow(r.dmout, p, x);
  const double pres = x[U3_MSTRM_KP(r.dmout.data()) - 1];
  std::int64_t ierr = 0;
  u3run_molar_enthalpy(&r.blk.nzsub, f.data(), &t, &pres, &h, &ierr);
  return ierr == 0 || ierr == 2;
}

}  // namespace

extern "C" {

int64_t u3run_model_version(void) { return U3RUN_MODEL_VERSION; }

void u3run_model_param(const char name[], const int64_t *name_len, const int64_t *kind,
                       const int64_t *n, const double values[], const char text[],
                       const int64_t *width, int64_t *ierr) {
  const std::string key = u3model::param_name(name, name_len);
  const bool number = *kind == U3RUN_PARAM_NUMBER && *n == 1 && std::isfinite(values[0]);
  const std::string id =
      *kind == U3RUN_PARAM_TEXT && *n == 1 ? u3model::param_text(text, width, 0) : "";
  *ierr = U3RUN_PARAM_OK;
  if (key == "a" || key == "b") {
    if (!number)
      *ierr = r.bad_param(key + " must be one finite number" + (key == "b" ? " (K)" : ""));
    else {
      (key == "a" ? r.a : r.b) = values[0];
      (key == "a" ? r.have_a : r.have_b) = true;
    }
  } else if (key == "dp") {
    if (!number || values[0] < 0)
      *ierr = r.bad_param(u3model::kDpRule);
    else
      r.dp = values[0];
  } else if (key == "reactant" || key == "product") {
    if (id.empty() || id.size() > 8)
      *ierr = r.bad_param(key + " must be one component ID of 1 to 8 characters");
    else
      (key == "reactant" ? r.reactant : r.product) = id;
  } else {
    *ierr = r.unknown_param("a, b, reactant, product and dp");
  }
}

void u3run_model_message(char text[], const int64_t *text_len) { r.tell(text, text_len); }

// IERR U3RUN_CASE_REFUSED: not one material stream in and one out, or not
// the component-flow form; a, b, reactant or product not given, the same
// component twice, or the reactant or the product not a component of the
// block.
void u3run_model_setup(const u3run_block *blk, const int64_t izsub[], int64_t descmin[],
                       int64_t descqin[], int64_t descmout[], int64_t descqout[], int64_t *nyown,
                       int64_t *neq, int64_t *nzmax, int64_t *ierr) {
  if (!r.set_up(blk, u3model::Inlets::one, izsub, descmin, descqin, descmout, descqout, ierr))
    return;
  const std::string misfit = judge_reaction();
  if (!misfit.empty()) {
    *ierr = r.fail(U3RUN_CASE_REFUSED, misfit);
    return;
  }
  r.inerts.clear();
  for (std::int64_t p = 1; p <= blk->nzsub; ++p)
    if (p != r.pa && p != r.pb) r.inerts.push_back(r.izsub[static_cast<std::size_t>(p - 1)]);
  const std::int64_t ninert = static_cast<std::int64_t>(r.inerts.size());
  U3_MBAL_NF(&ninert, &blk->lovbal, &r.nmbal);
  r.neq = r.nmbal + 5 + (r.states_total_flow() ? 1 : 0);
  r.kt = blk->nys + 1;
  *nyown = 1;
  *neq = r.neq;
  // Every equation may see every variable, for the numeric layer's pattern.
  *nzmax = r.neq * (blk->nys + 1);
  *ierr = 0;
}

void u3run_model_names(const int64_t *nword, int64_t vnames[], int64_t enames[], int64_t *ierr) {
  U3VNAM(r.blk.blkid, "TOUT", nword, vnames, 4);
  std::int64_t neq = 0;
  const std::int64_t unused = 0, ninert = static_cast<std::int64_t>(r.inerts.size());
  U3_MBAL_NAM(&unused, &unused, r.blk.blkid, &ninert, r.inerts.data(), &r.blk.lovbal, nword, &neq,
              enames);
  U3ENAM(r.blk.blkid, "PAIR_BAL", nword, enames + neq++ * *nword, 8);
  U3ENAM(r.blk.blkid, "EQUILIBRIUM", nword, enames + neq++ * *nword, 11);
  U3_EBAL_NAM(U3RUN_REACTOR_STREAMS, r.blk.blkid, nword, &neq, enames);
  U3ENAM(r.blk.blkid, "OUT_TEMP", nword, enames + neq++ * *nword, 8);
  U3ENAM(r.blk.blkid, "PRES_DROP", nword, enames + neq++ * *nword, 9);
  if (r.states_total_flow()) u3model::total_flow_name(r.blk, nword, enames + neq++ * *nword);
  *ierr = neq == r.neq ? 0 : 2;
}

// The outlet temperature starts at that of the outlet's estimate, and stays
// within 100 to 3000 K; IERR 5 when the estimate's temperature is not had.
void u3run_model_init(double x[], double lb[], double ub[], double sbnd[], double scl[], int64_t[],
                      int64_t *ierr) {
  std::vector<double> f(static_cast<std::size_t>(r.blk.nzsub));
  for (std::int64_t p = 1; p <= r.blk.nzsub; ++p)
    f[static_cast<std::size_t>(p - 1)] = flow(r.dmout, p, x);
  const double pres = x[U3_MSTRM_KP(r.dmout.data()) - 1], hout = x[U3_MSTRM_KH(r.dmout.data()) - 1];
  double t = 0, vfrac = 0;
  std::int64_t err = 0;
  u3run_temperature(&r.blk.nzsub, f.data(), &pres, &hout, &t, &vfrac, &err);
  if (err == 1 || !(t > 0)) {
    *ierr = r.fail(5, "the outlet's estimate has no temperature at its enthalpy " + shown(hout) +
                          " J/kmol and pressure " + shown(pres) +
                          " Pa (see the outlet's t, p and flows in the case)");
    return;
  }
  const std::size_t k = static_cast<std::size_t>(r.kt - 1);
  x[k] = t;
  lb[k] = 100.0;
  ub[k] = 3000.0;
  sbnd[k] = 50.0;
  scl[k] = 100.0;
  *ierr = 0;
}

// IERR 6: the outlet's enthalpy cannot be evaluated at this x.
void u3run_model_residuals(const double x[], double f[], int64_t *ierr) {
  std::int64_t neq = 0;
  const std::int64_t ninert = static_cast<std::int64_t>(r.inerts.size());
  U3_MBAL_RES(&r.blk.nmin, &r.blk.nmout, r.dmin.data(), r.dmout.data(), &ninert, r.inerts.data(),
              &r.blk.lovbal, x, &neq, f);
  const double ain = flow(r.dmin, r.pa, x), bin = flow(r.dmin, r.pb, x);
  const double aout = flow(r.dmout, r.pa, x), bout = flow(r.dmout, r.pb, x);
  const double t = x[r.kt - 1];
  f[neq++] = (ain + bin) - (aout + bout);
  f[neq++] = bout - std::exp(r.a + r.b / t) * aout;
  U3_EBAL_RES(U3RUN_REACTOR_EBAL, x, &neq, f);
  f[neq - 1] -= (bout - bin) * (-kGas * r.b);
  double h = 0;
  if (!outlet_enthalpy(x, t, h)) {
    *ierr = r.fail(6, "the outlet's enthalpy cannot be evaluated at " + shown(t) + " K and " +
                          shown(x[U3_MSTRM_KP(r.dmout.data()) - 1]) + " Pa");
    return;
  }
  f[neq++] = x[U3_MSTRM_KH(r.dmout.data()) - 1] - h;
  f[neq++] = x[U3_MSTRM_KP(r.dmin.data()) - 1] - r.dp - x[U3_MSTRM_KP(r.dmout.data()) - 1];
  if (r.states_total_flow()) f[neq++] = u3model::total_flow_residual(r.blk, r.dmout.data(), x);
  *ierr = 0;
}

void u3run_model_end(void) { r = Reactor(); }

}  // extern "C"
