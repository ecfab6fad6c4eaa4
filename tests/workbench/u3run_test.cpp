// u3run_test.cpp: the workbench from the outside.  The default case solves
// and its outlet satisfies the balances, checked here from the stream table
// with the stand-in's own thermodynamics; bad case files are refused with
// their message and exit status 2, writing nothing; --help and --version.
#include <algorithm>
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "u3host_problem.hpp"

#include "u3run_support.hpp"

namespace {

using namespace u3runtest;

// The default case, as the bundled file has it.
std::string default_case() { return bundled_case("default.toml"); }

// The default case with water given with its data, the values of
// data/components.csv and data/antoine.csv in their units, its sets in the
// order the stand-in reads them (the main file's first).
constexpr char kWaterAntoine[] =
    "antoine = [\n"
    "  { a = 5.08354, b = 1663.125, c = -45.622, tmin = 344, tmax = 373 },\n"
    "  { a = 5.40221, b = 1838.675, c = -31.737, tmin = 273, tmax = 303 },\n"
    "  { a = 5.20389, b = 1733.926, c = -39.485, tmin = 304, tmax = 333 },\n"
    "  { a = 5.0768, b = 1659.793, c = -45.854, tmin = 334, tmax = 363 },\n"
    "  { a = 4.6543, b = 1435.264, c = -64.848, tmin = 255.9, tmax = 373 },\n"
    "]\n";
constexpr char kWaterCp[] =
    "cp = { shomate = [30.09200, 6.832514, 6.793435, -2.534480, 0.082139], tmin = 500, tmax = 1700 }\n";
std::string given_water_case() {
  std::string c = default_case();
  const std::string named = "[[components]]\nid = \"WATER\"\n";
  c.replace(c.find(named), named.size(),
            std::string("[[components]]\n"
                        "id = \"WATER\"\n"
                        "[components.data]\n"
                        "mw = 18.0153\n"
                        "tb = 373.1\n"
                        "dhvap = 40.65\n"
                        "rho_liq = 997.05\n") +
                kWaterAntoine + kWaterCp);
  return c;
}

TEST_F(U3run, DefaultCaseSolvesAndItsOutletSatisfiesTheBalances) {
  const Result r = run("--report " + (dir_ / "report.txt").string());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("Converged in"), std::string::npos);
  const auto t = table(r.out);
  // Columns FEED1, FEED2, PROD.
  const std::vector<std::string> comps = {"WATER", "METHANOL", "ETHANOL", "BENZENE"};
  for (const auto &c : comps) {
    ASSERT_EQ(t.at(c).size(), 3u) << c;
    const double in = t.at(c)[0] + t.at(c)[1], out = t.at(c)[2];
    if (in == 0) EXPECT_EQ(out, 0) << c;
    else EXPECT_LT(rel(out, in), 1e-9) << c;
  }
  EXPECT_LT(rel(t.at("total flow")[2], t.at("total flow")[0] + t.at("total flow")[1]), 1e-9);

  // The feeds' enthalpies from the stand-in's thermodynamics at the case's
  // T and P, not from the run; the product's from the table.
  u3host::reset();
  u3host::set_problem_components({{"WATER", "water"}, {"METHANOL", "methanol"}, {"ETHANOL", "ethanol"}, {"BENZENE", "benzene"}});
  auto molar_h = [](const u3host::FlashResult &f) { return f.h_mass * f.mw; };
  const double h1 = molar_h(u3host::flash_tp({0.5, 0.2, 0, 0}, 300.0, 101325.0));
  const double h2 = molar_h(u3host::flash_tp({0.1, 0, 0.3, 0}, 330.0, 101325.0));
  const double q = 2.5e7;
  const double hin = 0.7 * h1 + 0.4 * h2 + q;
  const double hout = t.at("total flow")[2] * t.at("enthalpy")[2];
  EXPECT_LT(rel(hout, hin), 1e-9);
  EXPECT_LT(rel(t.at("enthalpy")[0], h1), 1e-9);

  // The outlet's temperature from this energy balance, through the PH flash.
  const std::vector<double> prod = {0.6, 0.2, 0.3, 0};
  const double mw = u3host::flash_tp(prod, 300.0, 101325.0).mw;
  const auto ph = u3host::flash_ph(prod, 101325.0, hin / 1.1 / mw, 350.0);
  EXPECT_NEAR(t.at("temperature")[2], ph.t, 1e-3);
  EXPECT_NEAR(t.at("vapour fraction")[2], ph.vfrac, 1e-5);
  EXPECT_EQ(t.at("pressure")[2], 101325.0);

  // The report has the library's comparisons, which find nothing.
  const std::string report = slurp(dir_ / "report.txt");
  EXPECT_NE(report.find("Comparison between sparsity patterns"), std::string::npos);
  EXPECT_NE(report.find("Jacobian comparison shows       0 differences"), std::string::npos);
  EXPECT_NE(report.find("U3NU_DUMP"), std::string::npos);
  u3host::reset();
}

// Water given with the databank's values solves to the very output of
// water named from the databank (the iterations, the stream table), and so
// does its check.
TEST_F(U3run, ComponentGivenWithTheDatabanksDataRunsAsTheNamedOne) {
  const fs::path named = write("named.toml", default_case()), given = write("given.toml", given_water_case());
  const Result a = run(named.string()), b = run(given.string());
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_NE(b.out.find("Streams"), std::string::npos);
  EXPECT_EQ(b.out, a.out);
  EXPECT_EQ(b.err, a.err);
  const Result ca = run("check " + named.string()), cb = run("check " + given.string());
  EXPECT_EQ(ca.status, 0) << ca.err;
  EXPECT_EQ(cb.status, ca.status);
  EXPECT_EQ(cb.out, ca.out);
}

// A component given with data of its own, in place of the default case's
// benzene: the made-up solvent boils at 250 K under 1 bar (log10(P/bar) =
// 4 - 1000/T), so that a feed of it alone at 300 K is a vapour whose
// enthalpy is its constant heat capacity times 1.85 K; the mixer carries it
// through to the product.
TEST_F(U3run, ComponentGivenWithDataOfItsOwn) {
  std::string c = default_case();
  auto edit = [&](const std::string &from, const std::string &to) {
    const auto at = c.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    c.replace(at, from.size(), to);
  };
  edit("id = \"BENZENE\"\n", "id = \"SOLVENT\"\n"
       "data = { mw = 50, antoine = [{ a = 4, b = 1000, c = 0, tmin = 200, tmax = 300 }], cp = { constant = 40 } }\n");
  edit("[[info]]", "[[inlets]]\nid = \"FEED3\"\nt = 300.0\np = 101325.0\nflows = { SOLVENT = 0.1 }\n\n[[info]]");
  edit("components = [\"WATER\", \"METHANOL\", \"ETHANOL\"]", "components = [\"WATER\", \"METHANOL\", \"ETHANOL\", \"SOLVENT\"]");
  const Result r = run(write("solvent.toml", c).string());
  ASSERT_EQ(r.status, 0) << r.err;
  const auto t = stream_table(r.out);
  ASSERT_EQ(t.ids, (std::vector<std::string>{"FEED1", "FEED2", "FEED3", "PROD"}));
  ASSERT_EQ(t.components, (std::vector<std::string>{"WATER", "METHANOL", "ETHANOL", "SOLVENT"}));
  EXPECT_EQ(t.rows.at("vapour fraction")[2], 1.0);
  EXPECT_LT(rel(t.rows.at("enthalpy")[2], 40.0e3 * 1.85), 1e-9);
  EXPECT_LT(rel(t.rows.at("SOLVENT")[3], 0.1), 1e-9);
  EXPECT_LT(rel(t.rows.at("total flow")[3], 1.2), 1e-9);
}

TEST_F(U3run, PressureDropParameterLowersTheOutletPressure) {
  std::string c = default_case();
  c.replace(c.find("components = [\"WATER\", \"METHANOL\", \"ETHANOL\"]"), 0, "params = { dp = 5000.0 }\n");
  const Result r = run(write("dp.toml", c).string());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(table(r.out).at("pressure")[2], 101325.0 - 5000.0);
}

TEST_F(U3run, NoConvergenceIsAFault) {
  std::string c = default_case();
  c += "max_iterations = 2\n";
  const fs::path report = dir_ / "r.txt";
  const Result r = run("--report " + report.string() + " " + write("slow.toml", c).string());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("the solve failed: no convergence in 2 iterations"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("Streams"), std::string::npos);
}

// The compressed problem when the fixed variables are not the inlets': the
// outlet pressure fixed and an inlet's freed, the pressure equation then
// finds that inlet's pressure.
TEST_F(U3run, CompressedSolveWithAnInletFreedAndTheOutletFixed) {
  std::string c = default_case();
  c.replace(c.find("components = [\"WATER\", \"METHANOL\", \"ETHANOL\"]"), 0, "params = { dp = 5000.0 }\n");
  c += "fixed = [\"MIX-1.PROD.STR.PRES\"]\nfree = [\"MIX-1.FEED1.STR.PRES\"]\n";
  const Result r = run(write("swap.toml", c).string());
  ASSERT_EQ(r.status, 0) << r.err;
  const auto t = table(r.out);
  EXPECT_EQ(t.at("pressure"), (std::vector<double>{106325.0, 101325.0, 101325.0}));
  // The balances are not touched by the swap.
  EXPECT_LT(rel(t.at("total flow")[2], 1.1), 1e-12);
  EXPECT_NE(r.out.find("Newton's method on 6 free variables"), std::string::npos) << r.out;
}

// The comparisons that cmpflg asks for go to the report only: a full run
// without one says so, once; with a report, without comparisons, or in a
// check (whose verdicts show them) it says nothing of it.
TEST_F(U3run, FullRunSaysWhereTheComparisonsGoWithoutAReport) {
  const std::string line =
      "The comparisons that options.cmpflg = \"ALL\" asks for are made, and go to a report: --report FILE or "
      "output.report\n";
  std::string none = default_case();
  none.replace(none.find("cmpflg = \"ALL\""), 14, "cmpflg = \"NO\"");
  struct Run {
    const char *command, *name;
    std::string text;
    bool told;
  };
  const Run runs[] = {{"", "default.toml", default_case(), true},
                      {"--report REPORT ", "default.toml", default_case(), false},
                      {"check ", "default.toml", default_case(), false},
                      {"", "none.toml", none, false}};
  for (const auto &w : runs) {
    SCOPED_TRACE(std::string(w.command) + w.name);
    std::string command = w.command;
    if (const auto at = command.find("REPORT"); at != std::string::npos) command.replace(at, 6, (dir_ / "r.txt").string());
    const Result r = run(command + write(w.name, w.text).string());
    ASSERT_EQ(r.status, 0) << r.err;
    const auto at = r.out.find(line);
    EXPECT_EQ(at != std::string::npos, w.told) << r.out;
    if (w.told) {
      EXPECT_EQ(r.out.find(line, at + 1), std::string::npos) << r.out;
    }
  }
}

// A model without analytic derivatives whose NZMAX (1) is far below its
// numerical pattern (9 entries): U3NPAT's room grows, the solve and the
// check go through (under the sanitizers a write past the room would stop
// them).
TEST_F(U3run, NumericalPatternOutgrowsTheModelsNzmax) {
  const std::string c = "[[components]]\nid = \"WATER\"\n"
                        "[[inlets]]\nid = \"FEED\"\nt = 300.0\np = 101325.0\nflows = { WATER = 1.0 }\n"
                        "[block]\nid = \"DENSE\"\nmodel = \"" U3RUN_FIXTURE_NPAT_ROOM "\"\n";
  const fs::path file = write("dense.toml", c);
  const Result solved = run(file.string());
  ASSERT_EQ(solved.status, 0) << solved.err;
  EXPECT_NE(solved.out.find("Newton's method on 3 free variables"), std::string::npos) << solved.out;
  EXPECT_NE(solved.out.find("Converged in"), std::string::npos) << solved.out;
  const Result checked = run("check --json " + (dir_ / "s.json").string() + " " + file.string());
  ASSERT_EQ(checked.status, 0) << checked.err;
  EXPECT_NE(checked.out.find("The model has no analytic derivatives"), std::string::npos) << checked.out;
  EXPECT_NE(checked.out.find("Structure sound: 3 equations in 3 free variables"), std::string::npos) << checked.out;
  const std::string json = slurp(dir_ / "s.json");
  EXPECT_NE(json.find("\"structural_rank\": 3"), std::string::npos) << json;
}

// Bad case files: each edit of the default case, the message it gives (after
// "u3run: FILE:") and the exit status 2, with no report left behind.
struct BadCase {
  const char *name;
  const char *find;     // text of the default case to replace ("" : append)
  const char *replace;
  const char *message;  // expected after the file's path
};
const BadCase kBadCases[] = {
    {"syntax", "[block]", "[block", ":{L}:7: Error while parsing table header"},
    {"unknown field", "model = \"mixer\"", "model = \"mixer\"\ncolour = \"red\"", ":{L+1}:10: block.colour: unknown field\n"},
    // A field, a component or a variable mistyped: the one meant is named.
    {"mistyped table", "[[inlets]]", "[[inlet]]", ":{L}:1: inlet: unknown field (did you mean 'inlets'?)"},
    {"mistyped field", "flows = { WATER = 0.50", "flow = { WATER = 0.50",
     ":{L}:8: inlets[1].flow: unknown field (did you mean 'flows'?)"},
    {"mistyped option", "cmpflg = \"ALL\"", "cmpflag = \"ALL\"", ": options.cmpflag: unknown field (did you mean 'cmpflg'?)"},
    {"wrong type", "t = 300.0", "t = \"hot\"", ":{L}:5: inlets[1].t: expected a number"},
    {"missing field", "model = \"mixer\"", "", ": block.model: missing field"},
    {"unknown component in a stream", "WATER = 0.50", "STEAM = 0.50",
     ":{L}:19: inlets[1].flows.STEAM: unknown component 'STEAM' (the case's components: WATER, METHANOL, ETHANOL, "
     "BENZENE)"},
    {"mistyped component in a stream", "WATER = 0.50", "WATR = 0.50",
     ":{L}:18: inlets[1].flows.WATR: unknown component 'WATR' (did you mean 'WATER'? the case's components: WATER, "
     "METHANOL, ETHANOL, BENZENE)"},
    {"mistyped component of the block", "components = [\"WATER\", \"METHANOL\"", "components = [\"WATER\", \"METANOL\"",
     ": block.components: unknown component 'METANOL' (did you mean 'METHANOL'?"},
    {"unknown databank component", "id = \"BENZENE\"", "id = \"UNOBTAIN\"",
     ":{L}:6: components[4].id: unknown component 'unobtain' (not in the databank, "},
    {"component data neither a name nor a table", "id = \"WATER\"", "id = \"WATER\"\ndata = 18.0",
     ":{L+1}:8: components[1].data: expected a text or a table"},
    {"negative flow", "WATER = 0.10", "WATER = -0.10", ":{L}:19: inlets[2].flows.WATER: a flow must be a number >= 0"},
    {"zero temperature", "t = 330.0", "t = 0.0", ":{L}:5: inlets[2].t: a temperature must be > 0 K"},
    {"stream ID twice", "id = \"FEED2\"", "id = \"FEED1\"", ":{L}:6: inlets[2].id: the ID 'FEED1' is given twice"},
    {"component outside the block", "ETHANOL = 0.30", "BENZENE = 0.30",
     ": inlets[2].flows.BENZENE: component 'BENZENE' is not one of the block's components"},
    {"bad option name", "cmpflg = \"ALL\"", "cmpflg = \"EVERYTHING\"",
     ": options.cmpflg: expected \"NO\", \"SPAT\", \"DERIV\" or \"ALL\""},
    {"mistyped step bounds", "print = 9", "print = 9\nstep_bounds = \"strickt\"",
     ":{L+1}:15: options.step_bounds: unknown value 'strickt' (did you mean 'strict'? the values: region, strict)"},
    {"unknown model", "model = \"mixer\"", "model = \"blender\"", "'blender' is neither a built-in model"},
    // The hint names the file that a path would load.
    {"model named without its path", "model = \"mixer\"", "model = \"flash\"",
     "nor a library path: a path has a '/'; for the library flash.so in the working directory ("},
    {"model named with its file but without a path", "model = \"mixer\"", "model = \"flash.so\"",
     "), write \"./flash.so\"\n"},
    {"mistyped built-in model", "model = \"mixer\"", "model = \"mixr\"",
     "nor a library path (did you mean 'mixer'?): a path has a '/'; for the library mixr.so in the working "
     "directory ("},
    {"unknown model parameter", "[options]", "params = { colour = 1.0 }\n[options]",
     ": block.params.colour: the model has no such parameter"},
    {"unknown variable to fix", "print = 9", "print = 9\nfixed = [\"MIX-1.NOSUCH\"]",
     ": options.fixed: no variable is named 'MIX-1.NOSUCH' (a stream's variables are named BLOCK.STREAM.STR.FLOW, "},
    {"mistyped variable to free", "print = 9", "print = 9\nfree = [\"MIX-1.FEED1.STR.PRESS\"]",
     ": options.free: no variable is named 'MIX-1.FEED1.STR.PRESS' (did you mean 'MIX-1.FEED1.STR.PRES'?)"},
    {"model library not found", "model = \"mixer\"", "model = \"./nosuch.so\"",
     "./nosuch.so: cannot be loaded: ./nosuch.so: cannot open shared object file: No such file or directory (a relative "
     "path is taken from the working directory, "},
};

// Edits of water's data in the case of given_water_case() (its table, then
// mw, tb, dhvap, rho_liq, the Antoine sets and cp, a line each).
const BadCase kBadData[] = {
    {"missing molar mass", "mw = 18.0153\n", "", ":{T}:1: components[1].data.mw: missing field"},
    {"zero molar mass", "mw = 18.0153", "mw = 0", ":{L}:6: components[1].data.mw: a molar mass must be a number > 0"},
    {"heat of vaporisation not a number", "dhvap = 40.65", "dhvap = \"high\"",
     ":{L}:9: components[1].data.dhvap: expected a number"},
    {"negative heat of vaporisation", "dhvap = 40.65", "dhvap = -40.65",
     ":{L}:9: components[1].data.dhvap: must be a number >= 0 (0: none)"},
    {"negative liquid density", "rho_liq = 997.05", "rho_liq = -1.0",
     ":{L}:11: components[1].data.rho_liq: must be a number >= 0 (0: none)"},
    {"unknown data field", "rho_liq = 997.05", "rho_liq = 997.05\nomega = 0.344",
     ":{L+1}:9: components[1].data.omega: unknown field"},
    {"no Antoine set", kWaterAntoine, "antoine = []\n",
     ":{L}:11: components[1].data.antoine: at least one Antoine set is needed"},
    {"Antoine range reversed", "tmin = 273, tmax = 303", "tmin = 303, tmax = 273",
     ":{L}:64: components[1].data.antoine[2].tmax: must be above tmin"},
    {"Antoine coefficient missing", "b = 1733.926, ", "", ":{L}:3: components[1].data.antoine[3].b: missing field"},
    {"Antoine coefficient not finite", "a = 5.0768", "a = nan", ":{L}:9: components[1].data.antoine[4].a: not a finite number"},
    {"Antoine pole in the range", "c = -64.848", "c = -300.0",
     ":{L}:35: components[1].data.antoine[5].c: tmin + c must be > 0 (the form has its pole at T = -c)"},
    {"no heat capacity", kWaterCp, "", ":{T}:1: components[1].data.cp: missing field"},
    {"heat capacity in both forms", "cp = { shomate", "cp = { constant = 33.6, shomate",
     ":{L}:6: components[1].data.cp: give either constant or shomate"},
    {"Shomate coefficient not a number", "6.832514", "\"B\"",
     ":{L}:18: components[1].data.cp.shomate: expected an array of numbers"},
    {"Shomate coefficients too few", ", 0.082139]", "]",
     ":{L}:18: components[1].data.cp.shomate: expected the five coefficients A, B, C, D, E"},
    {"Shomate range missing", ", tmin = 500, tmax = 1700 }", " }",
     ":{L}:6: components[1].data.cp.tmin: missing field (the Shomate fit's range)"},
    {"Shomate range reversed", "tmax = 1700", "tmax = 400",
     ":{L}:90: components[1].data.cp.tmax: must be above the fit's lower end"},
    {"constant heat capacity with a range", kWaterCp, "cp = { constant = 33.6, tmin = 500 }\n",
     ":{L}:32: components[1].data.cp.tmin: a range belongs to a Shomate fit only"},
    {"zero constant heat capacity", kWaterCp, "cp = { constant = 0 }\n",
     ":{L}:19: components[1].data.cp.constant: a heat capacity must be a number > 0"},
};

// The message of a row with its line read from the case C as edited at AT:
// {L} the edit's line, {L+1} the next, {T} the line of the component's data
// table; a row's line thus follows the bundled case when that changes.
std::string at_lines(std::string message, const std::string &c, std::size_t at) {
  auto line_at = [&](std::size_t pos) {
    return 1 + std::count(c.begin(), c.begin() + static_cast<std::ptrdiff_t>(pos), '\n');
  };
  const std::size_t table = c.find("[components.data]");
  const std::pair<const char *, std::ptrdiff_t> marks[] = {
      {"{L+1}", line_at(at) + 1},
      {"{L}", line_at(at)},
      {"{T}", table == std::string::npos ? 0 : line_at(table)}};
  for (const auto &[mark, line] : marks)
    if (const std::size_t k = message.find(mark); k != std::string::npos)
      message.replace(k, std::string(mark).size(), std::to_string(line));
  return message;
}

// Pressures and temperatures of inlets and estimates that are allowed but
// hardly meant: a warning naming the field, its value and the unit (after
// "u3run: warning: FILE"), and the run goes on; a state that the stand-in's
// flash has no data for is then refused (exit 2), never shown as some other
// state.
struct Implausible {
  const char *name, *find, *replace, *warning;
  int status;
  const char *then;  // the error after the warning, for a refused state
};
const Implausible kImplausible[] = {
    {"pressure typed in bar", "p = 101325.0       # Pa", "p = 1.5",
     ":{L}:5: inlets[1].p: 1.5 Pa is below 1 kPa: pressures are in Pa (1 bar = 100000 Pa, 1 kPa = 1000 Pa)", 0, ""},
    {"pressure of an estimate too high", "p = 101325.0\nflows = { WATER = 0.6", "p = 2e9\nflows = { WATER = 0.6",
     ":{L}:5: outlets[1].p: 2e+09 Pa is above 1 GPa: pressures are in Pa (1 bar = 100000 Pa, 1 kPa = 1000 Pa)", 0, ""},
    {"temperature typed in degrees Celsius", "t = 300.0", "t = 27",
     ":{L}:5: inlets[1].t: 27 K is below the data of every component of the stream (which start at 255.9 K at the "
     "lowest): temperatures are in K (27 \u00b0C would be 300.15 K)",
     0, ""},
    {"estimate typed in degrees Celsius", "t = 340.0", "t = 67",
     ":{L}:5: outlets[1].t: 67 K is below the data of every component of the stream (which start at 255.9 K at the "
     "lowest): temperatures are in K (67 \u00b0C would be 340.15 K)",
     0, ""},
    {"temperature far too high", "t = 300.0", "t = 1e308", ":{L}:5: inlets[1].t: 1e+308 K is above 5000 K: temperatures are in K", 2,
     ": u3host: stream 'FEED1': the flash refuses 1e+308 K and 101325 Pa: its data cover 10 to 5000 K, at pressures "
     "above 0"},
    {"temperature below 20 K", "t = 340.0", "t = 5",
     ":{L}:5: outlets[1].t: 5 K is below 20 K: temperatures are in K (5 \u00b0C would be 278.15 K)", 2,
     ": u3host: stream 'PROD': the flash refuses 5 K and 101325 Pa: its data cover 10 to 5000 K, at pressures above 0"},
};

TEST_F(U3run, ImplausibleStatesAreWarnedOfWithTheirUnit) {
  for (const auto &w : kImplausible) {
    SCOPED_TRACE(w.name);
    std::string c = default_case();
    const auto at = c.find(w.find);
    ASSERT_NE(at, std::string::npos);
    c.replace(at, std::string(w.find).size(), w.replace);
    const fs::path file = write("case.toml", c);
    const Result r = run(file.string());
    EXPECT_EQ(r.status, w.status) << r.err;
    std::string err = "u3run: warning: " + file.string() + at_lines(w.warning, c, at) + "\n";
    if (w.status != 0) err += "u3run: " + file.string() + w.then + "\n";
    EXPECT_EQ(r.err, err);
    EXPECT_EQ(r.out.find("Streams") != std::string::npos, w.status == 0) << r.out;
  }
  // The bundled cases are all plausible.
  for (const char *name : {"default.toml", "heater.toml", "equilibrium.toml", "fmixer.toml", "splitter.toml"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(run(write(name, bundled_case(name)).string()).err, "");
  }
}

// Both tables, each on its case.
TEST_F(U3run, BadCaseFilesAreRefusedWithTheirMessage) {
  const std::pair<std::string, std::span<const BadCase>> tables[] = {{default_case(), kBadCases},
                                                                     {given_water_case(), kBadData}};
  for (const auto &[base, rows] : tables) {
    for (const auto &b : rows) {
      SCOPED_TRACE(b.name);
      std::string c = base;
      const auto at = c.find(b.find);
      ASSERT_NE(at, std::string::npos);
      c.replace(at, std::string(b.find).size(), b.replace);
      const std::string message = at_lines(b.message, c, at);
      const fs::path file = write("bad.toml", c), report = dir_ / "report.txt";
      const Result r = run("--report " + report.string() + " " + file.string());
      EXPECT_EQ(r.status, 2);
      EXPECT_NE(r.err.find(message), std::string::npos) << message << "\n" << r.err;
      EXPECT_EQ(r.out.find("Streams"), std::string::npos);
      EXPECT_FALSE(fs::exists(report));
      for (const auto &e : fs::directory_iterator(dir_))
        EXPECT_TRUE(e.path().filename() == "bad.toml") << "left behind: " << e.path();
    }
  }
}

// Options stand before or after the command and the case file; each run
// checks the default case and writes the report it was asked for.
TEST_F(U3run, OptionsBeforeAndAfterTheCommand) {
  const std::string file = write("case.toml", default_case()).string(), report = (dir_ / "r.txt").string();
  const std::string commands[] = {"--profile check " + file,
                                  "--report " + report + " check " + file,
                                  "check " + file + " --report " + report + " --profile",
                                  "check --profile " + file + " --report " + report};
  for (const auto &command : commands) {
    SCOPED_TRACE(command);
    fs::remove(report);
    const Result r = run(command);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Derivatives sound"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Newton"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("Profile:") != std::string::npos, command.find("--profile") != std::string::npos) << r.err;
    EXPECT_EQ(fs::exists(report), command.find("--report") != std::string::npos);
  }
  // A second case file is a case of its own, run in a child with the options
  // (batch_test.cpp): each child profiles its run; the command after the case
  // files is refused.
  const Result two = run("--profile " + file + " " + file);
  EXPECT_EQ(two.status, 0) << two.err;
  std::size_t profiles = 0;
  for (auto at = two.err.find("Profile:"); at != std::string::npos; at = two.err.find("Profile:", at + 1)) ++profiles;
  EXPECT_EQ(profiles, 2u) << two.err;
  EXPECT_EQ(run(file + " check").status, 2);
  EXPECT_EQ(run(file + " " + file + " check").status, 2);
}

TEST_F(U3run, UsageErrors) {
  EXPECT_EQ(run("--frobnicate").status, 2);
  EXPECT_EQ(run("check").status, 2);
  EXPECT_EQ(run("a.toml b.toml").status, 2);
  const Result r = run((dir_ / "none.toml").string());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("none.toml: cannot be read"), std::string::npos);
}

TEST_F(U3run, HelpDocumentsCommandsExitCodesAndTheCaseFields) {
  const Result r = run("--help");
  EXPECT_EQ(r.status, 0);
  for (const char *s : {"u3run check CASE", "--report PATH", "--svg PATH", "--json PATH", "--profile", "Exit status", "  2  a bad case", "does not fit it (with the model's reason)",
                        "inlets[].flows.*", "components[].data.antoine[].tmin", "components[].data.cp.shomate", "options.cmpflg", "block.params.*", "output.report", "mixer", "splitter.c in C",
                        "a relative path is taken from the working directory", "options.step_bounds",
                        "Nocedal and", "before or after the command", "u3run [check] CASE...", "-j N", "  3  several cases"})
    EXPECT_NE(r.out.find(s), std::string::npos) << s;
  const Result v = run("--version");
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out, "u3run 0.1.0 (model interface version 1)\n");
}

}  // namespace
