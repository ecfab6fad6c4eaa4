// Tests of components whose data the caller gives: the stand-in works on
// them as on bundled data, refuses data it cannot work on before anything
// changes, keeps its own copy, and lets no given data stand for a bundled
// component's.
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "u3frame.hpp"
#include "u3host_problem.hpp"

namespace {

using u3::B;

constexpr double kAtm = 101325.0;

// A made-up substance whose vapour pressure is 1 bar at 250 K exactly
// (log10(P/bar) = 4 - 1000/T), with a constant heat capacity.
u3host::ComponentData made_up() {
  u3host::ComponentData d;
  d.mw = 50.0;
  d.tb = 250.0;
  d.dhvap = 2.0e7;
  d.rho_liq = 700.0;
  d.antoine = {{4.0, 1000.0, 0.0, 200.0, 300.0}};
  d.cp[0] = 40.0;
  return d;
}

// A copy of bundled data, not carrying its name.
u3host::ComponentData copy_of(const char *name) {
  u3host::ComponentData d = u3host::component_data(name);
  d.name.clear();
  return d;
}

class HostComponentData : public u3test::EngineTest {};

void expect_same(const u3host::FlashResult &a, const u3host::FlashResult &b) {
  EXPECT_EQ(a.t, b.t);
  EXPECT_EQ(a.p, b.p);
  EXPECT_EQ(a.vfrac, b.vfrac);
  EXPECT_EQ(a.h_mass, b.h_mass);
  EXPECT_EQ(a.rho, b.rho);
  EXPECT_EQ(a.mw, b.mw);
  EXPECT_EQ(a.status, b.status);
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
}

// Water and propane (no liquid density: the flash's default) given with
// the bundled values give the bundled flashes bit for bit, in the liquid,
// in two phases and in the vapour.
TEST_F(HostComponentData, GivenCopiesOfBundledDataFlashAsTheBundledOnes) {
  const std::vector<double> flows = {0.6, 0.4};
  struct Point { double t, p; };
  const Point points[] = {{250.0, kAtm}, {300.0, 10 * kAtm}, {330.0, kAtm}, {360.0, kAtm}, {400.0, kAtm}};
  std::vector<u3host::FlashResult> bundled;
  double bubble = 0, dew = 0;
  u3host::set_problem_components({{"WATER", "water"}, {"C3H8", "propane"}});
  for (const Point &pt : points) bundled.push_back(u3host::flash_tp(flows, pt.t, pt.p));
  const auto ph = u3host::flash_ph(flows, kAtm, bundled[3].h_mass, 300.0);
  bubble = u3host::bubble_point(flows, 10 * kAtm);
  dew = u3host::dew_point(flows, 10 * kAtm);

  {
    // The specs go out of scope: the problem keeps its own copy.
    std::vector<u3host::ComponentSpec> given = {{"WATER", "", copy_of("water")}, {"C3H8", "", copy_of("propane")}};
    u3host::set_problem_components(given);
  }
  for (std::size_t k = 0; k < std::size(points); ++k) {
    SCOPED_TRACE(points[k].t);
    expect_same(u3host::flash_tp(flows, points[k].t, points[k].p), bundled[k]);
  }
  expect_same(u3host::flash_ph(flows, kAtm, bundled[3].h_mass, 300.0), ph);
  EXPECT_EQ(u3host::bubble_point(flows, 10 * kAtm), bubble);
  EXPECT_EQ(u3host::dew_point(flows, 10 * kAtm), dew);
  EXPECT_EQ(B(DMS_IPOFF1[305] + 1), 18.0153);
  EXPECT_EQ(B(DMS_IPOFF1[305] + 2), 44.0956);
}

// The thermodynamics follow the data given, not a name: the made-up
// component boils at 250 K under 1 bar, beside bundled water, whose data
// are untouched by a given component of the same ID in lower case.
TEST_F(HostComponentData, GivenDataAreTheOnesTheFlashUses) {
  u3host::set_problem_components({{"WATER", "", made_up()}});
  EXPECT_NEAR(u3host::bubble_point({1.0}, 1.0e5), 250.0, 1e-6);
  const auto vapour = u3host::flash_tp({1.0}, 298.15, 1.0e5);
  EXPECT_EQ(vapour.vfrac, 1.0);
  EXPECT_EQ(vapour.h_mass, 0.0);  // ideal gas at the reference
  EXPECT_NEAR(u3host::flash_tp({1.0}, 398.15, 1.0e5).h_mass * 50.0, 40.0e3 * 100, 1e-6);
  EXPECT_EQ(B(DMS_IPOFF1[305] + 1), 50.0);
  EXPECT_EQ(u3host::component_data("water").mw, 18.0153);

  // Beside a bundled component: a two-component problem.
  u3host::set_problem_components({{"X", "", made_up()}, {"WATER", ""}});
  EXPECT_EQ(B(DMS_IPOFF1[305] + 1), 50.0);
  EXPECT_EQ(B(DMS_IPOFF1[305] + 2), 18.0153);
  const auto two = u3host::flash_tp({0.5, 0.5}, 300.0, kAtm);
  EXPECT_NEAR(two.mw, 0.5 * 50.0 + 0.5 * 18.0153, 1e-12);
  EXPECT_GT(two.vfrac, 0.0);
  EXPECT_LT(two.vfrac, 1.0);
}

// Each fault of the data: the field it names and the problem left as it
// was.
struct Fault {
  const char *field;
  void (*edit)(u3host::ComponentData &);
};
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
const Fault kFaults[] = {
    {"mw", [](u3host::ComponentData &d) { d.mw = 0; }},
    {"mw", [](u3host::ComponentData &d) { d.mw = kNaN; }},
    {"tb", [](u3host::ComponentData &d) { d.tb = -1; }},
    {"dhvap", [](u3host::ComponentData &d) { d.dhvap = -1; }},
    {"dhvap", [](u3host::ComponentData &d) { d.dhvap = kInf; }},
    {"rho_liq", [](u3host::ComponentData &d) { d.rho_liq = -700; }},
    {"antoine", [](u3host::ComponentData &d) { d.antoine.clear(); }},
    {"antoine[2].a", [](u3host::ComponentData &d) { d.antoine.push_back({kNaN, 1000, 0, 300, 400}); }},
    {"antoine[1].b", [](u3host::ComponentData &d) { d.antoine[0].b = kInf; }},
    {"antoine[1].b", [](u3host::ComponentData &d) { d.antoine[0].b = 0; }},
    {"antoine[1].c", [](u3host::ComponentData &d) { d.antoine[0].c = kNaN; }},
    {"antoine[1].c", [](u3host::ComponentData &d) { d.antoine[0].c = -200; }},
    {"antoine[1].tmin", [](u3host::ComponentData &d) { d.antoine[0].tmin = 0; }},
    {"antoine[1].tmax", [](u3host::ComponentData &d) { d.antoine[0].tmax = 200; }},
    {"antoine[1].tmax", [](u3host::ComponentData &d) { d.antoine[0].tmax = kNaN; }},
    {"cp[1]", [](u3host::ComponentData &d) { d.cp[0] = 0; }},
    {"cp[4]", [](u3host::ComponentData &d) { d = copy_of("water"); d.cp[3] = kNaN; }},
    {"cp_tmin", [](u3host::ComponentData &d) { d = copy_of("water"); d.cp_tmin = 0; }},
    {"cp_tmax", [](u3host::ComponentData &d) { d = copy_of("water"); d.cp_tmax = d.cp_tmin; }},
};

TEST_F(HostComponentData, FaultsNameTheirFieldAndChangeNothing) {
  EXPECT_FALSE(u3host::component_data_fault(made_up()));
  for (const char *name : {"water", "nitrogen", "carbon dioxide", "propane"})
    EXPECT_FALSE(u3host::component_data_fault(u3host::component_data(name))) << name;

  u3host::set_problem_components({{"WATER", ""}, {"MEOH", "methanol"}});
  const std::int64_t table = DMS_PPCTBL[0], mw = DMS_IPOFF1[305];
  for (const Fault &f : kFaults) {
    SCOPED_TRACE(f.field);
    u3host::ComponentData d = made_up();
    f.edit(d);
    const auto fault = u3host::component_data_fault(d);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->field, f.field);
    try {
      u3host::set_problem_components({{"OK", "", made_up()}, {"BAD", "", d}});
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument &e) {
      EXPECT_EQ(std::string(e.what()), "u3host: component 'BAD': " + fault->field + ": " + fault->what);
    }
    EXPECT_EQ(DMS_NCOMP[0], 2);
    EXPECT_EQ(DMS_PPCTBL[0], table);
    EXPECT_EQ(DMS_IPOFF1[305], mw);
    EXPECT_EQ(B(mw + 2), 32.04);
  }
  // A constant heat capacity's other coefficients and range are not used.
  u3host::ComponentData d = made_up();
  d.cp[3] = kNaN;
  d.cp_tmin = -5;
  EXPECT_FALSE(u3host::component_data_fault(d));
}

TEST_F(HostComponentData, DataNameAndDataTogetherAreRefused) {
  EXPECT_THROW(u3host::set_problem_components({{"WATER", "water", copy_of("water")}}), std::invalid_argument);
  EXPECT_EQ(DMS_NCOMP[0], 0);
}

}  // namespace
