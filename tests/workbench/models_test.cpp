// models_test.cpp: the bundled models and the fixture models through u3run.
// Every bundled case solves and its outlet satisfies the balances that its
// model states, checked here from the stream table with the stand-in's own
// thermodynamics; `check` passes every bundled model and fails the fixture
// models, naming the faulty entries and blocks; the Fortran mixer gives the
// C++ mixer's run, and the same names, pattern, residuals and Jacobian; a
// model's failures are reported with its reason, and a case that its set-up
// refuses is refused with exit status 2, writing nothing.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <utility>
#include <stdexcept>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "block.hpp"
#include "case_file.hpp"
#include "engine.hpp"
#include "guarded_array.hpp"
#include "u3host_problem.hpp"
#include "u3run_model.h"
#include "u3run_support.hpp"
#include "u3util.h"

namespace {

using namespace u3runtest;

// A bundled case and what its solved outlet must satisfy.
struct Bundled {
  const char *file;
  std::vector<u3host::ComponentSpec> components;  // the case's, in its order
  double p_out;                                   // the outlet pressure: the lowest inlet's less dp
  // A reaction A <=> B with ln K = a + b/T and heat -R b per kmol of B formed.
  const char *reactant = nullptr, *product = nullptr;
  double a = 0, b = 0;
  bool overall_balance = true;  // false: the case run with options.overall_balance false
  double split = -1;            // >= 0: the first of the outlets takes this fraction of every inlet flow
};
const Bundled kBundled[] = {
    {"default.toml", {{"WATER", "water"}, {"METHANOL", "methanol"}, {"ETHANOL", "ethanol"}, {"BENZENE", "benzene"}},
     101325.0},
    {"heater.toml", {{"BENZENE", "benzene"}, {"TOLUENE", "toluene"}}, 200000.0 - 15000.0},
    {"equilibrium.toml", {{"BENZENE", "benzene"}, {"TOLUENE", "toluene"}, {"NITROGEN", "nitrogen"}},
     150000.0 - 10000.0, "BENZENE", "TOLUENE", -3.0, 1800.0},
    {"fmixer.toml",
     {{"NITROGEN", "nitrogen"}, {"OXYGEN", "oxygen"}, {"METHANE", "methane"}, {"CO2", "carbon dioxide"}},
     110000.0 - 2000.0},
    {.file = "splitter.toml",
     .components = {{"WATER", "water"}, {"METHANOL", "methanol"}},
     .p_out = 150000.0,
     .split = 0.25},
    {"drum.toml", {{"BENZENE", "benzene"}, {"TOLUENE", "toluene"}}, 200000.0 - 50000.0},
    // Without the overall balance the drum states the liquid's total flow too.
    {.file = "drum.toml",
     .components = {{"BENZENE", "benzene"}, {"TOLUENE", "toluene"}},
     .p_out = 200000.0 - 50000.0,
     .overall_balance = false},
    // Without the overall balance the mixers state the outlet's total flow.
    {.file = "default.toml",
     .components = {{"WATER", "water"}, {"METHANOL", "methanol"}, {"ETHANOL", "ethanol"}, {"BENZENE", "benzene"}},
     .p_out = 101325.0,
     .overall_balance = false},
    {.file = "fmixer.toml",
     .components = {{"NITROGEN", "nitrogen"}, {"OXYGEN", "oxygen"}, {"METHANE", "methane"}, {"CO2", "carbon dioxide"}},
     .p_out = 110000.0 - 2000.0,
     .overall_balance = false},
    // And so does the reactor.
    {.file = "equilibrium.toml",
     .components = {{"BENZENE", "benzene"}, {"TOLUENE", "toluene"}, {"NITROGEN", "nitrogen"}},
     .p_out = 150000.0 - 10000.0,
     .reactant = "BENZENE",
     .product = "TOLUENE",
     .a = -3.0,
     .b = 1800.0,
     .overall_balance = false},
    // The mixer whose derivatives come from the AD header, with and without the overall balance.
    {"admixer.toml", {{"WATER", "water"}, {"METHANOL", "methanol"}, {"ETHANOL", "ethanol"}, {"BENZENE", "benzene"}},
     101325.0},
    {.file = "admixer.toml",
     .components = {{"WATER", "water"}, {"METHANOL", "methanol"}, {"ETHANOL", "ethanol"}, {"BENZENE", "benzene"}},
     .p_out = 101325.0,
     .overall_balance = false},
    // The flash drum whose derivatives come from the AD header, with and without the overall balance.
    {"addrum.toml", {{"BENZENE", "benzene"}, {"TOLUENE", "toluene"}}, 200000.0 - 50000.0},
    {.file = "addrum.toml",
     .components = {{"BENZENE", "benzene"}, {"TOLUENE", "toluene"}},
     .p_out = 200000.0 - 50000.0,
     .overall_balance = false},
};

// A bundled case's text, with the overall balance left out when OVERALL is false.
std::string case_text(const char *file, bool overall) {
  std::string text = bundled_case(file);
  if (!overall) {
    const auto at = text.find("[options]\n");
    EXPECT_NE(at, std::string::npos) << file;
    if (at != std::string::npos) text.insert(at + 10, "overall_balance = false\n");
  }
  return text;
}
std::string trace(const char *file, bool overall) {
  return std::string(file) + (overall ? "" : ", without the overall balance");
}

double molar_h(const u3host::FlashResult &f) { return f.h_mass * f.mw; }

// The balances of a block: every component's moles (less what the
// reaction turns into B), the energy with the heat of reaction, the
// outlets' pressure, each outlet's temperature and vapour fraction as the
// stand-in's flash gives them for its pressure and enthalpy, and a split's
// fraction in the first outlet.
void expect_balances(const Bundled &c, const StreamTable &t) {
  const std::size_t nc = c.components.size();
  std::vector<std::size_t> ins, outs;
  for (std::size_t s = 0; s < t.ids.size(); ++s) (t.sides[s] == "out" ? outs : ins).push_back(s);
  ASSERT_FALSE(outs.empty());
  ASSERT_EQ(t.components.size(), nc);
  u3host::reset();
  u3host::set_problem_components(c.components);
  auto flows = [&](std::size_t s) {
    std::vector<double> f;
    for (const auto &id : t.components) f.push_back(t.rows.at(id)[s]);
    return f;
  };
  auto column = [&](const char *label, std::size_t s) { return t.rows.at(label)[s]; };
  auto sum = [&](const std::vector<std::size_t> &streams, auto of) {
    double v = 0;
    for (std::size_t s : streams) v += of(s);
    return v;
  };
  const auto &ids = t.components;
  auto index = [&](const char *id) { return static_cast<std::size_t>(std::find(ids.begin(), ids.end(), id) - ids.begin()); };
  double extent = 0;
  if (c.reactant) {
    ASSERT_EQ(outs.size(), 1u);
    extent = flows(outs[0])[index(c.product)] - sum(ins, [&](std::size_t s) { return flows(s)[index(c.product)]; });
    EXPECT_GT(extent, 0.0);
  }
  // Moles: component by component, and in total.
  for (std::size_t k = 0; k < nc; ++k) {
    double in = sum(ins, [&](std::size_t s) { return flows(s)[k]; });
    const double out = sum(outs, [&](std::size_t s) { return flows(s)[k]; });
    if (c.reactant && ids[k] == c.reactant) in -= extent;
    if (c.reactant && ids[k] == c.product) in += extent;
    if (in == 0) {
      EXPECT_EQ(out, 0.0) << ids[k];
    } else {
      EXPECT_LT(rel(out, in), 1e-9) << ids[k];
    }
    if (c.split >= 0) {
      EXPECT_LT(rel(flows(outs[0])[k], c.split * in), 1e-9) << ids[k];
    }
  }
  double hin = 0;
  for (std::size_t s : ins) {
    // The inlet's enthalpy from its temperature and pressure, not from the run.
    const double h = molar_h(u3host::flash_tp(flows(s), column("temperature", s), column("pressure", s)));
    EXPECT_LT(rel(column("enthalpy", s), h), 1e-9) << t.ids[s];
    hin += column("total flow", s) * h;
  }
  const auto total = [&](std::size_t s) { return column("total flow", s); };
  EXPECT_LT(rel(sum(outs, total), sum(ins, total)), 1e-9);
  for (const auto &[id, q] : t.info) hin += q;
  if (c.reactant) hin -= extent * (-8314.462618 * c.b);
  EXPECT_LT(rel(sum(outs, [&](std::size_t s) { return total(s) * column("enthalpy", s); }), hin), 1e-9);
  for (std::size_t out : outs) {
    SCOPED_TRACE(t.ids[out]);
    EXPECT_EQ(column("pressure", out), c.p_out);
    // The outlet's state: the flash of its pressure and enthalpy.
    const std::vector<double> fout = flows(out);
    const double mw = u3host::flash_tp(fout, 300.0, c.p_out).mw;
    const auto ph = u3host::flash_ph(fout, c.p_out, column("enthalpy", out) / mw, 350.0);
    EXPECT_NEAR(column("temperature", out), ph.t, 1e-3);
    EXPECT_NEAR(column("vapour fraction", out), ph.vfrac, 1e-5);
    if (c.reactant) {
      const double k = std::exp(c.a + c.b / column("temperature", out));
      EXPECT_LT(rel(fout[index(c.product)] / fout[index(c.reactant)], k), 1e-5);
    }
  }
  u3host::reset();
}

TEST_F(U3run, EveryBundledCaseSolvesAndItsOutletSatisfiesItsBalances) {
  for (const auto &c : kBundled) {
    SCOPED_TRACE(trace(c.file, c.overall_balance));
    const Result r = run(write("case.toml", case_text(c.file, c.overall_balance)).string());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("Converged in"), std::string::npos);
    expect_balances(c, stream_table(r.out));
  }
}

TEST_F(U3run, CheckPassesEveryBundledModel) {
  for (const auto &c : kBundled) {
    SCOPED_TRACE(trace(c.file, c.overall_balance));
    const fs::path report = dir_ / "report.txt";
    fs::remove(report);
    const Result r =
        run("check --report " + report.string() + " " + write("case.toml", case_text(c.file, c.overall_balance)).string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.find("Streams"), std::string::npos);
    EXPECT_TRUE(fs::exists(report));
  }
}

// The heater flashes its outlet in the phases the case asks for; the
// reactor's and the heater's parameters are checked.
TEST_F(U3run, HeaterOutletInOnePhaseStillBalances) {
  std::string text = bundled_case("heater.toml");
  text.replace(text.find("phase = \"both\""), 14, "phase = \"vapour\"");
  const Result r = run(write("vapour.toml", text).string());
  ASSERT_EQ(r.status, 0) << r.err;
  const StreamTable t = stream_table(r.out);
  EXPECT_EQ(t.rows.at("vapour fraction")[1], 1.0);
  EXPECT_EQ(t.rows.at("pressure")[1], 185000.0);
  // The same enthalpy as in two phases: the flash does not change it.
  const Result both = run((fs::path(U3RUN_CASES) / "heater.toml").string());
  EXPECT_EQ(t.rows.at("enthalpy")[1], stream_table(both.out).rows.at("enthalpy")[1]);
  EXPECT_GT(t.rows.at("temperature")[1], 0.0);
}

// Without the overall balance the heater states the outlet's total flow as
// the sum of its component flows, and solves to the same outlet.
TEST_F(U3run, HeaterWithoutTheOverallBalanceSolvesToTheSameOutlet) {
  std::string text = bundled_case("heater.toml");
  text.replace(text.find("print = 9"), 9, "print = 9\noverall_balance = false");
  const fs::path report = dir_ / "report.txt";
  const Result r = run("--report " + report.string() + " " + write("nolov.toml", text).string());
  ASSERT_EQ(r.status, 0) << r.err;
  const Result with = run((fs::path(U3RUN_CASES) / "heater.toml").string());
  for (const char *row : {"total flow", "BENZENE", "TOLUENE", "enthalpy", "pressure"})
    EXPECT_LT(rel(stream_table(r.out).rows.at(row)[1], stream_table(with.out).rows.at(row)[1]), 1e-12) << row;
  const std::string rep = slurp(report);
  EXPECT_NE(rep.find("BLKEQN_TOTAL_FLOW"), std::string::npos);
  EXPECT_EQ(rep.find("STREQN_OVERBAL"), std::string::npos);
  EXPECT_NE(rep.find("Jacobian comparison shows       0 differences"), std::string::npos);
}

// Parameters refused when they are passed, and parameters and blocks that
// only set-up can judge: each the case refused with the model's reason (after
// "u3run: case.toml"; LINE stands for the line of the block's params field in
// the case as run), exit status 2, nothing written.
struct ModelParamCase {
  const char *name, *file, *find, *replace;
  const char *message;
};
const ModelParamCase kModelParams[] = {
    {"heater phase unknown", "heater.toml", "phase = \"both\"", "phase = \"plasma\"",
     ":LINE: block.params.phase: the model refuses this value: phase must be one of the texts \"both\", \"vapour\" or "
     "\"liquid\""},
    {"heater negative dp", "heater.toml", "dp = 15000.0", "dp = -1.0",
     ":LINE: block.params.dp: the model refuses this value: dp must be one number >= 0 (Pa)"},
    {"heater unknown parameter", "heater.toml", "dp = 15000.0", "dt = 5.0",
     ":LINE: block.params.dt: the model has no such parameter: it takes dp and phase"},
    {"reactor a as a text", "equilibrium.toml", "a = -3.0", "a = \"minus three\"",
     ":LINE: block.params.a: the model refuses this value: a must be one finite number"},
    {"reactor product too long", "equilibrium.toml", "product = \"TOLUENE\"", "product = \"TOLUENE-2\"",
     ":LINE: block.params.product: the model refuses this value: product must be one component ID of 1 to 8 characters"},
    {"reactor unknown parameter", "equilibrium.toml", "dp = 10000.0", "dt = 5.0",
     ":LINE: block.params.dt: the model has no such parameter: it takes a, b, reactant, product and dp"},
    {"mixer negative dp", "default.toml", "[options]", "params = { dp = -5.0 }\n[options]",
     ":LINE: block.params.dp: the model refuses this value: dp must be one number >= 0 (Pa)"},
    {"Fortran mixer negative dp", "fmixer.toml", "dp = 2000.0", "dp = -5.0",
     ":LINE: block.params.dp: the model refuses this value: dp must be one number >= 0 (Pa)"},
    {"Fortran mixer unknown parameter", "fmixer.toml", "dp = 2000.0", "dt = 5.0",
     ":LINE: block.params.dt: the model has no such parameter: it takes dp"},
    // Judged by set-up.
    {"reactor without b", "equilibrium.toml", "b = 1800.0, ", "",
     ": the case does not fit the model equilibrium: the parameter b is not given (the model needs a, b, reactant and "
     "product)"},
    {"reactor A and B the same", "equilibrium.toml", "product = \"TOLUENE\"", "product = \"BENZENE\"",
     ": the case does not fit the model equilibrium: reactant and product are both 'BENZENE'; the reaction needs two "
     "components"},
    {"reactor product outside the block", "equilibrium.toml", "product = \"TOLUENE\"", "product = \"XYLENE\"",
     ": the case does not fit the model equilibrium: product 'XYLENE' is not one of the block's components (BENZENE, "
     "TOLUENE, NITROGEN)"},
    {"reactor with two outlets", "equilibrium.toml", "[block]", "[[outlets]]\nid = \"VENT\"\n[block]",
     ": the case does not fit the model equilibrium: the block has 2 material outlets; this model takes one"},
    {"heater with two inlets", "heater.toml", "[[info]]",
     "[[inlets]]\nid = \"FEED2\"\nt = 300.0\np = 200000.0\nflows = { BENZENE = 0.1 }\n[[info]]",
     ": the case does not fit the model heater: the block has 2 material inlets; this model takes one"},
    {"heater with heat out", "heater.toml", "[[outlets]]",
     "[[info]]\nid = \"LOSS\"\nkind = \"heat\"\nside = \"out\"\nvalue = 1.0\n[[outlets]]",
     ": the case does not fit the model heater: the block has 1 outlet heat or work stream; this model takes none"},
    {"mixer in another stream form", "default.toml", "[options]", "[options]\nform = 1",
     ": the case does not fit the model mixer: the case's stream form is 1 (options.form); this model works in the "
     "component-flow form, 0, only"},
    {"Fortran mixer with two outlets", "fmixer.toml", "[block]", "[[outlets]]\nid = \"VENT\"\n[block]",
     ": the case does not fit the model fmixer: the block has 2 material outlets; this model takes one"},
    {"Fortran mixer in another stream form", "fmixer.toml", "[options]", "[options]\nform = 2",
     ": the case does not fit the model fmixer: the case's stream form is 2 (options.form); this model works in the "
     "component-flow form, 0, only"},
    {"drum negative dp", "drum.toml", "dp = 50000.0", "dp = -1.0",
     ":LINE: block.params.dp: the model refuses this value: dp must be one number >= 0 (Pa)"},
    {"drum unknown parameter", "drum.toml", "dp = 50000.0", "t = 380.0",
     ":LINE: block.params.t: the model has no such parameter: it takes dp"},
    {"drum with one outlet", "drum.toml",
     "[[outlets]]\nid = \"LIQ\"\nt = 380.0\np = 150000.0\nflows = { BENZENE = 0.2, TOLUENE = 0.4 }\n", "",
     ": the case does not fit the model drum: the block has 1 material outlet; a drum takes two, the vapour and then "
     "the liquid"},
    {"splitter split above 1", "splitter.toml", "split = 0.25", "split = 1.5",
     ":LINE: block.params.split: the model refuses this value: split must be one number from 0 to 1 (the first "
     "outlet's fraction)"},
    {"splitter unknown parameter", "splitter.toml", "split = 0.25", "ratio = 0.25",
     ":LINE: block.params.ratio: the model has no such parameter: it takes split"},
    {"splitter with one outlet", "splitter.toml",
     "[[outlets]]\nid = \"MAIN\"\nt = 320.0\np = 150000.0\nflows = { WATER = 0.3, METHANOL = 0.2 }\n", "",
     ": the case does not fit the model splitter: this model takes one material inlet, two material outlets and no "
     "heat or work stream; the block has 1, 1 and 0"},
    {"splitter in another stream form", "splitter.toml", "[options]", "[options]\nform = 1",
     ": the case does not fit the model splitter: this model works in the component-flow form, 0, on 64 components "
     "at most"},
};

// MESSAGE with its ":LINE:" replaced by the number of the line of TEXT
// on which the field params begins, as u3run counts lines: found in the case
// at the time of the test, so that a change to a bundled case above it
// leaves the test as it is.
std::string at_params_line(std::string message, const std::string &text) {
  const auto mark = message.find(":LINE:");
  if (mark == std::string::npos) return message;
  std::istringstream in(text);
  std::size_t n = 0, found = 0;
  for (std::string line; found == 0 && std::getline(in, line);) {
    ++n;
    const auto first = line.find_first_not_of(" \t");
    const auto next = first == std::string::npos ? first : line.find_first_not_of(" \t", first + 6);
    if (next != std::string::npos && line.compare(first, 6, "params") == 0 && line[next] == '=')
      found = n;
  }
  EXPECT_NE(found, 0u) << "no params field in the case";
  return message.replace(mark + 1, 4, std::to_string(found));
}

// Exit status 2, MESSAGE after "u3run: FILE" as the whole of standard
// error, no stream table, and nothing in the test's directory but FILE.
void expect_refused(const Result &r, const fs::path &file, const std::string &message, const fs::path &dir) {
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "u3run: " + file.string() + message + "\n");
  EXPECT_EQ(r.out.find("Streams"), std::string::npos);
  for (const auto &e : fs::directory_iterator(dir)) EXPECT_EQ(e.path(), file) << "left behind";
}

TEST_F(U3run, ModelParametersAndBlocksThatTheModelsRefuse) {
  for (const auto &p : kModelParams) {
    SCOPED_TRACE(p.name);
    std::string text = bundled_case(p.file);
    const auto at = text.find(p.find);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::strlen(p.find), p.replace);
    const fs::path file = write("case.toml", text);
    for (const char *command : {"", "check "}) {
      SCOPED_TRACE(command);
      const std::string outputs = " --report " + (dir_ / "r.txt").string() + " --json " + (dir_ / "s.json").string() +
                                  " --svg " + (dir_ / "spy.svg").string() + " ";
      expect_refused(run(command + outputs + file.string()), file, at_params_line(p.message, text), dir_);
    }
  }
}

// The reactor with and without the overall balance: the overall balance or
// the outlet's total flow among its equations (as the spy plot names them),
// never both, and the same outlet.
TEST_F(U3run, ReactorHonoursTheOverallBalanceOption) {
  std::string with, without;
  for (const bool overall : {true, false}) {
    SCOPED_TRACE(trace("equilibrium.toml", overall));
    const fs::path file = write("case.toml", case_text("equilibrium.toml", overall)), svg = dir_ / "spy.svg";
    const Result checked = run("check --svg " + svg.string() + " " + file.string());
    ASSERT_EQ(checked.status, 0) << checked.err;
    EXPECT_NE(checked.out.find("Structure sound: 7 equations in 7 free variables"), std::string::npos) << checked.out;
    const std::string plot = slurp(svg);
    EXPECT_EQ(plot.find("REACT-1.STREQN_OVERBAL") != std::string::npos, overall);
    EXPECT_EQ(plot.find("REACT-1.BLKEQN_TOTAL_FLOW") != std::string::npos, !overall);
    EXPECT_NE(plot.find("REACT-1.STREQN_COMPBAL_NITROGEN"), std::string::npos);
    const Result solved = run(file.string());
    ASSERT_EQ(solved.status, 0) << solved.err;
    (overall ? with : without) = solved.out;
  }
  const StreamTable a = stream_table(with), b = stream_table(without);
  for (const char *row : {"total flow", "BENZENE", "TOLUENE", "NITROGEN", "enthalpy", "temperature", "pressure"})
    EXPECT_LT(rel(b.rows.at(row)[1], a.rows.at(row)[1]), 1e-9) << row;
}

// ---- the Fortran mixer against the C++ one ---------------------------------------

std::string with_model(std::string text, const char *from, const char *to) {
  const std::string key = std::string("model = \"") + from + "\"";
  text.replace(text.find(key), key.size(), std::string("model = \"") + to + "\"");
  return text;
}

// The mixers' cases, each with and without the overall balance.
struct MixerCase {
  const char *file, *model;
  bool overall_balance;
};
const MixerCase kMixerCases[] = {
    {"default.toml", "mixer", true},
    {"fmixer.toml", "fmixer", true},
    {"default.toml", "mixer", false},
    {"fmixer.toml", "fmixer", false},
};

TEST_F(U3run, FortranMixerGivesTheRunOfTheCppMixer) {
  for (const auto &[file, model, overall] : kMixerCases) {
    SCOPED_TRACE(trace(file, overall));
    const std::string text = case_text(file, overall);
    Result r[2];
    std::string report[2];
    const char *models[2] = {"mixer", "fmixer"};
    for (int k = 0; k < 2; ++k) {
      const fs::path rep = dir_ / ("report" + std::to_string(k));
      r[k] = run("--report " + rep.string() + " " + write("case.toml", with_model(text, model, models[k])).string());
      ASSERT_EQ(r[k].status, 0) << r[k].err;
      report[k] = slurp(rep);
    }
    // The first line names the model; everything after it, the progress
    // lines and the stream table to the last digit, is the same.
    const auto body = [](const std::string &s) { return s.substr(s.find('\n')); };
    EXPECT_EQ(r[0].out.substr(0, r[0].out.find('\n')), "Block " + std::string(file[0] == 'd' ? "MIX-1" : "MIX-2") +
                                                           " (mixer): 4 components, stream form 0");
    EXPECT_EQ(body(r[1].out), body(r[0].out));
    EXPECT_NE(r[0].out.find("Streams"), std::string::npos);
    EXPECT_EQ(report[1], report[0]);
    EXPECT_NE(report[0].find("Jacobian comparison shows       0 differences"), std::string::npos);
    // One of the two equations on the outlet's total flow, never both.
    EXPECT_EQ(report[0].find("STREQN_OVERBAL") != std::string::npos, overall);
    EXPECT_EQ(report[0].find("BLKEQN_TOTAL_FLOW") != std::string::npos, !overall);
  }
}

// One model's library and everything it gives for one block.
struct Twin {
  std::int64_t nyown = 0, neq = 0, nzmax = 0, nz = 0;
  std::vector<std::int64_t> desc, enames, irow, icol;
  std::vector<double> x;                                // after its initial values
  std::vector<std::vector<double>> residuals, jacobians;  // at each point
};

template <class F>
F symbol(void *h, const char *name) {
  void *p = dlsym(h, name);
  EXPECT_NE(p, nullptr) << name;
  return reinterpret_cast<F>(p);
}

// The block of CASE set up as the workbench does it, up to the streams in x;
// then MODEL's set-up, names, initial values, pattern, and its residuals and
// Jacobian at the base point and at two points with the free variables moved.
Twin drive(const std::string &model, const u3run::Case &c) {
  Twin t;
  u3run::Plant p = u3run::state_case(c);
  U3_MSIDX_MB_CREATE(p.cgid.data());
  U3_SET_EOFORM(&c.options.form);
  std::vector<std::int64_t> izsub(static_cast<std::size_t>(p.ncomp));
  std::int64_t nz = 0, ierr = 0;
  U3GIDX_BLK(&p.ncomp, &nz, izsub.data(), &ierr);
  izsub.resize(static_cast<std::size_t>(nz));
  u3run::set_service_components(izsub);  // for the drums' property services
  u3run_block blk{};
  blk.nmin = static_cast<std::int64_t>(p.min.size());
  blk.nqin = static_cast<std::int64_t>(p.qin.size());
  blk.nmout = static_cast<std::int64_t>(p.mout.size());
  blk.nsubst = blk.subtype = 1;
  blk.ncomp = p.ncomp;
  blk.nzsub = nz;
  const auto bid = u3host::packed_text(c.block_id, 2);
  blk.blkid[0] = bid[0];
  blk.blkid[1] = bid[1];
  blk.kdiag = c.options.kdiag;
  blk.lovbal = c.options.overall_balance ? -1 : 0;
  blk.nqout = static_cast<std::int64_t>(p.qout.size());
  auto room = [](std::int64_t n) { return std::vector<std::int64_t>(static_cast<std::size_t>(16 * std::max<std::int64_t>(n, 1))); };
  std::vector<std::int64_t> dmin = room(blk.nmin), dqin = room(blk.nqin), dmout = room(blk.nmout), dqout = room(blk.nqout);
  U3SDESC2(&blk.nmin, &blk.nqin, &blk.nmout, &blk.nqout, &blk.nsubst, &blk.subtype, &blk.nzsub, izsub.data(),
           p.ids_min.data(), p.ids_qin.data(), p.ids_mout.data(), p.ids_qout.data(), blk.blkid, dmin.data(), dqin.data(),
           dmout.data(), dqout.data(), &ierr);
  EXPECT_EQ(ierr, 0);
  U3SNY(&blk.nmin, &blk.nqin, &blk.nmout, &blk.nqout, dmin.data(), dqin.data(), dmout.data(), dqout.data(), &blk.nys);
  const std::size_t ny = static_cast<std::size_t>(blk.nys);
  std::vector<double> lb(ny), ub(ny), sbnd(ny), scl(ny);
  std::vector<std::int64_t> vattr(ny), fixed(ny);
  t.x.assign(ny, 0.0);
  const double fscl = 1.0, hscl = 1.0e7, pscl = 1.0e5, unused = 0.0;
  const std::int64_t nofix = 0, subpos = 1;
  U3SPTX(&blk.nmin, &blk.nqin, &blk.nmout, &blk.nqout, dmin.data(), dqin.data(), dmout.data(), dqout.data(),
         p.svmin.data(), p.qvin.data(), p.svmout.data(), p.qvout.data(), &blk.nsubst, &subpos, &blk.subtype, &p.lsvec,
         &fscl, &hscl, &pscl, &unused, &nofix, t.x.data(), lb.data(), ub.data(), sbnd.data(), vattr.data(), scl.data());
  for (std::size_t j = 0; j < ny; ++j) fixed[j] = (U3VFXD(&vattr[j]) & 1) ? -1 : 0;

  void *h = dlopen(model.c_str(), RTLD_NOW | RTLD_LOCAL);
  EXPECT_NE(h, nullptr) << dlerror();
  if (h == nullptr) return t;
  const std::int64_t nword = 12;
  symbol<decltype(&u3run_model_setup)>(h, "u3run_model_setup")(&blk, izsub.data(), dmin.data(), dqin.data(), dmout.data(),
                                                               dqout.data(), &t.nyown, &t.neq, &t.nzmax, &ierr);
  EXPECT_EQ(ierr, 0);
  // The model's own variables after the streams'.
  const std::size_t nx = ny + static_cast<std::size_t>(std::max<std::int64_t>(t.nyown, 0));
  for (auto *a : {&lb, &ub, &sbnd, &scl, &t.x}) a->resize(nx, 0.0);
  fixed.resize(nx, 0);
  t.desc = dmout;
  t.enames.assign(static_cast<std::size_t>(nword * t.neq), u3host::kBlankWord);
  std::vector<std::int64_t> vnames(static_cast<std::size_t>(nword), u3host::kBlankWord);
  symbol<decltype(&u3run_model_names)>(h, "u3run_model_names")(&nword, vnames.data(), t.enames.data(), &ierr);
  EXPECT_EQ(ierr, 0);
  symbol<decltype(&u3run_model_init)>(h, "u3run_model_init")(t.x.data(), lb.data(), ub.data(), sbnd.data(), scl.data(),
                                                             fixed.data(), &ierr);
  EXPECT_EQ(ierr, 0);
  t.irow.assign(static_cast<std::size_t>(t.nzmax), 0);
  t.icol.assign(static_cast<std::size_t>(t.nzmax), 0);
  symbol<decltype(&u3run_model_pattern)>(h, "u3run_model_pattern")(&t.nz, t.irow.data(), t.icol.data(), &ierr);
  EXPECT_EQ(ierr, 0);
  for (int point = 0; point < 3; ++point) {
    std::vector<double> x(t.x), f(static_cast<std::size_t>(t.neq)), v(static_cast<std::size_t>(t.nz));
    for (std::size_t j = 0; j < nx; ++j)
      if (!(fixed[j] & 1)) x[j] *= 1.0 + 0.01 * point * (j % 2 ? 1 : -1);
    symbol<decltype(&u3run_model_residuals)>(h, "u3run_model_residuals")(x.data(), f.data(), &ierr);
    EXPECT_EQ(ierr, 0);
    symbol<decltype(&u3run_model_jacobian)>(h, "u3run_model_jacobian")(x.data(), &t.nz, v.data(), &ierr);
    EXPECT_EQ(ierr, 0);
    t.residuals.push_back(f);
    t.jacobians.push_back(v);
  }
  symbol<decltype(&u3run_model_end)>(h, "u3run_model_end")();
  dlclose(h);
  U3_MSIDX_MB_DESTROY();
  u3host::reset();
  return t;
}

TEST(MixerTwins, FortranAndCppMixersGiveTheSameEquationsEntryByEntry) {
  for (const auto &[file, model, overall] : kMixerCases) {
    SCOPED_TRACE(trace(file, overall));
    u3run::Case c = u3run::read_case((fs::path(U3RUN_CASES) / file).string());
    c.options.overall_balance = overall;
    const Twin cpp = drive(std::string(U3RUN_MODELS) + "/u3m_mixer.so", c);
    const Twin f90 = drive(std::string(U3RUN_MODELS) + "/u3m_fmixer.so", c);
    // The component balances, the energy balance, the outlet pressure, and
    // the overall balance (first) or the total flow (last).
    ASSERT_EQ(cpp.neq, static_cast<std::int64_t>(c.block_components.empty() ? c.components.size() : c.block_components.size()) + 3);
    EXPECT_EQ(f90.nyown, cpp.nyown);
    EXPECT_EQ(f90.neq, cpp.neq);
    EXPECT_EQ(f90.nzmax, cpp.nzmax);
    EXPECT_EQ(f90.nz, cpp.nz);
    EXPECT_EQ(f90.enames, cpp.enames);
    const auto name = [&](std::int64_t k) { return u3run::name_at(cpp.enames, k - 1); };
    EXPECT_EQ(name(1), c.block_id + (overall ? ".STREQN_OVERBAL" : ".STREQN_COMPBAL_" + c.components[0].id));
    EXPECT_EQ(name(cpp.neq - (overall ? 0 : 1)), c.block_id + ".BLKEQN_OUTLET_PRES");
    EXPECT_EQ(name(cpp.neq), c.block_id + (overall ? ".BLKEQN_OUTLET_PRES" : ".BLKEQN_TOTAL_FLOW"));
    EXPECT_EQ(f90.irow, cpp.irow);
    EXPECT_EQ(f90.icol, cpp.icol);
    EXPECT_EQ(f90.x, cpp.x);
    // Bit for bit, at every point; the points differ, so the residuals see x.
    EXPECT_EQ(f90.residuals, cpp.residuals);
    EXPECT_EQ(f90.jacobians, cpp.jacobians);
    EXPECT_NE(cpp.residuals[1], cpp.residuals[2]);
  }
}

// The models whose pattern and Jacobian come from the AD header against
// their hand-written twins: the same sizes, names and entries, the residuals
// within 1e-14 and each Jacobian value within TOL (relative) of the
// hand-written one's, at every point, with and without the overall balance
// (the AD pattern is row by row with columns ascending, so the entries are
// matched by their row and column).  The drum's derivatives pass through the
// property services' wrappers, whose chain rule rounds apart from drum.cpp's
// own products.
struct AdTwin {
  const char *file, *hand, *ad;
  double tol;
};
const AdTwin kAdTwins[] = {
    {"default.toml", "u3m_mixer.so", "u3m_admixer.so", 1e-14},
    {"drum.toml", "u3m_drum.so", "u3m_addrum.so", 1e-12},
};
TEST(MixerTwins, AdModelsGiveTheHandWrittenJacobian) {
  for (const AdTwin &tw : kAdTwins)
    for (bool overall : {true, false}) {
      SCOPED_TRACE(trace(tw.file, overall) + ": " + tw.ad);
      u3run::Case c = u3run::read_case((fs::path(U3RUN_CASES) / tw.file).string());
      c.options.overall_balance = overall;
      const Twin hand = drive(std::string(U3RUN_MODELS) + "/" + tw.hand, c);
      const Twin ad = drive(std::string(U3RUN_MODELS) + "/" + tw.ad, c);
      EXPECT_EQ(ad.nyown, hand.nyown);
      EXPECT_EQ(ad.neq, hand.neq);
      EXPECT_EQ(ad.nzmax, hand.nzmax);
      EXPECT_EQ(ad.enames, hand.enames);
      EXPECT_EQ(ad.x, hand.x);
      ASSERT_EQ(ad.nz, hand.nz);
      ASSERT_EQ(ad.jacobians.size(), hand.jacobians.size());
      std::map<std::pair<std::int64_t, std::int64_t>, std::size_t> at;
      for (std::size_t e = 0; e < static_cast<std::size_t>(hand.nz); ++e) at[{hand.irow[e], hand.icol[e]}] = e;
      for (std::size_t p = 0; p < hand.jacobians.size(); ++p) {
        for (std::size_t i = 0; i < hand.residuals[p].size(); ++i)
          EXPECT_NEAR(ad.residuals[p][i], hand.residuals[p][i], 1e-14 * std::max(1.0, std::abs(hand.residuals[p][i])));
        for (std::size_t e = 0; e < static_cast<std::size_t>(ad.nz); ++e) {
          const auto it = at.find({ad.irow[e], ad.icol[e]});
          ASSERT_NE(it, at.end()) << "entry (" << ad.irow[e] << ", " << ad.icol[e] << ") not in the hand-written pattern";
          const double h = hand.jacobians[p][it->second], a = ad.jacobians[p][e];
          EXPECT_LE(std::abs(a - h), tw.tol * std::abs(h)) << "point " << p << " entry (" << ad.irow[e] << ", "
                                                           << ad.icol[e] << "): " << a << " against " << h;
        }
      }
    }
}

// The drum solves to the same streams whichever of its twins is run: the
// output is the same but for the model's name.
TEST_F(U3run, AdDrumSolvesToTheHandWrittenDrumsStreams) {
  for (bool overall : {true, false}) {
    SCOPED_TRACE(overall ? "with the overall balance" : "without the overall balance");
    std::string hand = case_text("drum.toml", overall), ad = case_text("addrum.toml", overall);
    const Result rh = run(write("drum.toml", hand).string()), ra = run(write("addrum.toml", ad).string());
    ASSERT_EQ(rh.status, 0) << rh.err;
    ASSERT_EQ(ra.status, 0) << ra.err;
    const StreamTable th = stream_table(rh.out), ta = stream_table(ra.out);
    EXPECT_EQ(ta.ids, th.ids);
    EXPECT_EQ(ta.rows, th.rows);
    EXPECT_NE(th.rows.count("temperature"), 0u);
  }
}

// ---- the fixture models ------------------------------------------------------------

// A pipe block over water and methanol whose model is the fixture NAME.
std::string pipe_case(const std::string &name) {
  return "[[components]]\nid = \"WATER\"\n[[components]]\nid = \"METHANOL\"\n"
         "[[inlets]]\nid = \"IN\"\nt = 300.0\np = 200000.0\nflows = { WATER = 0.5, METHANOL = 0.5 }\n"
         "[[outlets]]\nid = \"OUT\"\nt = 300.0\np = 200000.0\nflows = { WATER = 0.5, METHANOL = 0.5 }\n"
         "[block]\nid = \"PIPE-1\"\nmodel = \"" +
         std::string(U3RUN_FIXTURES) + "/" + name + ".so\"\n";
}

// The lines of TEXT that hold every one of WORDS.
std::vector<std::string> lines_with(const std::string &text, std::initializer_list<const char *> words) {
  std::vector<std::string> found;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    bool all = true;
    for (const char *w : words) all = all && line.find(w) != std::string::npos;
    if (all) found.push_back(line);
  }
  return found;
}

// The paragraph of TEXT that starts at the line holding TITLE, up to the
// next empty line after its first ("" when there is none).
std::string paragraph(const std::string &text, const std::string &title) {
  const auto at = text.find(title);
  if (at == std::string::npos) return "";
  const auto end = text.find("\n\n", at);
  return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

TEST_F(U3run, CheckNamesAWrongDerivativeAndAMissingPatternEntry) {
  const fs::path report = dir_ / "report.txt";
  const Result r = run("check --report " + report.string() + " " + write("pipe.toml", pipe_case("pipe_derivatives")).string());
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  const std::string text = slurp(report);
  // The sign of dPRESSURE/dP(out), and FT(out) in ENTHALPY found only numerically.
  EXPECT_FALSE(lines_with(text, {"BLKEQN_PRESSURE", "OUT.STR.PRES"}).empty()) << text;
  EXPECT_FALSE(lines_with(text, {"BLKEQN_ENTHALPY", "OUT.STR.FLOW"}).empty()) << text;
  // No other equation is blamed.
  EXPECT_TRUE(lines_with(text, {"COMPBAL_", "OUT.STR."}).empty()) << text;
  EXPECT_TRUE(lines_with(text, {"BLKEQN_FLOW ", "OUT.STR."}).empty()) << text;
}

TEST_F(U3run, CheckNamesTheUnderAndOverDeterminedBlocks) {
  const fs::path report = dir_ / "report.txt";
  const Result r = run("check --report " + report.string() + " " + write("pipe.toml", pipe_case("pipe_structure")).string());
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  const std::string text = slurp(report);
  // P(out) has no equation; FT(out) has two.
  const std::string under = paragraph(text, "Under-determined block"), over = paragraph(text, "Over-determined block");
  EXPECT_NE(under.find("OUT.STR.PRES"), std::string::npos) << text;
  EXPECT_EQ(under.find("BLKEQN_"), std::string::npos) << under;
  EXPECT_NE(over.find("BLKEQN_FLOW"), std::string::npos) << text;
  EXPECT_NE(over.find("BLKEQN_FLOW_AGAIN"), std::string::npos) << text;
  EXPECT_NE(over.find("OUT.STR.FLOW"), std::string::npos) << text;
  EXPECT_EQ(over.find("OUT.STR.PRES"), std::string::npos) << over;
  EXPECT_EQ(over.find("ENTHALPY"), std::string::npos) << over;
  // Its derivatives are right: only the structure is at fault.
  EXPECT_TRUE(lines_with(text, {"BLKEQN_", "OUT.STR.", "numerical only"}).empty()) << text;
}

std::string replaced(std::string s, const std::string &from, const std::string &to) {
  for (auto at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
  return s;
}

// A Fortran model calling every property service through the module
// u3run_model: its set-up checks the services against each other, check
// compares its analytic derivatives (u3run_molar_enthalpy_d's) with the
// numerical ones, and it solves the heater's case.
TEST_F(U3run, FortranModelCallsThePropertyServicesThroughTheModule) {
  std::string text = bundled_case("heater.toml");
  text = replaced(text, "model = \"heater\"", "model = \"" + std::string(U3RUN_FIXTURES) + "/fservices.so\"");
  text = replaced(text, "params = { dp = 15000.0, phase = \"both\" }", "");
  const std::string file = write("case.toml", text).string();
  const Result check = run("check " + file);
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  EXPECT_NE(check.out.find("Derivatives sound at 3 points"), std::string::npos) << check.out;
  const Result full = run(file);
  ASSERT_EQ(full.status, 0) << full.err;
  EXPECT_NE(full.out.find("Converged in"), std::string::npos);
}

// ---- the solve: a trust region from the step bounds -------------------------------

// The step bounds of U3SPTX are small (a pressure's 0.1 % of the highest
// inlet pressure): the region starts at them and widens after steps that
// reduce the residual norm as predicted.  Cases from ordinary estimates, as
// a model's developer writes them: a pump whose outlet pressure is left at
// its default estimate (1 atm, 5 bar below the answer), a flash drum whose
// outlets' estimates are 0.5 bar off, a pipe whose outlet's is 59 kPa off,
// the default case (22 iterations with every step within the step bounds);
// and a pipe without a solution.
std::string pump_case() {
  return "[[components]]\nid = \"WATER\"\n"
         "[[inlets]]\nid = \"IN\"\nt = 300.0\np = 101325.0\nflows = { WATER = 1.0 }\n"
         "[[outlets]]\nid = \"OUT\"\nt = 300.0\nflows = { WATER = 1.0 }\n"
         "[block]\nid = \"PUMP-1\"\nmodel = \"" + std::string(U3RUN_FIXTURES) + "/pump.so\"\n";
}
std::string drum_case() {
  return "[[components]]\nid = \"WATER\"\n[[components]]\nid = \"METHANOL\"\n"
         "[[inlets]]\nid = \"FEED\"\nt = 340.0\np = 200000.0\nflows = { WATER = 0.5, METHANOL = 0.5 }\n"
         "[[info]]\nid = \"Q\"\nkind = \"heat\"\nvalue = 1.5e7\n"
         "[[outlets]]\nid = \"VAP\"\nt = 360.0\np = 200000.0\nflows = { WATER = 0.15, METHANOL = 0.25 }\n"
         "[[outlets]]\nid = \"LIQ\"\nt = 360.0\np = 200000.0\nflows = { WATER = 0.35, METHANOL = 0.25 }\n"
         "[block]\nid = \"DRUM-1\"\nmodel = \"" + std::string(U3RUN_FIXTURES) + "/drum.so\"\n"
         "params = { a = [5.0768, 5.20409], b = [1659.793, 1581.341], c = [-45.854, -33.5], dp = 50000.0 }\n";
}
std::string pipe_off_case(const char *fixture) {
  std::string c = pipe_case(fixture);
  c.replace(c.find("p = 200000.0", c.find("[[outlets]]")), 12, "p = 141000.0");
  return c;
}

struct Solve {
  const char *name;
  std::string text;
  int status;
  std::int64_t at_most;       // iterations, when it converges
  const char *shown;          // in the progress lines or the fault
  const char *outlet;         // an outlet and its pressure at the solution
  double p_out;
};

TEST_F(U3run, SolveConvergesFromOrdinaryEstimatesAndNotWithoutASolution) {
  const std::string strict = "[options]\nstep_bounds = \"strict\"\n";
  const Solve solves[] = {
      {"default case", bundled_case("default.toml"), 0, 10, "MIX-1.PROD.STR.ENTH (region)", "PROD", 101325.0},
      {"pump at its default estimate", pump_case(), 0, 50, "PUMP-1.OUT.STR.PRES (region)", "OUT", 601325.0},
      {"flash drum 0.5 bar off", drum_case(), 0, 50, "(region)", "LIQ", 150000.0},
      {"pipe 59 kPa off", pipe_off_case("pipe_failing"), 0, 50, "PIPE-1.OUT.STR.PRES (region)", "OUT", 200000.0},
      // A trial point where the model cannot evaluate its residuals is a
      // step too long: the pump's curve ends just above its answer, and the
      // Newton step of its squared pressure equation overshoots from below.
      {"pump whose curve ends just above the answer",
       replaced(pump_case(), "t = 300.0\nflows", "t = 300.0\np = 111325.0\nflows") +
           "params = { square = 1, pmax = 6.05e5 }\n",
       0, 50,
       "rejected (the model's residuals failed with IERR 6: the outlet pressure is beyond the pump's curve, which ends "
       "at 605000 Pa)",
       "OUT", 601325.0},
      // Every step within the step bounds, as before the region: the pump
      // in 5e5 Pa / 101.325 Pa steps, the pipe not in 50.
      {"pump, strictly", pump_case() + strict + "max_iterations = 5000\n", 0, 4935,
       "Converged in 4935 iterations", "OUT", 601325.0},
      {"pipe, strictly", pipe_off_case("pipe_failing") + strict, 1, 0,
       "; the last step was held to the step bounds (options.step_bounds = \"strict\")\n", "", 0},
      // Without a solution: no step reduces the norm, or (given fewer
      // iterations) the norm stalls.
      {"pipe without a solution", pipe_off_case("pipe_unsolvable"), 1, 0,
       "u3run: the solve failed: no step reduces the residual norm (", "", 0},
      {"default case with a duty that takes the product beyond its enthalpy's bound",
       replaced(bundled_case("default.toml"), "value = 2.5e7", "value = 2.5e12"), 1, 0,
       "MIX-1.PROD.STR.ENTH held at its bound): the equations may have no solution near this point within the bounds",
       "", 0},
      {"pipe without a solution in 30 iterations", pipe_off_case("pipe_unsolvable") + "[options]\nmax_iterations = 30\n",
       1, 0, "); it has stalled (", "", 0},
  };
  for (const auto &s : solves) {
    SCOPED_TRACE(s.name);
    const Result r = run(write("case.toml", s.text).string());
    EXPECT_EQ(r.status, s.status) << r.out << r.err;
    if (s.status != 0) {
      EXPECT_NE(r.err.find(s.shown), std::string::npos) << r.err;
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
      EXPECT_EQ(r.out.find("Streams"), std::string::npos) << r.out;
      continue;
    }
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find(s.shown), std::string::npos) << r.out;
    const auto at = r.out.find("Converged in ");
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_LE(std::stoll(r.out.substr(at + 13)), s.at_most) << r.out;
    const StreamTable t = stream_table(r.out);
    const auto column = std::find(t.ids.begin(), t.ids.end(), s.outlet) - t.ids.begin();
    ASSERT_LT(static_cast<std::size_t>(column), t.ids.size());
    EXPECT_LT(rel(t.rows.at("pressure")[static_cast<std::size_t>(column)], s.p_out), 1e-9) << r.out;
  }
}

// ---- a model's failures and their reasons ----------------------------------------

// The pipe fixture failing on request (params: see pipe_fixture.cpp), with
// u3run_model_message (pipe_failing) or without it (pipe_silent): the exit
// status, and standard error from after "u3run: " ("FILE" for the case's
// path, "MODEL" for the fixture's), one line.  The runs ask for a report, so
// that they check: the failing residuals are first called within the
// library's numerical pattern, whose storage must still come back (no
// second line about the plex).
struct Failure {
  const char *name, *fixture, *params;
  int status;
  const char *message;
};
const Failure kFailures[] = {
    {"set-up with its reason", "pipe_failing", R"(fail = "setup", ierr = 3, message = "no room for the pipe's table")", 1,
     "the model's set-up failed with IERR 3: no room for the pipe's table\n"},
    {"names", "pipe_failing", R"(fail = "names", message = "a name too long")", 1,
     "the model's names failed with IERR 7: a name too long\n"},
    {"initial values", "pipe_failing", R"(fail = "init", message = "no estimate")", 1,
     "the model's initial values failed with IERR 7: no estimate\n"},
    {"residuals", "pipe_failing", R"(fail = "residuals", ierr = 6, message = "no enthalpy at 2 K")", 1,
     "the model's residuals failed with IERR 6: no enthalpy at 2 K\n"},
    {"pattern", "pipe_failing", R"(fail = "pattern", message = "no room")", 1,
     "the model's pattern failed with IERR 7: no room\n"},
    {"Jacobian", "pipe_failing", R"(fail = "jacobian", message = "no room")", 1,
     "the model's Jacobian failed with IERR 7: no room\n"},
    {"a failure without a reason", "pipe_failing", R"(fail = "residuals")", 1,
     "the model's residuals failed with IERR 7\n"},
    // The pattern's count of entries outside 0..NZMAX (12 for the pipe).
    {"a negative count of entries", "pipe_failing", R"(nz = -3)", 1,
     "the model's pattern gives NZ -3, a negative count of entries\n"},
    {"more entries than NZMAX", "pipe_failing", R"(nz = 13)", 1,
     "the model's pattern has 13 entries, more than its NZMAX (12)\n"},
    // The reason is data: directives stay as they are, control characters
    // show as blanks, a NUL ends it (what follows is stale).
    {"format directives and control characters", "pipe_failing",
     R"(fail = "init", message = "100%s done\t%n%d\u001b[31m\nnext")", 1,
     "the model's initial values failed with IERR 7: 100%s done %n%d [31m next\n"},
    {"NUL-padded", "pipe_failing", R"(fail = "init", message = "short", nul = 1)", 1,
     "the model's initial values failed with IERR 7: short\n"},
    // Set-up refuses the case: exit 2, the model's reason.
    {"set-up refusal", "pipe_failing", R"(fail = "setup", ierr = -1, message = "length must be given for a pipe")", 2,
     "FILE: the case does not fit the model MODEL: length must be given for a pipe\n"},
    {"set-up refusal without a reason", "pipe_failing", R"(fail = "setup", ierr = -1)", 2,
     "FILE: the case does not fit the model MODEL (it gives no reason)\n"},
    {"parameter refused", "pipe_failing", R"(refuse = "must be > 0 m")", 2,
     "FILE:LINE: block.params.refuse: the model refuses this value: must be > 0 m\n"},
    {"unknown parameter", "pipe_failing", R"(colour = "red")", 2,
     "FILE:LINE: block.params.colour: the model has no such parameter: it takes fail, message, ierr, nul, refuse, "
     "overrun, past, before, nz, throw, kind, neq, nyown, nzmax, crash and pause (one each)\n"},
    // A model without u3run_model_message runs as before it: no reasons, and
    // U3RUN_CASE_REFUSED is a fault like any other code.
    {"silent set-up refusal", "pipe_silent", R"(fail = "setup", ierr = -1, message = "unheard")", 1,
     "the model's set-up failed with IERR -1\n"},
    {"silent residuals", "pipe_silent", R"(fail = "residuals", message = "unheard")", 1,
     "the model's residuals failed with IERR 7\n"},
    {"silent parameter refused", "pipe_silent", R"(refuse = "unheard")", 2,
     "FILE:LINE: block.params.refuse: the model refuses this value\n"},
};


TEST_F(U3run, ModelFailuresAreReportedWithTheModelsReason) {
  for (const auto &f : kFailures) {
    SCOPED_TRACE(f.name);
    const std::string text = pipe_case(f.fixture) + "params = { " + f.params + " }\n";
    const fs::path file = write("pipe.toml", text);
    const std::string model = std::string(U3RUN_FIXTURES) + "/" + f.fixture + ".so";
    const std::string message =
        replaced(replaced(at_params_line(f.message, text), "FILE", file.string()), "MODEL", model);
    fs::remove(dir_ / "r.txt");
    const Result r = run("--report " + (dir_ / "r.txt").string() + " " + file.string());
    if (f.status == 2) {
      expect_refused(r, file, message.substr(file.string().size(), message.size() - file.string().size() - 1), dir_);
      continue;
    }
    EXPECT_EQ(r.status, 1);
    ASSERT_GE(r.err.size(), message.size());
    EXPECT_EQ(r.err.substr(r.err.size() - message.size()), message) << r.err;
    EXPECT_EQ(r.err.find("u3run: "), r.err.size() - message.size() - 7) << r.err;
    EXPECT_EQ(r.out.find("Streams"), std::string::npos);
  }
}

// A reason longer than the room that u3run gives (512 characters) is cut there.
TEST_F(U3run, ModelsReasonIsCutAtItsRoom) {
  const std::string longer(600, 'x');
  const Result r = run(write("pipe.toml", pipe_case("pipe_failing") + "params = { fail = \"init\", message = \"" + longer +
                                              "\" }\n")
                           .string());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "u3run: the model's initial values failed with IERR 7: " + std::string(512, 'x') + "\n");
}

// ---- a model that throws, or asks for sizes that cannot be had ------------------------

// The pipe fixture throwing from a call, or giving sizes from set-up (params:
// see pipe_fixture.cpp), in a full run with a report (whose checks call the
// residuals first within U3NPAT), a full run without one (first in the
// solve) or a check: exit 1, one line naming the fault (MESSAGE whole, or
// its start when it ends with "..."), the model's end called whenever its
// set-up was, and the plex as it was (no second line).
struct Thrown {
  const char *params, *command, *message;
};
const Thrown kThrown[] = {
    {R"(throw = "setup")", "", "the model's u3run_model_setup threw an exception that is not a std::exception"},
    {R"(throw = "names")", "check ", "the model's u3run_model_names threw an exception that is not a std::exception"},
    {R"(throw = "init", kind = "std")", "", "the model's u3run_model_init threw an exception: the pipe's init gave up"},
    {R"(throw = "residuals")", "--report REPORT ",
     "the model's u3run_model_residuals threw an exception that is not a std::exception"},
    {R"(throw = "residuals")", "check ", "the model's u3run_model_residuals threw an exception that is not a std::exception"},
    {R"(throw = "residuals", kind = "std")", "",
     "the model's u3run_model_residuals threw an exception: the pipe's residuals gave up"},
    {R"(throw = "pattern")", "", "the model's u3run_model_pattern threw an exception that is not a std::exception"},
    {R"(throw = "jacobian")", "check ", "the model's u3run_model_jacobian threw an exception that is not a std::exception"},
    {R"(throw = "end")", "", "the model's u3run_model_end threw an exception that is not a std::exception"},
    // Sizes that no machine has room for, refused before anything is allocated.
    {R"(throw = "none", nzmax = "9223372036854775807")", "",
     "the model's set-up gave NZMAX 9223372036854775807: u3run's arrays for it would take about ..."},
    {R"(throw = "none", neq = "1099511627776")", "check ",
     "the model's set-up gave NEQ 1099511627776: u3run's arrays for it would take about ..."},
    {R"(throw = "none", nyown = "1099511627776")", "",
     "the model's set-up gave NYOWN 1099511627776: u3run's arrays for it would take about ..."},
    {R"(throw = "none", nyown = "9223372036854775807", neq = "9223372036854775807")", "",
     "the model's set-up gave NYOWN 9223372036854775807, NEQ 9223372036854775807: u3run's arrays for them ..."},
};

TEST_F(U3run, ModelThatThrowsOrAsksForTooMuchIsNamed) {
  for (const auto &t : kThrown) {
    SCOPED_TRACE(std::string(t.command) + t.params);
    const fs::path file = write("pipe.toml", pipe_case("pipe_failing") + "params = { " + t.params + " }\n");
    const Result r = run(replaced(t.command, "REPORT", (dir_ / "r.txt").string()) + file.string());
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    std::string message = std::string("u3run: ") + t.message + "\n";
    if (message.size() > 4 && message.compare(message.size() - 4, 4, "...\n") == 0) {
      message.resize(message.size() - 4);
      EXPECT_EQ(r.err.compare(0, message.size(), message), 0) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    } else {
      EXPECT_EQ(r.err, message);
    }
    EXPECT_NE(r.out.find("pipe: end\n"), std::string::npos) << r.out;
    // A model that throws from its end has been solved before.
    EXPECT_EQ(r.out.find("Streams") == std::string::npos, std::string(t.params) != R"(throw = "end")") << r.out;
  }
}

// ---- a model that writes outside the arrays it is handed ----------------------------

// The pipe fixture writing outside one array as asked (params: see
// pipe_fixture.cpp): one word past its end, a block past it (64 words, the
// smallest guard zone, or the whole array), one word before it.  The pipe
// has NYOWN 0, NEQ 5, NY = NYS 10 and NZMAX 12, all 12 entries used.
struct Overrun {
  const char *params, *message;
};
const Overrun kOverruns[] = {
    {R"(overrun = "VNAMES")", "u3run_model_names wrote past VNAMES: NYOWN is 0 at set-up (12 words a name), word 1 "
                              "was written (is NYOWN too small?)"},
    {R"(overrun = "VNAMES", past = 64)", "u3run_model_names wrote past VNAMES: NYOWN is 0 at set-up (12 words a name), "
                                         "word 1 was written (is NYOWN too small?)"},
    {R"(overrun = "ENAMES")", "u3run_model_names wrote past ENAMES: NEQ is 5 at set-up (12 words a name), word 61 was "
                              "written (is NEQ too small?)"},
    {R"(overrun = "ENAMES", past = 64)", "u3run_model_names wrote past ENAMES: NEQ is 5 at set-up (12 words a name), "
                                         "word 61 was written (is NEQ too small?)"},
    {R"(overrun = "X")", "u3run_model_init wrote past X: NY is 10 (NYS 10 + NYOWN 0 at set-up), word 11 was written "
                         "(is NYOWN too small?)"},
    {R"(overrun = "FIXED", past = 10)", "u3run_model_init wrote past FIXED: NY is 10 (NYS 10 + NYOWN 0 at set-up), "
                                        "word 11 was written (is NYOWN too small?)"},
    {R"(overrun = "F")", "u3run_model_residuals wrote past F: NEQ is 5 at set-up, word 6 was written (is NEQ too small?)"},
    {R"(overrun = "F", past = 64)", "u3run_model_residuals wrote past F: NEQ is 5 at set-up, word 6 was written (is NEQ "
                                    "too small?)"},
    {R"(overrun = "F", before = 1)", "u3run_model_residuals wrote before F: word 0 was written (its words are "
                                     "numbered from 1)"},
    {R"(overrun = "IROW")", "u3run_model_pattern wrote past IROW: NZMAX is 12 at set-up, word 13 was written (is NZMAX "
                            "too small?)"},
    {R"(overrun = "ICOL", past = 64)", "u3run_model_pattern wrote past ICOL: NZMAX is 12 at set-up, word 13 was "
                                       "written (is NZMAX too small?)"},
    {R"(overrun = "VJAC")", "u3run_model_jacobian wrote past VJAC: NZ is 12 from u3run_model_pattern, word 13 was "
                            "written (does the Jacobian give more entries than the pattern?)"},
    {R"(overrun = "VJAC", past = 64)", "u3run_model_jacobian wrote past VJAC: NZ is 12 from u3run_model_pattern, word "
                                       "13 was written (does the Jacobian give more entries than the pattern?)"},
};

// Each is one line and exit 1, in a check and in a full run that checks: no
// crash (under ASan too: the words land in u3run's own guard zones), no
// file written, no stream table, and the plex as it was (the model's end is
// still called, the library's runs taken to their end: no line about the
// plex).
TEST_F(U3run, ModelWritingOutsideItsArraysIsNamed) {
  for (const auto &o : kOverruns) {
    SCOPED_TRACE(o.params);
    const fs::path file = write("pipe.toml", pipe_case("pipe_failing") + "params = { " + o.params + " }\n");
    for (const char *command : {"check ", ""}) {
      SCOPED_TRACE(command);
      const std::string outputs = "--report " + (dir_ / "r.txt").string() + " --json " + (dir_ / "s.json").string() +
                                  " --svg " + (dir_ / "spy.svg").string() + " ";
      const Result r = run(command + outputs + file.string());
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, std::string("u3run: the model's ") + o.message + "\n");
      EXPECT_EQ(r.out.find("Streams"), std::string::npos) << r.out;
      for (const auto &e : fs::directory_iterator(dir_)) EXPECT_EQ(e.path(), file) << "left behind";
    }
  }
}

// The guard zones themselves, on arrays longer than the smallest zone: the
// word reported is the first written outside, nearest the array, however
// far into the zone; the zones are laid again after a breach, and the
// model's words are kept.
TEST(GuardedArray, FindsTheFirstWordWrittenOutsideAndLaysTheZonesAgain) {
  struct Write {
    std::int64_t at;                        // as the model numbers its words: 1..N inside
    std::optional<std::int64_t> expected;   // none: inside
  };
  const std::size_t n = 100;  // a zone of 100 words after it, 64 before
  const Write writes[] = {{1, {}}, {100, {}}, {101, 101}, {150, 150}, {200, 200}, {0, 0}, {-63, -63}};
  for (const auto &w : writes) {
    SCOPED_TRACE(w.at);
    u3run::GuardedArray<double> a;
    std::vector<double> from(n);
    for (std::size_t k = 0; k < n; ++k) from[k] = static_cast<double>(k);
    a.hold(from.data(), n);
    a.data()[w.at - 1] = -1.0;
    EXPECT_EQ(a.breach(), w.expected);
    EXPECT_FALSE(a.breach());  // laid again
    ASSERT_EQ(a.size(), n);
    for (std::size_t k = 0; k < n; ++k)
      EXPECT_EQ(a.begin()[k], static_cast<std::int64_t>(k) + 1 == w.at ? -1.0 : from[k]) << k;
  }
  // Several words outside: the one nearest the end first, then before the start.
  u3run::GuardedArray<std::int64_t> b;
  b.fill(3, 0);
  b.data()[-2] = 1;
  b.data()[40] = 1;
  b.data()[10] = 1;
  EXPECT_EQ(b.breach(), std::optional<std::int64_t>(11));
  b.data()[-1] = 1;
  b.data()[-5] = 1;
  EXPECT_EQ(b.breach(), std::optional<std::int64_t>(0));
  // An empty array has its zones all the same.
  b.fill(0, 0);
  b.data()[63] = 1;
  EXPECT_EQ(b.breach(), std::optional<std::int64_t>(64));
  // A size whose zones cannot be added to it is refused, not wrapped round.
  EXPECT_THROW(b.fill(std::numeric_limits<std::size_t>::max() / 2, 0), std::length_error);
  EXPECT_THROW(b.fill(std::numeric_limits<std::size_t>::max(), 0), std::length_error);
}

}  // namespace
