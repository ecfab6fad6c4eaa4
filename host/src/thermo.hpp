// thermo.hpp: the stand-in's thermodynamics: an ideal vapour-liquid
// equilibrium over the problem's components, worked in caller-given work
// areas so that the engine's flash and the set-up API share one code.
//
// The model:
//  - K-values by Raoult's law, K = Psat(T) / P, vapour pressures from the
//    components' Antoine sets (ComponentData::psat);
//  - the vapour fraction from the Rachford-Rice equation; a feed with
//    sum(z K) <= 1 is all liquid (at or below its bubble point), one with
//    sum(z / K) <= 1 all vapour (at or above its dew point);
//  - ideal-gas enthalpies (reference: ideal gas at 298.15 K), the liquid
//    below the vapour by each component's heat of vaporisation, taken as
//    independent of T and P; both phases' enthalpies are independent of P;
//  - density of the vapour from the ideal gas, of the liquid by ideal mixing
//    of the pure liquids' volumes (kFallbackLiquidDensity for a component
//    whose liquid density is not known), of the whole by adding the two
//    phases' volumes.
#ifndef U3HOST_THERMO_HPP
#define U3HOST_THERMO_HPP

#include <cstdint>
#include <vector>

#include "host.hpp"
#include "u3host_problem.hpp"

namespace u3host::detail {

constexpr double kRgas = 8314.462618;                 // J/(kmol K)
constexpr double kFallbackLiquidDensity = 1000.0;     // kg/m3
// Temperatures the solvers search: below and above, no state is reached.
constexpr double kTlow = 10.0, kThigh = 5000.0;       // K

// Lengths of the work areas for NCOMP components: per component 8 REALs
// (feed, vapour pressure, K, liquid and vapour compositions, ideal-gas
// enthalpy, heat of vaporisation, molecular weight) and 16 scalars; per
// component 2 INTEGERs (Antoine extrapolation flag, presence) and 4.
inline std::int64_t rwork_length(std::int64_t ncomp) { return 8 * ncomp + 16; }
inline std::int64_t iwork_length(std::int64_t ncomp) { return 2 * ncomp + 4; }

// Outcome codes, as the engine's flash reports them.
enum FlashStatus : int { kGood = 0, kNotConverged = 1, kDoubtful = 2, kBadSpec = 3 };

// Which phases may form: both in equilibrium, or the one phase given.
enum class Phases { equilibrium, vapour, liquid };

class U3HOST_HIDDEN Thermo {
 public:
  // COMPS: the components; RWORK and IWORK: areas of rwork_length() and
  // iwork_length() words, all of which are written.
  Thermo(const std::vector<const ComponentData *> &comps, double *rwork, std::int64_t *iwork);

  // The feed from the component molar flows (negative flows count as 0; a
  // feed without flow is taken as equimolar, so that its intensive state
  // stays defined).
  void feed(const double *flows);
  void set_phases(Phases ph) { phases_ = ph; }
  // Iterations on the specified quantity, and the tolerance that a result not
  // fully converged must meet (relative, on enthalpy).
  void set_iteration(int maxit, double tol) {
    maxit_ = maxit;
    tol_ = tol;
  }

  // Flashes; each returns its status and leaves the state below.
  int tp(double t, double p);
  int ph(double p, double h_molar);
  int th(double t, double h_molar, double p_guess);
  // The temperature at P and molar enthalpy H, as ph() finds it and then
  // to full accuracy (Newton's method on the phase region's equations);
  // the state is left as by ph().
  int t_of_h(double p, double h);
  // Derivatives of the state that tp() or t_of_h() left, for a feed of
  // TOTAL moles (feed()'s sum): of the molar enthalpy at fixed T and P
  // (dH/dT, dH/dP, and dH/dn_i into DN), or of the temperature at fixed P
  // and H (dT/dH, dT/dP, dT/dn_i).  A state split between the phases moves
  // along the equilibrium; one on a phase boundary (V 0 or 1 without a
  // split) is of that one phase.
  void enthalpy_slopes(double total, double *dn, double *dh_dt, double *dh_dp);
  void temperature_slopes(double total, double *dn, double *dt_dh, double *dt_dp);
  // Bubble and dew temperatures at P (0 when none within kTlow..kThigh).
  double bubble_t(double p);
  double dew_t(double p);

  // The state.
  double t() const { return s_[kT]; }
  double p() const { return s_[kP]; }
  double vfrac() const { return s_[kV]; }
  double h_molar() const { return s_[kH]; }
  double rho() const { return s_[kRho]; }
  double mw() const { return s_[kMw]; }
  const double *x() const { return x_; }
  const double *y() const { return y_; }
  std::int64_t ncomp() const { return n_; }

 private:
  // Scalars at the end of the REAL area.
  enum : int { kT, kP, kV, kH, kRho, kMw, kTbub, kTdew, kPbub, kPdew, kHl, kHv, kIter, kResid,
               kTarget, kSpare };
  void kvalues(double t, double p);
  double sum_zk() const;
  double sum_z_over_k() const;
  double rr(double v) const;  // Rachford-Rice function, decreasing in V
  void split(double v);       // x, y at V from the current K
  void incipient(double v);   // x, y of a single-phase feed (and its incipient phase)
  double enthalpy(double t, double v);  // molar, of the current split
  double vapour_h(double t);
  double liquid_h(double t);
  void finish(double t, double p, double v);
  int doubtful_range(double t);
  double boundary_t(double p, bool dew, double *clamped);
  double t_at_v(double p, double v, double tb, double td);
  double lnp_at_v(double v, double lpd, double lpb);
  int judge(bool converged, double resid, double scale) const;
  // Partial derivatives of the Rachford-Rice function G and of the molar
  // enthalpy E of the split at V (liquid (1 - V) z_i / D_i, D_i = 1 + V (K_i
  // - 1)), each of V, T and P with the others and z held.
  struct SplitPartials { double gv = 0, gt = 0, gp = 0, ev = 0, et = 0, ep = 0; };
  SplitPartials split_partials(double t, double p, double v) const;
  // dG/dz_j and dE/dz_j of the same.
  double g_z(std::int64_t j, double v) const;
  double e_z(std::int64_t j, double v) const;

  const std::vector<const ComponentData *> &comps_;
  std::int64_t n_;
  double *z_, *ps_, *k_, *x_, *y_, *hig_, *lat_, *mwc_, *s_;
  std::int64_t *extrap_, *present_, *iscal_;
  Phases phases_ = Phases::equilibrium;
  bool split_ = false;  // the state is split between the phases (0 < V < 1 by equilibrium)
  int maxit_ = 30;
  double tol_ = 1.0e-4;
};

}  // namespace u3host::detail

#endif  // U3HOST_THERMO_HPP
