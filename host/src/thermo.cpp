// thermo.cpp: the ideal vapour-liquid equilibrium of thermo.hpp and its
// three flashes.
//
// Every flash first finds the phase region of its specification, then
// solves one monotone equation with a bracketing method (Brent's), so that
// it cannot leave its bracket or diverge:
//  - TP: the Rachford-Rice equation for V in 0..1;
//  - PH: T in the liquid below the bubble point, T in the vapour above the
//    dew point, or, between, V in 0..1 with T(V) from the Rachford-Rice
//    equation at that V (the enthalpy rises with V).  A pure component,
//    whose bubble and dew points coincide, is thus no special case;
//  - TH: at fixed T both phases' enthalpies are independent of P, so P is
//    determined only between the dew and bubble pressures; there V in
//    0..1 is solved with P(V) from the Rachford-Rice equation.  An enthalpy
//    of the vapour (or liquid) leaves P open: the estimate is kept when it
//    lies in that phase's pressure range, else the range's end is taken.
// MAXIT bounds the iterations on the specified quantity; a result that did not
// converge fully counts as converged when its enthalpy is within TOL
// (relative) of the specified value, else the status is "not converged".
// Inner solves (Rachford-Rice, bubble and dew points) have their own,
// generous budget.
#include "thermo.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace u3host::detail {

namespace {

constexpr double kEps = std::numeric_limits<double>::epsilon();
constexpr double kHuge = 1.0e300;
constexpr double kPsatFloor = 1.0e-300;  // Pa: no K-value is exactly 0
constexpr int kInnerIterations = 200;

double finite(double v) {
  if (std::isnan(v)) return 0.0;
  return std::clamp(v, -kHuge, kHuge);
}

struct Root {
  double x = 0, f = 0;
  int iterations = 0;
  bool converged = false;
};

// Brent's method for a root of F between A and B, where F(A) = FA and
// F(B) = FB have opposite signs (or one is 0).  At most MAXIT evaluations.
template <class F>
Root zeroin(F &&f, double a, double b, double fa, double fb, double xtol, int maxit) {
  if (fa == 0) return {a, 0, 0, true};
  if (fb == 0) return {b, 0, 0, true};
  double c = a, fc = fa, d = b - a, e = d;
  for (int it = 0;; ++it) {
    if ((fb > 0) == (fc > 0)) {
      c = a;
      fc = fa;
      d = e = b - a;
    }
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }
    const double tol1 = 2 * kEps * std::fabs(b) + 0.5 * xtol;
    const double xm = 0.5 * (c - b);
    if (std::fabs(xm) <= tol1 || fb == 0) return {b, fb, it, true};
    if (it >= maxit) return {b, fb, it, false};
    if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
      double p, q;
      const double s = fb / fa;
      if (a == c) {
        p = 2 * xm * s;
        q = 1 - s;
      } else {
        const double qq = fa / fc, r = fb / fc;
        p = s * (2 * xm * qq * (qq - r) - (b - a) * (r - 1));
        q = (qq - 1) * (r - 1) * (s - 1);
      }
      if (p > 0)
        q = -q;
      else
        p = -p;
      if (2 * p < std::min(3 * xm * q - std::fabs(tol1 * q), std::fabs(e * q))) {
        e = d;
        d = p / q;
      } else {
        d = xm;
        e = d;
      }
    } else {
      d = xm;
      e = d;
    }
    a = b;
    fa = fb;
    b += std::fabs(d) > tol1 ? d : (xm > 0 ? tol1 : -tol1);
    fb = finite(f(b));
  }
}

bool usable(double v) { return std::isfinite(v) && std::fabs(v) < 1.0e30; }

// The worse of two outcomes: a bad specification, then no convergence,
// then doubt (an iteration that did not converge says more than an
// extrapolated vapour pressure).
int worse(int a, int b) {
  auto rank = [](int s) { return s == kBadSpec ? 3 : s == kNotConverged ? 2 : s == kDoubtful ? 1 : 0; };
  return rank(a) >= rank(b) ? a : b;
}

}  // namespace

Thermo::Thermo(const std::vector<const ComponentData *> &comps, double *rwork, std::int64_t *iwork)
    : comps_(comps), n_(static_cast<std::int64_t>(comps.size())) {
  std::fill_n(rwork, rwork_length(n_), 0.0);
  std::fill_n(iwork, iwork_length(n_), std::int64_t{0});
  z_ = rwork;
  ps_ = z_ + n_;
  k_ = ps_ + n_;
  x_ = k_ + n_;
  y_ = x_ + n_;
  hig_ = y_ + n_;
  lat_ = hig_ + n_;
  mwc_ = lat_ + n_;
  s_ = mwc_ + n_;
  extrap_ = iwork;
  present_ = iwork + n_;
  iscal_ = present_ + n_;
  for (std::int64_t i = 0; i < n_; ++i) {
    lat_[i] = comps_[static_cast<std::size_t>(i)]->latent();
    mwc_[i] = comps_[static_cast<std::size_t>(i)]->mw;
  }
}

void Thermo::feed(const double *flows) {
  double sum = 0;
  for (std::int64_t i = 0; i < n_; ++i) sum += flows[i] > 0 && usable(flows[i]) ? flows[i] : 0.0;
  double mw = 0;
  for (std::int64_t i = 0; i < n_; ++i) {
    const double f = flows[i] > 0 && usable(flows[i]) ? flows[i] : 0.0;
    z_[i] = sum > 0 ? f / sum : 1.0 / static_cast<double>(n_);
    present_[i] = z_[i] > 0 ? 1 : 0;
    mw += z_[i] * mwc_[i];
  }
  s_[kMw] = mw;
  iscal_[3] = std::count(present_, present_ + n_, std::int64_t{1});
}

void Thermo::kvalues(double t, double p) {
  for (std::int64_t i = 0; i < n_; ++i) {
    ps_[i] = std::max(comps_[static_cast<std::size_t>(i)]->psat(t), kPsatFloor);
    k_[i] = ps_[i] / p;
  }
}

double Thermo::sum_zk() const {
  double s = 0;
  for (std::int64_t i = 0; i < n_; ++i)
    if (z_[i] > 0) s += z_[i] * k_[i];
  return s;
}

double Thermo::sum_z_over_k() const {
  double s = 0;
  for (std::int64_t i = 0; i < n_; ++i)
    if (z_[i] > 0) s += z_[i] / k_[i];
  return s;
}

double Thermo::rr(double v) const {
  double s = 0;
  for (std::int64_t i = 0; i < n_; ++i)
    if (z_[i] > 0) s += z_[i] * (k_[i] - 1) / (1 + v * (k_[i] - 1));
  return finite(s);
}

void Thermo::split(double v) {
  double sx = 0, sy = 0;
  for (std::int64_t i = 0; i < n_; ++i) {
    x_[i] = z_[i] > 0 ? z_[i] / (1 + v * (k_[i] - 1)) : 0.0;
    y_[i] = k_[i] * x_[i];
    sx += x_[i];
    sy += y_[i];
  }
  for (std::int64_t i = 0; i < n_; ++i) {
    if (sx > 0) x_[i] /= sx;
    if (sy > 0) y_[i] /= sy;
  }
}

// A single-phase feed (V 0 or 1) is that phase; the other composition is
// the phase that would form first (the bubble or dew composition).
void Thermo::incipient(double v) {
  double s = 0;
  for (std::int64_t i = 0; i < n_; ++i) {
    if (v > 0) {
      y_[i] = z_[i];
      x_[i] = z_[i] > 0 ? z_[i] / k_[i] : 0.0;
      s += x_[i];
    } else {
      x_[i] = z_[i];
      y_[i] = z_[i] * k_[i];
      s += y_[i];
    }
  }
  double *other = v > 0 ? x_ : y_;
  for (std::int64_t i = 0; i < n_; ++i) other[i] = s > 0 && std::isfinite(s) ? other[i] / s : z_[i];
}

double Thermo::vapour_h(double t) {
  double h = 0;
  for (std::int64_t i = 0; i < n_; ++i) {
    hig_[i] = comps_[static_cast<std::size_t>(i)]->h_ig(t);
    h += z_[i] * hig_[i];
  }
  return h;
}

double Thermo::liquid_h(double t) {
  double h = vapour_h(t);
  for (std::int64_t i = 0; i < n_; ++i) h -= z_[i] * lat_[i];
  return h;
}

double Thermo::enthalpy(double t, double v) {
  double h = vapour_h(t);
  for (std::int64_t i = 0; i < n_; ++i) h -= (1 - v) * x_[i] * lat_[i];
  return h;
}

void Thermo::finish(double t, double p, double v) {
  s_[kT] = t;
  s_[kP] = p;
  s_[kV] = v;
  s_[kH] = enthalpy(t, v);
  double mass_v = 0, mass_l = 0, vol_l = 0;
  for (std::int64_t i = 0; i < n_; ++i) {
    const ComponentData &c = *comps_[static_cast<std::size_t>(i)];
    const double rho_l = c.rho_liq > 0 ? c.rho_liq : kFallbackLiquidDensity;
    mass_v += v * y_[i] * c.mw;
    mass_l += (1 - v) * x_[i] * c.mw;
    vol_l += (1 - v) * x_[i] * c.mw / rho_l;
  }
  const double vol_v = v * kRgas * t / p;
  const double vol = vol_v + vol_l;
  s_[kRho] = vol > 0 ? (mass_v + mass_l) / vol : 0.0;
}

int Thermo::doubtful_range(double t) {
  int status = kGood;
  for (std::int64_t i = 0; i < n_; ++i) {
    extrap_[i] = comps_[static_cast<std::size_t>(i)]->below_antoine(t) ? 1 : 0;
    if (present_[i] && extrap_[i]) status = kDoubtful;
  }
  return status;
}

int Thermo::judge(bool converged, double resid, double scale) const {
  return converged || std::fabs(resid) <= tol_ * scale ? kGood : kNotConverged;
}

// ---- the flashes ------------------------------------------------------------------

int Thermo::tp(double t, double p) {
  // A state outside the temperatures that the solvers search has no data.
  if (!(usable(t) && t >= kTlow && t <= kThigh && usable(p) && p > 0)) return iscal_[1] = kBadSpec;
  kvalues(t, p);
  double v = 0;
  split_ = false;
  if (phases_ == Phases::vapour) {
    v = 1;
    incipient(v);
  } else if (phases_ == Phases::liquid) {
    incipient(v);
  } else {
    const double szk = sum_zk();
    const double szok = szk > 1 ? sum_z_over_k() : 2.0;
    if (szk <= 1) {
      incipient(0);
    } else if (szok <= 1) {
      v = 1;
      incipient(v);
    } else {
      Root r = zeroin([&](double w) { return -rr(w); }, 0.0, 1.0, -(szk - 1), -(1 - szok), 1e-15,
                      kInnerIterations);
      v = std::clamp(r.x, 0.0, 1.0);
      split(v);
      split_ = true;
    }
  }
  finish(t, p, v);
  return iscal_[1] = doubtful_range(t);
}

// The bubble (or dew) temperature at P; when the search range holds none,
// 0, with *CLAMPED the end of the range beyond which it lies.
double Thermo::boundary_t(double p, bool dew, double *clamped) {
  *clamped = 0;
  if (!(usable(p) && p > 0)) return 0.0;
  // Increasing in T, 0 at the point.
  auto g = [&](double t) {
    kvalues(t, p);
    return finite(dew ? -std::log(sum_z_over_k()) : std::log(std::max(sum_zk(), kPsatFloor)));
  };
  const double glo = g(kTlow), ghi = g(kThigh);
  if (glo > 0 || ghi < 0) {
    *clamped = glo > 0 ? kTlow : kThigh;
    return 0.0;
  }
  return *clamped = zeroin(g, kTlow, kThigh, glo, ghi, 1e-10, kInnerIterations).x;
}

double Thermo::bubble_t(double p) {
  double unused;
  return boundary_t(p, false, &unused);
}

double Thermo::dew_t(double p) {
  double unused;
  return boundary_t(p, true, &unused);
}

// T at which the feed splits with vapour fraction V at P, between the
// bubble point TB and the dew point TD.
double Thermo::t_at_v(double p, double v, double tb, double td) {
  if (td - tb <= 1e-9 * tb) return 0.5 * (tb + td);
  if (v <= 0) return tb;
  if (v >= 1) return td;
  auto f = [&](double t) {
    kvalues(t, p);
    return rr(v);
  };
  return zeroin(f, tb, td, f(tb), f(td), 1e-10, kInnerIterations).x;
}

// ln P at which the feed splits with vapour fraction V (the vapour
// pressures are those of the flash's T), between ln Pdew and ln Pbubble.
double Thermo::lnp_at_v(double v, double lpd, double lpb) {
  if (lpb - lpd <= 1e-12 * std::max(1.0, std::fabs(lpb))) return 0.5 * (lpd + lpb);
  auto f = [&](double lp) {
    const double p = std::exp(lp);
    for (std::int64_t i = 0; i < n_; ++i) k_[i] = ps_[i] / p;
    return -rr(v);
  };
  if (v <= 0) return lpb;
  if (v >= 1) return lpd;
  return zeroin(f, lpd, lpb, f(lpd), f(lpb), 1e-13, kInnerIterations).x;
}

int Thermo::ph(double p, double h) {
  if (!(usable(p) && p > 0 && usable(h))) return iscal_[1] = kBadSpec;
  s_[kTarget] = h;
  double latent = 0;
  for (std::int64_t i = 0; i < n_; ++i) latent += z_[i] * lat_[i];
  const double scale = std::max({std::fabs(h), latent, 1.0e6});
  int status = kGood;

  // T in a single phase, from the enthalpy function HF between LO and HI.
  auto single = [&](auto hf, double lo, double hi, double v) {
    const double flo = hf(lo) - h, fhi = hf(hi) - h;
    double t;
    if (flo > 0) {
      t = lo;
      status = kDoubtful;  // below every state the search reaches
    } else if (fhi < 0) {
      t = hi;
      status = kDoubtful;
    } else {
      Root r = zeroin([&](double x) { return hf(x) - h; }, lo, hi, flo, fhi, 1e-10, maxit_);
      t = r.x;
      status = judge(r.converged, r.f, scale);
      s_[kIter] = r.iterations;
      iscal_[0] = r.iterations;
    }
    kvalues(t, p);
    incipient(v);
    finish(t, p, v);
  };
  auto hv = [&](double t) { return vapour_h(t); };
  auto hl = [&](double t) { return liquid_h(t); };

  if (phases_ == Phases::vapour) {
    single(hv, kTlow, kThigh, 1.0);
  } else if (phases_ == Phases::liquid) {
    single(hl, kTlow, kThigh, 0.0);
  } else {
    // Without a bubble or dew point in the search range, the range's end.
    double tb = 0, td = 0;
    boundary_t(p, false, &tb);
    boundary_t(p, true, &td);
    if (td < tb) tb = td = 0.5 * (tb + td);
    s_[kTbub] = tb;
    s_[kTdew] = td;
    const double hlb = liquid_h(tb), hvd = vapour_h(td);
    s_[kHl] = hlb;
    s_[kHv] = hvd;
    if (h <= hlb) {
      single(hl, kTlow, tb, 0.0);
    } else if (h >= hvd) {
      single(hv, td, kThigh, 1.0);
    } else {
      double t = tb;
      auto f = [&](double v) {
        t = t_at_v(p, v, tb, td);
        kvalues(t, p);
        split(v);
        return enthalpy(t, v) - h;
      };
      Root r = zeroin(f, 0.0, 1.0, hlb - h, hvd - h, 1e-13, maxit_);
      status = judge(r.converged, r.f, scale);
      s_[kIter] = r.iterations;
      iscal_[0] = r.iterations;
      const double v = std::clamp(r.x, 0.0, 1.0);
      f(v);
      finish(t, p, v);
    }
  }
  s_[kResid] = s_[kH] - h;
  return iscal_[1] = worse(status, doubtful_range(s_[kT]));
}

int Thermo::th(double t, double h, double p_guess) {
  if (!(usable(t) && t > 0 && usable(h))) return iscal_[1] = kBadSpec;
  s_[kTarget] = h;
  const bool guess = usable(p_guess) && p_guess > 0;
  kvalues(t, 1.0);  // the vapour pressures at T; K follows each pressure
  const double hv = vapour_h(t), hl = liquid_h(t);
  s_[kHl] = hl;
  s_[kHv] = hv;
  const double band = tol_ * std::max({std::fabs(h), hv - hl, 1.0e6});
  double pb = 0, szops = 0;
  for (std::int64_t i = 0; i < n_; ++i)
    if (z_[i] > 0) {
      pb += z_[i] * ps_[i];
      szops += z_[i] / ps_[i];
    }
  const double pd = 1.0 / szops;
  s_[kPbub] = pb;
  s_[kPdew] = pd;
  int status = kGood;

  auto one_phase = [&](double p, double v, double hphase) {
    if (std::fabs(h - hphase) > band) status = kDoubtful;  // no pressure gives this enthalpy
    kvalues(t, p);
    incipient(v);
    finish(t, p, v);
  };

  if (phases_ == Phases::vapour) {
    one_phase(guess ? p_guess : pd, 1.0, hv);
  } else if (phases_ == Phases::liquid) {
    one_phase(guess ? p_guess : pb, 0.0, hl);
  } else if (h >= hv - band) {
    one_phase(guess ? std::min(p_guess, pd) : pd, 1.0, hv);
  } else if (h <= hl + band) {
    one_phase(guess ? std::max(p_guess, pb) : pb, 0.0, hl);
  } else {
    const double lpd = std::log(pd), lpb = std::log(pb);
    double lp = lpb;
    auto f = [&](double v) {
      lp = lnp_at_v(v, lpd, lpb);
      const double p = std::exp(lp);
      for (std::int64_t i = 0; i < n_; ++i) k_[i] = ps_[i] / p;
      split(v);
      return enthalpy(t, v) - h;
    };
    Root r = zeroin(f, 0.0, 1.0, hl - h, hv - h, 1e-13, maxit_);
    status = judge(r.converged, r.f, std::max({std::fabs(h), hv - hl, 1.0e6}));
    s_[kIter] = r.iterations;
    iscal_[0] = r.iterations;
    const double v = std::clamp(r.x, 0.0, 1.0);
    f(v);
    finish(t, std::exp(lp), v);
  }
  s_[kResid] = s_[kH] - h;
  return iscal_[1] = worse(status, doubtful_range(t));
}

// ---- derivatives -------------------------------------------------------------------

Thermo::SplitPartials Thermo::split_partials(double t, double p, double v) const {
  SplitPartials d;
  for (std::int64_t i = 0; i < n_; ++i) {
    const ComponentData &c = *comps_[static_cast<std::size_t>(i)];
    const double z = z_[i];
    d.et += z * c.cp_ig(t);
    if (!(z > 0)) continue;
    const double km1 = k_[i] - 1, dd = 1 + v * km1, d2 = dd * dd;
    const double a = ps_[i] > kPsatFloor ? c.dlnpsat_dt(t) : 0.0;
    const double dkt = k_[i] * a, dkp = -k_[i] / p;
    d.gv -= z * km1 * km1 / d2;
    d.gt += z * dkt / d2;
    d.gp += z * dkp / d2;
    d.ev += lat_[i] * (z / dd + (1 - v) * z * km1 / d2);
    d.et += lat_[i] * (1 - v) * z * v * dkt / d2;
    d.ep += lat_[i] * (1 - v) * z * v * dkp / d2;
  }
  return d;
}

double Thermo::g_z(std::int64_t j, double v) const { return (k_[j] - 1) / (1 + v * (k_[j] - 1)); }

double Thermo::e_z(std::int64_t j, double v) const {
  return hig_[j] - lat_[j] * (1 - v) / (1 + v * (k_[j] - 1));
}

void Thermo::enthalpy_slopes(double total, double *dn, double *dh_dt, double *dh_dp) {
  const double t = s_[kT], p = s_[kP], v = s_[kV], h = s_[kH];
  vapour_h(t);  // the components' ideal-gas enthalpies at T
  const SplitPartials d = split_partials(t, p, v);
  // A phase alone: E at its V is the enthalpy, and G plays no part.
  const double r = split_ ? d.ev / d.gv : 0.0;
  *dh_dt = d.et - r * d.gt;
  *dh_dp = split_ ? d.ep - r * d.gp : 0.0;
  for (std::int64_t j = 0; j < n_; ++j)
    dn[j] = total > 0 ? (e_z(j, v) - h - (split_ ? r * g_z(j, v) : 0.0)) / total : 0.0;
}

void Thermo::temperature_slopes(double total, double *dn, double *dt_dh, double *dt_dp) {
  const double t = s_[kT], p = s_[kP], v = s_[kV], h = s_[kH];
  vapour_h(t);
  const SplitPartials d = split_partials(t, p, v);
  if (!split_) {
    *dt_dh = 1.0 / d.et;
    *dt_dp = 0.0;
    for (std::int64_t j = 0; j < n_; ++j)
      dn[j] = total > 0 ? -(e_z(j, v) - h) / (total * d.et) : 0.0;
    return;
  }
  // G(V, T) = 0 and E(V, T) = H moved together; a pure component (G_V 0)
  // keeps its temperature while H moves V.
  const double det = d.gv * d.et - d.gt * d.ev;
  *dt_dh = d.gv / det;
  *dt_dp = (d.ev * d.gp - d.gv * d.ep) / det;
  for (std::int64_t j = 0; j < n_; ++j) {
    const double gn = total > 0 ? g_z(j, v) / total : 0.0;
    const double en = total > 0 ? (e_z(j, v) - h) / total : 0.0;
    dn[j] = (d.ev * gn - d.gv * en) / det;
  }
}

int Thermo::t_of_h(double p, double h) {
  const int found = ph(p, h);
  if (found == kBadSpec) return found;
  double t = s_[kT], v = s_[kV];
  bool two = false;
  if (phases_ == Phases::equilibrium) two = h > s_[kHl] && h < s_[kHv];
  const double scale = std::max(std::fabs(h), 1.0e6);
  bool converged = false;
  for (int it = 0; it < 30 && !converged; ++it) {
    kvalues(t, p);
    if (two) {
      split(v);
      const double g = rr(v), e = enthalpy(t, v) - h;
      const SplitPartials d = split_partials(t, p, v);
      converged = std::fabs(g) <= 1e-14 && std::fabs(e) <= 1e-14 * scale;
      if (converged) break;
      const double det = d.gv * d.et - d.gt * d.ev;
      if (!(std::fabs(det) > 0)) break;
      v = std::clamp(v - (g * d.et - d.gt * e) / det, 0.0, 1.0);
      t -= (d.gv * e - d.ev * g) / det;
    } else {
      incipient(v);
      const double e = enthalpy(t, v) - h;
      converged = std::fabs(e) <= 1e-14 * scale;
      if (converged) break;
      t -= e / split_partials(t, p, v).et;
    }
    if (!(t > kTlow && t < kThigh)) break;
  }
  // A split with (all but) no vapour or no liquid is on the boundary: the
  // one phase there, as tp() has it, to full accuracy again.
  if (two && (v < 1e-12 || v > 1 - 1e-12)) {
    two = false;
    v = v < 0.5 ? 0.0 : 1.0;
    converged = false;
    for (int it = 0; it < 30 && !converged && t > kTlow && t < kThigh; ++it) {
      kvalues(t, p);
      incipient(v);
      const double e = enthalpy(t, v) - h;
      converged = std::fabs(e) <= 1e-14 * scale;
      if (!converged) t -= e / split_partials(t, p, v).et;
    }
  }
  if (!(t >= kTlow && t <= kThigh)) {
    t = s_[kT];  // beyond the searched range: ph()'s nearest state
    v = s_[kV];
    converged = false;
  }
  kvalues(t, p);
  if (two)
    split(v);
  else
    incipient(v);
  split_ = two;
  finish(t, p, v);
  s_[kResid] = s_[kH] - h;
  const int status = found == kDoubtful && !converged ? kDoubtful
                     : converged || std::fabs(s_[kResid]) <= 1e-12 * scale ? kGood
                                                                            : kNotConverged;
  return iscal_[1] = worse(status, doubtful_range(t));
}

}  // namespace u3host::detail
