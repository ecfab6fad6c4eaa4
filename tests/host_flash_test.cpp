// Tests of the engine stand-in's flash: the physics of its ideal
// vapour-liquid equilibrium, the inversions PH and TH of the TP flash, its
// statuses, and its use of the work areas and of the stream vector.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "u3frame.hpp"
#include "u3host_problem.hpp"

namespace {

constexpr double kAtm = 101325.0;
constexpr double kR = 8314.462618;
constexpr std::int64_t kN = 3;  // water, methanol, nitrogen

// Words of the stream vector (0-based, substream at word 1).
constexpr std::size_t kFt = kN + DMS_SV_FT, kT = kN + DMS_SV_T, kP = kN + DMS_SV_P,
                      kH = kN + DMS_SV_HMASS, kVf = kN + DMS_SV_VFRAC, kLf = kN + DMS_SV_LFRAC,
                      kS = kN + DMS_SV_SMASS, kRho = kN + DMS_SV_RHO, kMw = kN + DMS_SV_MW;

struct Spec {
  std::int64_t kode = 2;
  double s1 = 0, s2 = 0, s3 = 0;
  std::int64_t maxit = 30;
  double tol = 1.0e-4;
  std::int64_t nphase = 2, kph = 0;
  std::int64_t subpos = 1;
  std::int64_t rshort = 0, ishort = 0;  // words fewer than DMS_STRETN announces
};

// FLSH_FLASH as the library calls it: work areas of the lengths that
// DMS_STRETN gives, from the plex; returns ISTAT.
std::int64_t flash(std::vector<double> &sv, const Spec &s) {
  std::int64_t lr = 0, li = 0, l3 = 0, l4 = 0, l5 = 0;
  DMS_STRETN(&lr, &li, &l3, &l4, &l5);
  std::int64_t nr = lr - s.rshort, ni = li - s.ishort;
  std::int64_t r = RTO_DMALLOC(&nr), i = RTO_IMALLOC(&ni);
  const std::int64_t nsubst = 1, subtype = 1, flopt = 0, kdiag = 4, kdiag2 = 4, iopt1 = 0, iopt2 = 1;
  std::int64_t istat = 0;
  FLSH_FLASH(sv.data(), &nsubst, &s.subpos, &subtype, &flopt, &s.kode, &s.nphase, &s.kph,
             &s.maxit, &s.tol, &s.s1, &s.s2, &s.s3, &kdiag, &kdiag2, &iopt1, &iopt2,
             &u3::B(r), &u3::IB(i), &istat);
  RTO_DFREE(&r);
  RTO_IFREE(&i);
  return istat;
}

// A stream vector with FLOWS at T and P, not yet flashed; the words the
// flash does not write hold markers.
std::vector<double> vec(const std::vector<double> &flows, double t, double p) {
  std::vector<double> v(static_cast<std::size_t>(u3host::lsvec()), -555.0);
  double total = 0;
  for (std::size_t c = 0; c < flows.size(); ++c) total += v[c] = flows[c];
  v[kFt] = total;
  v[kT] = t;
  v[kP] = p;
  return v;
}

// The same, completed by a TP flash.
std::vector<double> state(const std::vector<double> &flows, double t, double p) {
  std::vector<double> v = vec(flows, t, p);
  Spec s;
  s.s1 = t;
  s.s2 = p;
  EXPECT_EQ(flash(v, s), 0);
  return v;
}

const std::vector<double> kWater = {2.0, 0.0, 0.0};
const std::vector<double> kMethanol = {0.0, 1.0, 0.0};
const std::vector<double> kHalf = {1.0, 1.0, 0.0};  // water and methanol

class HostFlash : public u3test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    u3host::set_problem_components({{"WATER", ""}, {"MEOH", "methanol"}, {"N2", "nitrogen"}});
  }
  const u3host::ComponentData &water = u3host::component_data("water");
};

// ---- physics -----------------------------------------------------------------------------

TEST_F(HostFlash, PureWaterAtOneAtmosphereIsLiquidBelowAndVapourAboveItsBoilingPoint) {
  const double tb = u3host::bubble_point(kWater, kAtm);
  EXPECT_NEAR(tb, 373.15, 0.1);
  EXPECT_NEAR(u3host::dew_point(kWater, kAtm), tb, 1e-6);

  std::vector<double> liq = state(kWater, tb - 0.5, kAtm);
  EXPECT_EQ(liq[kVf], 0.0);
  EXPECT_EQ(liq[kLf], 1.0);
  EXPECT_NEAR(liq[kRho], 997.05, 1e-9);
  EXPECT_NEAR(liq[kH], (water.h_ig(tb - 0.5) - 40.65e6) / 18.0153, 1e-6);
  EXPECT_EQ(liq[kMw], 18.0153);

  std::vector<double> vap = state(kWater, tb + 0.5, kAtm);
  EXPECT_EQ(vap[kVf], 1.0);
  EXPECT_EQ(vap[kLf], 0.0);
  EXPECT_NEAR(vap[kRho], kAtm * 18.0153 / (kR * (tb + 0.5)), 1e-9);
  // Across the boiling point the enthalpy rises by the heat of
  // vaporisation (2257 kJ/kg) and a degree of sensible heat.
  EXPECT_NEAR(vap[kH] - liq[kH], 40.65e6 / 18.0153 + 1.0 * 34.0e3 / 18.0153, 100.0);

  // The flash writes the state and leaves flows, total flow and entropy.
  for (std::size_t w : {std::size_t{0}, std::size_t{1}, std::size_t{2}}) EXPECT_EQ(vap[w], kWater[w]);
  EXPECT_EQ(vap[kFt], 2.0);
  EXPECT_EQ(vap[kS], -555.0);
  EXPECT_EQ(vap[kT], tb + 0.5);
  EXPECT_EQ(vap[kP], kAtm);
}

TEST_F(HostFlash, BubblePointOfWaterMethanolLiesBetweenThePureBoilingPoints) {
  const double tb_water = u3host::bubble_point(kWater, kAtm);
  const double tb_meoh = u3host::bubble_point(kMethanol, kAtm);
  EXPECT_NEAR(tb_meoh, 337.7, 0.3);
  double last = tb_water;
  for (double x : {0.2, 0.5, 0.8}) {
    SCOPED_TRACE(x);
    const std::vector<double> f = {1 - x, x, 0.0};
    const double tbub = u3host::bubble_point(f, kAtm), tdew = u3host::dew_point(f, kAtm);
    EXPECT_GT(tbub, tb_meoh);
    EXPECT_LT(tbub, tdew);
    EXPECT_LT(tdew, tb_water);
    EXPECT_LT(tbub, last);  // more methanol boils lower
    last = tbub;
    EXPECT_EQ(u3host::flash_tp(f, tbub - 0.01, kAtm).vfrac, 0.0);
    const u3host::FlashResult above = u3host::flash_tp(f, tbub + 0.01, kAtm);
    EXPECT_GT(above.vfrac, 0.0);
    EXPECT_LT(above.vfrac, 0.01);
    // The first vapour is richer in methanol than the liquid.
    const u3host::FlashResult at = u3host::flash_tp(f, tbub - 1e-6, kAtm);
    EXPECT_GT(at.y[1], x + 0.1);
    EXPECT_NEAR(at.y[0] + at.y[1], 1.0, 1e-6);
  }
}

TEST_F(HostFlash, EnthalpyIsContinuousAcrossTheTwoPhaseRegion) {
  const double tbub = u3host::bubble_point(kHalf, kAtm), tdew = u3host::dew_point(kHalf, kAtm);
  const double d = 1e-4;
  for (double tb : {tbub, tdew}) {
    const double below = u3host::flash_tp(kHalf, tb - d, kAtm).h_mass;
    const double above = u3host::flash_tp(kHalf, tb + d, kAtm).h_mass;
    EXPECT_LT(std::fabs(above - below), 50.0) << tb;  // the latent heat is about 1.5e6 J/kg
  }
  // Between them, the enthalpy is that of the two phases the flash reports.
  const u3host::FlashResult r = u3host::flash_tp(kHalf, 355.0, kAtm);
  ASSERT_GT(r.vfrac, 0.1);
  ASSERT_LT(r.vfrac, 0.9);
  double hv = 0, hl = 0;
  for (std::size_t c = 0; c < 2; ++c) {
    const u3host::ComponentData &d = u3host::component_data(c == 0 ? "water" : "methanol");
    hv += r.y[c] * d.h_ig(355.0);
    hl += r.x[c] * (d.h_ig(355.0) - d.dhvap);
  }
  EXPECT_NEAR(r.h_mass * r.mw, r.vfrac * hv + (1 - r.vfrac) * hl, 1e-6 * std::fabs(hl));
  EXPECT_NEAR(r.mw, 0.5 * (18.0153 + 32.04), 1e-12);

  double last = -std::numeric_limits<double>::infinity(), last_v = 0;
  for (double t = 330.0; t <= 380.0; t += 0.25) {
    const u3host::FlashResult r = u3host::flash_tp(kHalf, t, kAtm);
    EXPECT_GT(r.h_mass, last) << t;
    EXPECT_GE(r.vfrac, last_v) << t;
    last = r.h_mass;
    last_v = r.vfrac;
  }
}

// Numbers worked by hand from the data files (Raoult's law over the
// Antoine sets, water's Shomate fit and its heat of vaporisation), not by
// the stand-in's code.  Between 344 and 363 K two of water's sets are
// equally narrow; the one of components.csv is taken.
TEST_F(HostFlash, BoilingPointsAndMixingAgreeWithNumbersWorkedFromTheData) {
  struct Point {
    const char *what;
    std::vector<double> flows;
    double p, bubble, dew;
  };
  const Point points[] = {
      {"water at 1 atm", kWater, kAtm, 373.14914, 373.14914},
      {"water and methanol 1:1 at 1 atm", kHalf, kAtm, 349.95576, 360.94145},
      {"water and methanol 3:7 at 2 bar", {0.3, 0.7, 0.0}, 2.0e5, 363.17673, 372.77600},
  };
  for (const Point &c : points) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(u3host::bubble_point(c.flows, c.p), c.bubble, 1e-4);
    EXPECT_NEAR(u3host::dew_point(c.flows, c.p), c.dew, 1e-4);
  }

  // An adiabatic mixer: the outlet is flashed at the inlets' total
  // enthalpy.  1 kmol of water at 300 K and 3 kmol at 350 K, both liquid.
  const double mw = 18.0153;
  const double h300 = u3host::flash_tp(kWater, 300.0, kAtm).h_mass;
  const double h350 = u3host::flash_tp(kWater, 350.0, kAtm).h_mass;
  const u3host::FlashResult mixed =
      u3host::flash_ph({4.0, 0.0, 0.0}, kAtm, (1.0 * h300 + 3.0 * h350) / 4.0, 300.0);
  EXPECT_EQ(mixed.status, 0);
  EXPECT_NEAR(mixed.t, 337.54053, 1e-4);
  EXPECT_EQ(mixed.vfrac, 0.0);
  // 1 kmol of steam at 400 K on 1 kmol of water at 300 K: boiling water
  // with 48.1 % of it vapour.
  const double h400 = u3host::flash_tp(kWater, 400.0, kAtm).h_mass;
  ASSERT_EQ(u3host::flash_tp(kWater, 400.0, kAtm).vfrac, 1.0);
  const u3host::FlashResult wet = u3host::flash_ph(kWater, kAtm, 0.5 * (h300 + h400), 350.0);
  EXPECT_EQ(wet.status, 0);
  EXPECT_NEAR(wet.t, 373.14914, 1e-4);
  EXPECT_NEAR(wet.vfrac, 0.480868, 1e-5);
  EXPECT_EQ(wet.mw, mw);
}

// ---- inversions ------------------------------------------------------------------------------

// PH gives back T, and (where P is determined at all) TH gives back P.
TEST_F(HostFlash, PhAndThFlashesInvertTheTpFlash) {
  struct Case {
    const char *what;
    std::vector<double> flows;
    double t, p;
    char phase;  // L, V or 2
  };
  const Case cases[] = {
      {"liquid mixture", kHalf, 320.0, kAtm, 'L'},
      {"boiling mixture", kHalf, 355.0, kAtm, '2'},
      {"boiling mixture at 3 bar", kHalf, 390.0, 3.0e5, '2'},
      {"vapour mixture", kHalf, 400.0, kAtm, 'V'},
      {"wet nitrogen", {0.5, 0.0, 0.5}, 330.0, kAtm, '2'},
      {"dry nitrogen", {0.0, 0.0, 1.0}, 250.0, 5.0e5, 'V'},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<double> tp = state(c.flows, c.t, c.p);
    ASSERT_EQ(tp[kVf] == 0.0 ? 'L' : tp[kVf] == 1.0 ? 'V' : '2', c.phase);

    std::vector<double> ph = tp;
    ph[kT] = -1.0;
    Spec s;
    s.kode = 1;
    s.s1 = c.p;
    s.s3 = c.t + 25.0;
    EXPECT_EQ(flash(ph, s), 0);
    EXPECT_NEAR(ph[kT], c.t, 1e-6);
    EXPECT_EQ(ph[kP], c.p);
    EXPECT_EQ(ph[kH], tp[kH]);  // the specified enthalpy stays as given
    EXPECT_NEAR(ph[kVf], tp[kVf], 1e-7);
    EXPECT_NEAR(ph[kRho], tp[kRho], 1e-6 * tp[kRho]);

    // TH: between the dew and bubble pressures P follows from H; in a single
    // phase it does not, and an estimate within the phase's range is kept.
    std::vector<double> th = tp;
    s.kode = 4;
    s.s1 = c.t;
    s.s3 = c.phase == '2' ? 2.0 * c.p : c.phase == 'V' ? 0.9 * c.p : 1.1 * c.p;
    EXPECT_EQ(flash(th, s), 0);
    EXPECT_EQ(th[kT], c.t);
    EXPECT_NEAR(th[kP], c.phase == '2' ? c.p : s.s3, 1e-7 * c.p);
    EXPECT_NEAR(th[kVf], tp[kVf], 1e-7);
  }
}

// A pure component boils at one temperature (at one pressure): the
// enthalpy then sets the vapour fraction by the lever rule.
TEST_F(HostFlash, PureComponentBetweenItsPhasesFollowsTheLeverRule) {
  const double latent = 40.65e6 / 18.0153;  // J/kg
  const double tb = u3host::bubble_point(kWater, kAtm);
  const double hl = (water.h_ig(tb) - 40.65e6) / 18.0153;
  const u3host::FlashResult ph = u3host::flash_ph(kWater, kAtm, hl + 0.25 * latent, 300.0);
  EXPECT_EQ(ph.status, 0);
  EXPECT_NEAR(ph.t, tb, 1e-6);
  EXPECT_NEAR(ph.vfrac, 0.25, 1e-9);

  const double t = 350.0;
  const u3host::FlashResult th =
      u3host::flash_th(kWater, t, (water.h_ig(t) - 40.65e6) / 18.0153 + 0.75 * latent, kAtm);
  EXPECT_EQ(th.status, 0);
  EXPECT_NEAR(th.p, water.psat(t), 1e-6 * th.p);
  EXPECT_NEAR(th.vfrac, 0.75, 1e-9);

  // A vapour's enthalpy at T leaves P open: the estimate if it is below the
  // dew pressure, else the dew pressure.
  const double hv = water.h_ig(t) / 18.0153;
  EXPECT_NEAR(u3host::flash_th(kWater, t, hv, 1.0e4).p, 1.0e4, 1e-6);
  const u3host::FlashResult high = u3host::flash_th(kWater, t, hv, 1.0e6);
  EXPECT_NEAR(high.p, water.psat(t), 1e-6 * high.p);
  EXPECT_EQ(high.vfrac, 1.0);
}

// A feed without flow has no mean molecular weight: its mass enthalpy is
// read as its molar enthalpy, and written back per unit of the equimolar
// mixture's molecular weight, with that molecular weight.
TEST_F(HostFlash, FeedWithoutFlowTakesItsEnthalpyPerKmol) {
  const std::vector<double> none = {0.0, 0.0, 0.0}, equimolar = {1.0, 1.0, 1.0};
  const u3host::FlashResult ref = u3host::flash_tp(equimolar, 340.0, kAtm);
  const double h = ref.h_mass * ref.mw;
  for (std::int64_t kode : {1, 4}) {
    SCOPED_TRACE(kode);
    std::vector<double> v = vec(none, 300.0, kAtm);
    v[kH] = h;
    Spec s;
    s.kode = kode;
    s.s1 = kode == 1 ? kAtm : 340.0;
    s.s3 = kode == 1 ? 300.0 : kAtm;
    EXPECT_EQ(flash(v, s), 0);
    EXPECT_NEAR(v[kT], 340.0, 1e-6);
    EXPECT_DOUBLE_EQ(v[kMw], ref.mw);
    EXPECT_NEAR(v[kH] * v[kMw], h, 1e-9 * std::fabs(h));
    EXPECT_NEAR(v[kVf], ref.vfrac, 1e-9);
  }
  // With flow the mass enthalpy is the specified value and stays.
  std::vector<double> v = state(kHalf, 355.0, kAtm);
  const double hm = v[kH];
  Spec s;
  s.kode = 1;
  s.s1 = kAtm;
  EXPECT_EQ(flash(v, s), 0);
  EXPECT_EQ(v[kH], hm);
}

// ---- statuses ------------------------------------------------------------------------------------

TEST_F(HostFlash, StatusReportsNonConvergenceDoubtAndUnusableSpecifications) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char *what;
    std::vector<double> flows;
    double h;  // the stream's mass enthalpy, NaN: that of a TP flash at 355 K, 1 atm
    Spec spec;
    std::int64_t want;
  };
  auto spec = [](std::int64_t kode, double s1, double s2, double s3, std::int64_t maxit = 30,
                 double tol = 1e-4) {
    Spec s;
    s.kode = kode;
    s.s1 = s1;
    s.s2 = s2;
    s.s3 = s3;
    s.maxit = maxit;
    s.tol = tol;
    return s;
  };
  const Case cases[] = {
      {"PH converged", kHalf, nan, spec(1, kAtm, 0, 300.0), 0},
      {"PH with one iteration", kHalf, nan, spec(1, kAtm, 0, 300.0, 1, 1e-12), 1},
      {"TH with one iteration", kHalf, nan, spec(4, 355.0, 0, kAtm, 1, 1e-12), 1},
      {"below every Antoine set", kMethanol, nan, spec(2, 250.0, kAtm, 0), 2},
      {"enthalpy out of reach", kHalf, 1.0e9, spec(1, kAtm, 0, 300.0), 2},
      {"more than the vapour's enthalpy at T", kHalf, 1.0e7, spec(4, 355.0, 0, kAtm), 2},
      {"no pressure", kHalf, nan, spec(2, 355.0, 0.0, 0), 3},
      {"negative temperature", kHalf, nan, spec(4, -1.0, 0, kAtm), 3},
      {"missing enthalpy", kHalf, 1.0e35, spec(1, kAtm, 0, 300.0), 3},
      {"bad KODE", kHalf, nan, spec(3, 355.0, kAtm, 0), 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> v = state(c.flows, 355.0, kAtm);
    if (!std::isnan(c.h)) v[kH] = c.h;
    v[kT] = 111.0;
    const std::vector<double> before = v;
    const std::int64_t istat = flash(v, c.spec);
    EXPECT_EQ(istat, c.want);
    const std::int64_t iopt = 0;
    EXPECT_EQ(FLSH_FLSTAT(&iopt, &istat), c.want);
    EXPECT_EQ(v == before, c.want == 3);  // nothing is written for an unusable one
  }

  // Components without data: nothing can be flashed.
  u3host::set_components({"A", "B", "C"});
  std::vector<double> v = vec(kHalf, 355.0, kAtm);
  const std::vector<double> before = v;
  Spec s;
  s.s1 = 355.0;
  s.s2 = kAtm;
  EXPECT_EQ(flash(v, s), 3);
  EXPECT_EQ(v, before);
}

TEST_F(HostFlash, ForcedStatusIsReportedUntilLifted) {
  Spec s;
  s.s1 = 355.0;
  s.s2 = kAtm;
  for (int forced : {1, 2, 0}) {
    u3host::force_flash_status(forced);
    std::vector<double> v = vec(kHalf, 0.0, 0.0);
    EXPECT_EQ(flash(v, s), forced);
    EXPECT_EQ(v[kT], 355.0);  // the flash itself was done
    EXPECT_GT(v[kVf], 0.0);
  }
  u3host::force_flash_status(-1);
  s.s1 = -5.0;
  std::vector<double> v = vec(kHalf, 0.0, 0.0);
  EXPECT_EQ(flash(v, s), 3);
  u3host::force_flash_status(1);
  u3host::reset();
  u3host::set_problem_components({{"WATER", ""}, {"MEOH", "methanol"}, {"N2", "nitrogen"}});
  s.s1 = 355.0;
  EXPECT_EQ(flash(v, s), 0);
}

// ---- the call --------------------------------------------------------------------------------------

TEST_F(HostFlash, WorkAreasShorterThanAnnouncedAreCaughtByTheGuards) {
  struct Case {
    const char *what;
    std::int64_t rshort, ishort;
  };
  for (const Case &c : {Case{"as announced", 0, 0}, Case{"REAL area a word short", 1, 0},
                        Case{"INTEGER area a word short", 0, 1}}) {
    SCOPED_TRACE(c.what);
    u3host::reset();
    u3host::set_problem_components({{"WATER", ""}, {"MEOH", "methanol"}, {"N2", "nitrogen"}});
    for (std::int64_t kode : {1, 2, 4}) {
      std::vector<double> v = state(kHalf, 355.0, kAtm);
      Spec s;
      s.kode = kode;
      s.s1 = kode == 1 ? kAtm : 355.0;
      s.s2 = kAtm;
      s.s3 = kode == 1 ? 355.0 : kAtm;
      s.rshort = c.rshort;
      s.ishort = c.ishort;
      flash(v, s);
    }
    // The areas are released after each flash, which checks their guards.
    const bool intact = c.rshort == 0 && c.ishort == 0;
    EXPECT_EQ(u3host::guard_faults().size(), intact ? 0u : 3u);
    for (const std::string &f : u3host::guard_faults())
      EXPECT_NE(f.find(c.rshort ? "REAL scratch" : "INTEGER scratch"), std::string::npos) << f;
  }
  u3host::reset();  // the faults were expected
}

TEST_F(HostFlash, EachCallIsRecordedWithItsArguments) {
  EXPECT_EQ(u3host::flash_calls(), 0);
  std::vector<double> v = vec(kHalf, 0.0, 0.0);
  std::int64_t lr = 0, li = 0, l3 = 0, l4 = 0, l5 = 0;
  DMS_STRETN(&lr, &li, &l3, &l4, &l5);
  std::vector<double> rw(static_cast<std::size_t>(lr));
  std::vector<std::int64_t> iw(static_cast<std::size_t>(li));
  const std::int64_t nsubst = 1, subpos = 1, subtype = 1, flopt = 17, kode = 2, nphase = 2,
                     kph = 0, maxit = 30, kdiag = 5, kdiag2 = 6, iopt1 = 0, iopt2 = 1;
  const double tol = 1e-4, s1 = 360.0, s2 = 2.0e5, s3 = 1.0e35;
  std::int64_t istat = 0;
  FLSH_FLASH(v.data(), &nsubst, &subpos, &subtype, &flopt, &kode, &nphase, &kph, &maxit, &tol,
             &s1, &s2, &s3, &kdiag, &kdiag2, &iopt1, &iopt2, rw.data(), iw.data(), &istat);
  EXPECT_EQ(u3host::flash_calls(), 1);
  const u3host::FlashCall &c = u3host::last_flash();
  EXPECT_EQ(c.kode, 2);
  EXPECT_EQ(c.nphase, 2);
  EXPECT_EQ(c.kph, 0);
  EXPECT_EQ(c.maxit, 30);
  EXPECT_EQ(c.flopt, 17);
  EXPECT_EQ(c.tol, 1e-4);
  EXPECT_EQ(c.spec[0], 360.0);
  EXPECT_EQ(c.spec[1], 2.0e5);
  EXPECT_EQ(c.spec[2], 1.0e35);
  EXPECT_EQ(c.kdiag, 5);
  EXPECT_EQ(c.kdiag2, 6);
  EXPECT_EQ(c.iopt1, 0);
  EXPECT_EQ(c.iopt2, 1);
  EXPECT_EQ(c.istat, istat);
  EXPECT_EQ(c.svec, v.data());
  // Every call is kept, in order.
  const std::int64_t kode4 = 4;
  FLSH_FLASH(v.data(), &nsubst, &subpos, &subtype, &flopt, &kode4, &nphase, &kph, &maxit, &tol,
             &s1, &s2, &s3, &kdiag, &kdiag2, &iopt1, &iopt2, rw.data(), iw.data(), &istat);
  ASSERT_EQ(u3host::flash_log().size(), 2u);
  EXPECT_EQ(u3host::flash_log()[0].kode, 2);
  EXPECT_EQ(u3host::flash_log()[1].kode, 4);
  EXPECT_EQ(u3host::flash_log()[1].svec, v.data());
  u3host::reset();
  EXPECT_EQ(u3host::flash_calls(), 0);
  EXPECT_TRUE(u3host::flash_log().empty());
}

TEST_F(HostFlash, SubstreamPositionAndSinglePhaseOptions) {
  // The substream starts at word SUBPOS(1); the words before it are not
  // touched.
  std::vector<double> v = vec(kWater, 0.0, 0.0);
  v.insert(v.begin(), {-1.0, -2.0});
  Spec s;
  s.subpos = 3;
  s.s1 = 380.0;
  s.s2 = kAtm;
  EXPECT_EQ(flash(v, s), 0);
  EXPECT_EQ(v[0], -1.0);
  EXPECT_EQ(v[1], -2.0);
  EXPECT_EQ(v[2 + kT], 380.0);
  EXPECT_EQ(v[2 + kVf], 1.0);
  EXPECT_EQ(v[2 + kMw], 18.0153);

  // NPHASE 1: the one phase KPH, whatever the equilibrium would be.
  struct Case {
    std::int64_t kph;
    double t, vfrac;
  };
  for (const Case &c : {Case{1, 300.0, 1.0}, Case{2, 400.0, 0.0}}) {
    std::vector<double> w = vec(kWater, 0.0, 0.0);
    Spec one;
    one.nphase = 1;
    one.kph = c.kph;
    one.s1 = c.t;
    one.s2 = kAtm;
    EXPECT_EQ(flash(w, one), 0);
    EXPECT_EQ(w[kVf], c.vfrac) << c.kph;
  }
}

}  // namespace
