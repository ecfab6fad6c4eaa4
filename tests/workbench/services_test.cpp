// services_test.cpp: the property services of the model interface with
// derivatives (u3run_molar_enthalpy_d, u3run_temperature_d,
// u3run_vapour_pressure) against central differences of their own values,
// in each phase region, across the bubble and dew points where they jump,
// and on the boundaries themselves.  The block's components are a subset of
// the problem's in another order, so that a slope given to the wrong
// component shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine.hpp"
#include "u3host_problem.hpp"
#include "u3run_ad.hpp"
#include "u3run_model.h"

namespace {

struct Services : testing::Test {
  // The problem: benzene, water, toluene; the block: COMPS (indices).
  void use(const std::vector<std::int64_t> &comps) {
    u3host::reset();
    u3host::set_problem_components({{"BENZENE", "", std::nullopt},
                                    {"WATER", "", std::nullopt},
                                    {"TOLUENE", "", std::nullopt}});
    u3run::set_service_components(comps);
  }
  void TearDown() override {
    u3run::set_service_components({});
    u3host::reset();
  }
};

struct H {
  double h = 0, dt = 0, dp = 0, v = 0;
  std::vector<double> dn;
  std::int64_t ierr = 0;
};
H enthalpy(std::vector<double> n, double t, double p, std::int64_t phase) {
  H r;
  r.dn.assign(n.size(), -1.0);
  const std::int64_t nz = static_cast<std::int64_t>(n.size());
  u3run_molar_enthalpy_d(&nz, n.data(), &t, &p, &phase, &r.h, &r.dt, &r.dp, r.dn.data(), &r.v,
                         &r.ierr);
  return r;
}
H temperature(std::vector<double> n, double p, double h, std::int64_t phase) {
  H r;  // h: T, dt: dT/dH, dp: dT/dP
  r.dn.assign(n.size(), -1.0);
  const std::int64_t nz = static_cast<std::int64_t>(n.size());
  u3run_temperature_d(&nz, n.data(), &p, &h, &phase, &r.h, &r.v, &r.dt, &r.dp, r.dn.data(),
                      &r.ierr);
  return r;
}

// |a - b| within REL of the larger magnitude (or of FLOOR).
void near(double analytic, double numeric, double rel, double floor, const std::string &what) {
  EXPECT_LE(std::fabs(analytic - numeric), rel * std::max({std::fabs(analytic), std::fabs(numeric), floor}))
      << what << ": analytic " << analytic << ", central difference " << numeric;
}

struct Point {
  const char *name;
  std::vector<std::int64_t> comps;
  std::vector<double> n;  // amounts in the block's order
  double t, p;
  std::int64_t phase;
  double vfrac_lo, vfrac_hi;  // where the state lies
};

// Benzene-toluene 40/60 at 1 atm: bubble point about 368 K, dew point
// about 375 K.  Water alone boils at 373.1 K.
const Point kPoints[] = {
    {"liquid", {1, 3}, {0.4, 0.6}, 330.0, 101325.0, U3RUN_PHASE_EQUILIBRIUM, 0, 0},
    {"two phases", {1, 3}, {0.4, 0.6}, 371.0, 101325.0, U3RUN_PHASE_EQUILIBRIUM, 0.05, 0.95},
    {"two phases, block order reversed", {3, 1}, {0.6, 0.4}, 371.0, 101325.0,
     U3RUN_PHASE_EQUILIBRIUM, 0.05, 0.95},
    {"three components, two phases", {3, 2, 1}, {0.3, 0.2, 0.5}, 365.0, 101325.0,
     U3RUN_PHASE_EQUILIBRIUM, 0.05, 0.95},
    {"vapour", {1, 3}, {0.4, 0.6}, 420.0, 101325.0, U3RUN_PHASE_EQUILIBRIUM, 1, 1},
    {"vapour only, where the equilibrium is liquid", {1, 3}, {0.4, 0.6}, 330.0, 101325.0,
     U3RUN_PHASE_VAPOUR, 1, 1},
    {"liquid only, where the equilibrium is vapour", {1, 3}, {0.4, 0.6}, 420.0, 101325.0,
     U3RUN_PHASE_LIQUID, 0, 0},
    {"beyond the Antoine sets and the heat-capacity fit", {1, 3}, {0.4, 0.6}, 900.0, 3.0e6,
     U3RUN_PHASE_EQUILIBRIUM, 0.0, 1.0},
};

TEST_F(Services, EnthalpyDerivativesMatchCentralDifferences) {
  for (const Point &pt : kPoints) {
    SCOPED_TRACE(pt.name);
    use(pt.comps);
    const H a = enthalpy(pt.n, pt.t, pt.p, pt.phase);
    ASSERT_EQ(a.ierr, 0);
    EXPECT_GE(a.v, pt.vfrac_lo);
    EXPECT_LE(a.v, pt.vfrac_hi);
    if (pt.phase == U3RUN_PHASE_EQUILIBRIUM) {
      std::int64_t nz = static_cast<std::int64_t>(pt.n.size()), ierr = 0;
      double h = 0;
      u3run_molar_enthalpy(&nz, pt.n.data(), &pt.t, &pt.p, &h, &ierr);
      near(a.h, h, 1e-14, 0, "the value of u3run_molar_enthalpy");
    }
    const double dt = 1e-4, dp = 1e-6 * pt.p;
    near(a.dt, (enthalpy(pt.n, pt.t + dt, pt.p, pt.phase).h - enthalpy(pt.n, pt.t - dt, pt.p, pt.phase).h) / (2 * dt),
         1e-6, 0, "dH/dT");
    near(a.dp, (enthalpy(pt.n, pt.t, pt.p + dp, pt.phase).h - enthalpy(pt.n, pt.t, pt.p - dp, pt.phase).h) / (2 * dp),
         1e-5, 1e-3, "dH/dP");
    double weighted = 0;
    for (std::size_t i = 0; i < pt.n.size(); ++i) {
      const double d = 1e-6 * pt.n[i];
      auto up = pt.n, down = pt.n;
      up[i] += d;
      down[i] -= d;
      near(a.dn[i], (enthalpy(up, pt.t, pt.p, pt.phase).h - enthalpy(down, pt.t, pt.p, pt.phase).h) / (2 * d),
           1e-5, 1e3, "dH/dn_" + std::to_string(i + 1));
      weighted += pt.n[i] * a.dn[i];
    }
    EXPECT_LE(std::fabs(weighted), 1e-9 * std::fabs(a.h) + 1e-3) << "dH/dn weighted by n";
  }
}

TEST_F(Services, TemperatureDerivativesMatchCentralDifferences) {
  for (const Point &pt : kPoints) {
    SCOPED_TRACE(pt.name);
    use(pt.comps);
    const double h = enthalpy(pt.n, pt.t, pt.p, pt.phase).h;
    const H a = temperature(pt.n, pt.p, h, pt.phase);
    ASSERT_EQ(a.ierr, 0);
    EXPECT_NEAR(a.h, pt.t, 1e-9 * pt.t) << "the inverse of the enthalpy";
    const double dh = 1e-7 * std::max(std::fabs(h), 1e6), dp = 1e-6 * pt.p;
    near(a.dt, (temperature(pt.n, pt.p, h + dh, pt.phase).h - temperature(pt.n, pt.p, h - dh, pt.phase).h) / (2 * dh),
         1e-5, 0, "dT/dH");
    near(a.dp, (temperature(pt.n, pt.p + dp, h, pt.phase).h - temperature(pt.n, pt.p - dp, h, pt.phase).h) / (2 * dp),
         1e-5, 1e-6, "dT/dP");
    for (std::size_t i = 0; i < pt.n.size(); ++i) {
      const double d = 1e-6 * pt.n[i];
      auto up = pt.n, down = pt.n;
      up[i] += d;
      down[i] -= d;
      near(a.dn[i], (temperature(up, pt.p, h, pt.phase).h - temperature(down, pt.p, h, pt.phase).h) / (2 * d),
           1e-5, 1e-6, "dT/dn_" + std::to_string(i + 1));
    }
  }
}

// A pure component between its bubble and dew enthalpies: H moves the
// vapour fraction at the boiling point, which moves with P only.
TEST_F(Services, PureComponentBoilsAtOneTemperature) {
  use({2});
  const std::vector<double> n = {1.0};
  const double p = 101325.0;
  const double hl = enthalpy(n, 300.0, p, U3RUN_PHASE_LIQUID).h, hv = enthalpy(n, 300.0, p, U3RUN_PHASE_VAPOUR).h;
  const double h = hl + 0.3 * (hv - hl);
  const H a = temperature(n, p, h, U3RUN_PHASE_EQUILIBRIUM);
  ASSERT_EQ(a.ierr, 0);
  EXPECT_NEAR(a.h, 373.1, 0.2);
  const double hl_t = enthalpy(n, a.h, p, U3RUN_PHASE_LIQUID).h;
  EXPECT_NEAR(a.v, (h - hl_t) / (hv - hl), 1e-9);
  EXPECT_NEAR(a.dt, 0.0, 1e-20);
  EXPECT_NEAR(a.dn[0], 0.0, 1e-9);
  // u3run_temperature too (it once gave -535 K, all vapour, there).
  const std::int64_t nz = 1;
  double t = 0, v = 0;
  std::int64_t ierr = -1;
  u3run_temperature(&nz, n.data(), &p, &h, &t, &v, &ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(t, a.h);
  EXPECT_EQ(v, a.v);
  const double dp = 1.0;
  near(a.dp, (temperature(n, p + dp, h, 0).h - temperature(n, p - dp, h, 0).h) / (2 * dp), 1e-5, 0,
       "dTsat/dP");
}

// Exactly on the boundary: a pure component at its own vapour pressure has
// K = 1 exactly, its bubble and dew point at once, and is the liquid there,
// with the liquid's derivatives; a little more enthalpy boils it at the
// same temperature.
TEST_F(Services, PureComponentAtItsVapourPressureIsTheLiquid) {
  use({2});
  const std::vector<double> n = {1.0};
  const std::int64_t nz = 1;
  const double t = 360.0;
  double p = 0, dpsat = 0;
  std::int64_t ierr = -1;
  u3run_vapour_pressure(&nz, &t, &p, &dpsat, &ierr);
  ASSERT_EQ(ierr, 0);
  const H on = enthalpy(n, t, p, U3RUN_PHASE_EQUILIBRIUM), liquid = enthalpy(n, t, p, U3RUN_PHASE_LIQUID);
  ASSERT_EQ(on.ierr, 0);
  EXPECT_EQ(on.v, 0.0);
  EXPECT_EQ(on.h, liquid.h);
  EXPECT_EQ(on.dt, liquid.dt);
  EXPECT_EQ(on.dp, 0.0);
  EXPECT_EQ(on.dn[0], 0.0);
  // Just above: the vapour, whose enthalpy lies the heat of vaporisation higher.
  EXPECT_EQ(enthalpy(n, t, p * (1 - 1e-12), 0).v, 1.0);
  const H t_on = temperature(n, p, liquid.h, U3RUN_PHASE_EQUILIBRIUM);
  ASSERT_EQ(t_on.ierr, 0);
  EXPECT_EQ(t_on.v, 0.0);
  EXPECT_NEAR(t_on.h, t, 1e-9);
  near(t_on.dt, 1.0 / liquid.dt, 1e-12, 0, "dT/dH of the liquid");
  const H boiling = temperature(n, p, liquid.h + 1.0e3, U3RUN_PHASE_EQUILIBRIUM);
  ASSERT_EQ(boiling.ierr, 0);
  EXPECT_GT(boiling.v, 0.0);
  EXPECT_NEAR(boiling.h, t, 1e-6);
  EXPECT_NEAR(boiling.dt, 0.0, 1e-20);
  near(boiling.dp, 1.0 / dpsat, 1e-6, 0, "dTsat/dP");
}

// Across the bubble and the dew point the derivatives jump: each side's
// match its own differences, and on the boundary the state is the liquid
// (bubble) or the vapour (dew) with that phase's derivatives.
TEST_F(Services, DerivativesJumpAtTheBoundariesAndAreThePhasesOnThem) {
  use({1, 3});
  const std::vector<double> n = {0.4, 0.6};
  const double p = 101325.0;
  std::vector<double> all = {0.4, 0.0, 0.6};
  struct Side {
    const char *name;
    double t;
    double v_on;  // the vapour fraction on the boundary
  };
  const Side sides[] = {{"bubble point", u3host::bubble_point(all, p), 0.0},
                        {"dew point", u3host::dew_point(all, p), 1.0}};
  for (const Side &s : sides) {
    SCOPED_TRACE(s.name);
    ASSERT_GT(s.t, 0);
    const double eps = 1e-3;
    const H below = enthalpy(n, s.t - eps, p, 0), above = enthalpy(n, s.t + eps, p, 0);
    // The two sides differ by the heat taken up as the vapour forms.
    EXPECT_GT(std::fabs(below.dt - above.dt), 0.5 * std::min(below.dt, above.dt));
    const double d = 1e-5;
    near(below.dt, (enthalpy(n, s.t - eps + d, p, 0).h - enthalpy(n, s.t - eps - d, p, 0).h) / (2 * d), 1e-5, 0, "below");
    near(above.dt, (enthalpy(n, s.t + eps + d, p, 0).h - enthalpy(n, s.t + eps - d, p, 0).h) / (2 * d), 1e-5, 0, "above");
    // On the boundary: the single phase, whichever side rounding puts the
    // point's split (it is then the limit of that side).
    const H on = enthalpy(n, s.t, p, 0);
    ASSERT_EQ(on.ierr, 0);
    const H phase = enthalpy(n, s.t, p, s.v_on == 0 ? U3RUN_PHASE_LIQUID : U3RUN_PHASE_VAPOUR);
    if (on.v == s.v_on) {
      EXPECT_EQ(on.dt, phase.dt);
      EXPECT_EQ(on.dp, 0.0);
      EXPECT_EQ(on.h, phase.h);
    } else {
      near(on.dt, s.v_on == 0 ? above.dt : below.dt, 1e-2, 0, "the split's limit");
    }
    // The temperature at the boundary's enthalpy is the boundary's, with the phase's slope.
    const H t = temperature(n, p, phase.h, 0);
    ASSERT_EQ(t.ierr, 0);
    EXPECT_NEAR(t.h, s.t, 1e-6);
    EXPECT_EQ(t.v, s.v_on);
    near(t.dt, 1.0 / phase.dt, 1e-12, 0, "dT/dH on the boundary");
    EXPECT_EQ(t.dp, 0.0);
  }
}

TEST_F(Services, VapourPressureDerivativeInAndBeyondTheAntoineSets) {
  use({3, 2});
  const std::int64_t nz = 2;
  for (double t : {250.0, 300.0, 350.0, 372.0, 400.0, 600.0, 1500.0}) {
    SCOPED_TRACE(t);
    double ps[2], dps[2], up[2], dn[2], ignored[2];
    std::int64_t ierr = -1;
    u3run_vapour_pressure(&nz, &t, ps, dps, &ierr);
    ASSERT_NE(ierr, 1);
    const double d = 1e-4, tu = t + d, td = t - d;
    u3run_vapour_pressure(&nz, &tu, up, ignored, &ierr);
    u3run_vapour_pressure(&nz, &td, dn, ignored, &ierr);
    for (int i = 0; i < 2; ++i) near(dps[i], (up[i] - dn[i]) / (2 * d), 1e-6, 0, "dPsat/dT");
    // Raoult's law of the flash: its bubble pressure of pure water.
    if (t == 372.0) {
      std::vector<double> w = {0.0, 1.0, 0.0};
      EXPECT_NEAR(u3host::flash_tp(w, t, ps[1] * 1.0001).vfrac, 0.0, 0.0);
      EXPECT_EQ(u3host::flash_tp(w, t, ps[1] * 0.9999).vfrac, 1.0);
    }
  }
}

TEST_F(Services, RefuseArgumentsOutOfRange) {
  use({1, 3});
  const std::vector<double> good = {0.4, 0.6}, none = {0.0, 0.0}, negative = {0.4, -0.1};
  struct Bad {
    const char *name;
    std::vector<double> n;
    double t, p;
    std::int64_t phase;
  };
  const Bad bad[] = {{"no amounts", none, 300, 1e5, 0},     {"a negative amount", negative, 300, 1e5, 0},
                     {"T not above 0", good, 0, 1e5, 0},      {"T beyond the flash", good, 6000, 1e5, 0},
                     {"P not above 0", good, 300, 0, 0},      {"an unknown phase", good, 300, 1e5, 3}};
  for (const Bad &b : bad) {
    SCOPED_TRACE(b.name);
    const H a = enthalpy(b.n, b.t, b.p, b.phase);
    EXPECT_EQ(a.ierr, 1);
    EXPECT_EQ(a.h, 0.0);
    EXPECT_EQ(a.dt, 0.0);
    for (double d : a.dn) EXPECT_EQ(d, 0.0);
  }
  const std::vector<double> three = {0.4, 0.6, 0.1};
  EXPECT_EQ(enthalpy(three, 300, 1e5, 0).ierr, 1) << "more amounts than the block's components";
  EXPECT_EQ(temperature(three, 1e5, -1e7, 0).ierr, 1) << "more amounts than the block's components";
  const std::int64_t nz = 3;
  double t = -1, v = -1, p = 1e5, h = -1e7;
  std::int64_t ierr = 0;
  u3run_temperature(&nz, three.data(), &p, &h, &t, &v, &ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(t, 0.0);
}

// The AD header's wrappers of the services (u3ad::molar_enthalpy,
// u3ad::temperature, u3ad::vapour_pressure): a dual's tangent is the chain
// rule with the service's own derivatives (T seeded in direction 0, P in 1,
// the flows in 2 and 3, each seed scaled so that a slope given to the wrong
// argument shows), and the enthalpy's dual handed to the temperature gives
// back T with the slope 1 by T; the dependency sets hold T (or H) and the
// flows, and P in equilibrium only (in one phase nothing depends on P).
struct WrapperRow {
  const char *what;
  std::int64_t phase;
  double t, p;
};
const WrapperRow kWrapperRows[] = {
    {"vapour", U3RUN_PHASE_VAPOUR, 450.0, 1.0e5},
    {"liquid", U3RUN_PHASE_LIQUID, 340.0, 1.0e5},
    {"two phases", U3RUN_PHASE_EQUILIBRIUM, 370.0, 1.0e5},
};
TEST_F(Services, AdWrappersCarryTheServicesDerivatives) {
  using D = u3ad::Dual<4>;
  use({3, 1});
  const std::vector<double> n = {0.6, 0.4};
  auto seed = [](double v, int dir, double scale) {
    D d(v);
    d.derivatives()(dir) = scale;
    return d;
  };
  for (const WrapperRow &row : kWrapperRows) {
    SCOPED_TRACE(row.what);
    const D t = seed(row.t, 0, 1.0), p = seed(row.p, 1, 2.0);
    const D fl[2] = {seed(n[0], 2, 3.0), seed(n[1], 3, 5.0)};
    D h;
    ASSERT_EQ(u3ad::molar_enthalpy(2, fl, t, p, row.phase, h), 0);
    const H e = enthalpy(n, row.t, row.p, row.phase);
    EXPECT_EQ(h.value(), e.h);
    EXPECT_EQ(h.derivatives()(0), e.dt);
    EXPECT_EQ(h.derivatives()(1), row.phase == U3RUN_PHASE_EQUILIBRIUM ? 2.0 * e.dp : 0.0);
    EXPECT_EQ(h.derivatives()(2), 3.0 * e.dn[0]);
    EXPECT_EQ(h.derivatives()(3), 5.0 * e.dn[1]);
    // Back to T through the enthalpy's dual: dT/dT = 1, and nothing of P or the flows.
    D tt;
    ASSERT_EQ(u3ad::temperature(2, fl, p, h, row.phase, tt), 0);
    const H r = temperature(n, row.p, e.h, row.phase);
    EXPECT_EQ(tt.value(), r.h);
    EXPECT_NEAR(tt.value(), row.t, 1e-8 * row.t);
    EXPECT_NEAR(tt.derivatives()(0), 1.0, 1e-9);
    for (int k = 1; k < 4; ++k) EXPECT_NEAR(tt.derivatives()(k), 0.0, 1e-9 * std::fabs(h.derivatives()(k)) * std::fabs(r.dt) + 1e-12) << k;
    D ps[2];
    ASSERT_EQ(u3ad::vapour_pressure(2, t, ps), 0);
    std::vector<double> psat(2), dpsat(2);
    std::int64_t nz = 2, ierr = 0;
    u3run_vapour_pressure(&nz, &row.t, psat.data(), dpsat.data(), &ierr);
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(ps[i].value(), psat[i]);
      EXPECT_EQ(ps[i].derivatives()(0), dpsat[i]);
      EXPECT_EQ(ps[i].derivatives()(1), 0.0);
    }
    // The dependency sets: T 1, P 2, the flows 3 and 4, H 5.
    using u3ad::Deps;
    const Deps dt = Deps::variable(row.t, 1), dp = Deps::variable(row.p, 2), dh = Deps::variable(e.h, 5);
    const Deps dn[2] = {Deps::variable(n[0], 3), Deps::variable(n[1], 4)};
    const bool eq = row.phase == U3RUN_PHASE_EQUILIBRIUM;
    Deps hd, td, pd[2];
    ASSERT_EQ(u3ad::molar_enthalpy(2, dn, dt, dp, row.phase, hd), 0);
    EXPECT_EQ(hd.value(), e.h);
    EXPECT_EQ(hd.columns(), (eq ? std::vector<std::int64_t>{1, 2, 3, 4} : std::vector<std::int64_t>{1, 3, 4}));
    ASSERT_EQ(u3ad::temperature(2, dn, dp, dh, row.phase, td), 0);
    EXPECT_EQ(td.columns(), (eq ? std::vector<std::int64_t>{2, 3, 4, 5} : std::vector<std::int64_t>{3, 4, 5}));
    ASSERT_EQ(u3ad::vapour_pressure(2, dt, pd), 0);
    EXPECT_EQ(pd[1].columns(), std::vector<std::int64_t>{1});
  }
  // A refused point: the service's IERR, the outputs 0.
  D h(1.0);
  const D fl[2] = {D(0.0), D(0.0)};
  EXPECT_EQ(u3ad::molar_enthalpy(2, fl, D(300.0), D(1.0e5), U3RUN_PHASE_LIQUID, h), 1);
  EXPECT_EQ(h.value(), 0.0);
  EXPECT_EQ(h.derivatives().norm(), 0.0);
}

}  // namespace
