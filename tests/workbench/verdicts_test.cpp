// verdicts_test.cpp: u3run's verdicts on the drum fixture (verdict_fixture.cpp)
// with one fault planted per case: what is not finite ends the solve and is
// named, by check first; a wrong derivative below 1 in magnitude, one right
// only at the start, a zero-valued structural entry, an entry given twice,
// numerically dependent equations; the summary never sounder than the
// library's own comparison in the same report; a full run with cmpflg.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "u3run_support.hpp"

namespace {

using namespace u3runtest;
using nlohmann::json;

// The drum over water and methanol: 1 kmol/s at 2 bar in; the outlet's
// estimate the inlet.  FAULT: the fixture's parameter; EXTRA: more of the
// case (an [options] table); FLOW: the inlet's water flow.
std::string drum_case(const std::string &fault, const std::string &extra = "", const std::string &flow = "0.5") {
  return "[[components]]\nid = \"WATER\"\n[[components]]\nid = \"METHANOL\"\n"
         "[[inlets]]\nid = \"IN\"\nt = 300.0\np = 200000.0\nflows = { WATER = " + flow + ", METHANOL = 0.5 }\n"
         "[[outlets]]\nid = \"OUT\"\nt = 300.0\np = 200000.0\nflows = { WATER = 0.5, METHANOL = 0.5 }\n"
         "[block]\nid = \"DRUM-1\"\nmodel = \"" + std::string(U3RUN_FIXTURES) + "/verdict_drum.so\"\n" +
         "params = { fault = \"" + fault + "\" }\n" + extra;
}

// How many lines of TEXT hold S.
int lines_of(const std::string &text, const std::string &s) {
  std::istringstream in(text);
  int n = 0;
  for (std::string line; std::getline(in, line);) n += line.find(s) != std::string::npos;
  return n;
}

// Every way in to a residual that is not finite: the solve ends with exit 1,
// naming the equations, the iteration and the point; every file it writes
// says that it failed, none holds a result.
struct NotFinite {
  const char *what, *fault, *flow;
  std::vector<const char *> said;  // in the one line of the failure
};
const NotFinite kNotFinite[] = {
    {"NaN at the start", "nan_start", "0.5",
     {"the model's residuals are not finite at the start (iteration 0)", "DRUM-1.BLKEQN_EQUIL = nan",
      "the point: DRUM-1.OUT.STR.PRES = 200000"}},
    {"NaN after two iterations", "nan_after", "0.5",
     {"the model's residuals are not finite at iteration 2", "DRUM-1.BLKEQN_PRESSURE = nan",
      "; the point: ", "DRUM-1.OUT.STR.PRES = "}},
    {"an initial value NaN", "nan_init", "0.5",
     {"at the start (iteration 0)", "DRUM-1.BLKEQN_FLOW = nan", "the point: DRUM-1.OUT.STR.FLOW = nan"}},
    {"a flow of 1e308", "", "1e308",
     {"at the start (iteration 0)", "DRUM-1.BLKEQN_ENTHALPY = -inf", "DRUM-1.IN.STR.FLOW = 1e+308"}},
    {"a Jacobian entry NaN", "nan_entry", "0.5",
     {"the model's Jacobian is not finite at the start", "DRUM-1.BLKEQN_EQUIL / DRUM-1.OUT.STR.PRES = nan"}},
};

TEST_F(U3run, WhatIsNotFiniteEndsTheSolveAndNoFileClaimsAResult) {
  for (const NotFinite &c : kNotFinite) {
    SCOPED_TRACE(c.what);
    const fs::path report = dir_ / "r.txt", summary = dir_ / "r.json", svg = dir_ / "r.svg";
    const Result r = run("--report " + report.string() + " --json " + summary.string() + " --svg " + svg.string() +
                         " " + write("drum.toml", drum_case(c.fault, "", c.flow)).string());
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_EQ(r.out.find("Converged"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Streams"), std::string::npos) << r.out;
    const std::string first = r.err.substr(0, r.err.find('\n'));
    EXPECT_EQ(first.rfind("u3run: the solve failed: ", 0), 0u) << r.err;
    for (const char *s : c.said) EXPECT_NE(first.find(s), std::string::npos) << s << "\n" << r.err;
    // The files are written, each marked failed.
    EXPECT_NE(slurp(report).find("FAILED: the solve failed: "), std::string::npos);
    const json j = json::parse(slurp(summary));
    EXPECT_EQ(j["solve"]["converged"], false);
    EXPECT_NE(j["solve"]["failure"].get<std::string>().find("not finite"), std::string::npos);
    EXPECT_NE(slurp(svg).find("<text id=\"caption\""), std::string::npos);
    EXPECT_NE(slurp(svg).find("The solve failed: "), std::string::npos);
  }
}

// check names residuals and entries that are not finite first, as such, and
// not as pattern faults.
TEST_F(U3run, CheckNamesWhatIsNotFiniteFirst) {
  struct Case {
    const char *fault, *verdict;
  } cases[] = {
      {"nan_start", "Derivative fault at 1 of 1 point: 1 residual is not finite (DRUM-1.BLKEQN_EQUIL nan); "},
      {"nan_init", "Derivative fault at 1 of 1 point: 3 residuals are not finite (DRUM-1.BLKEQN_FLOW nan, "},
      {"nan_entry", "Derivative fault at 3 of 3 points: 1 entry is not finite (DRUM-1.BLKEQN_EQUIL / "
                    "DRUM-1.OUT.STR.PRES: analytic nan, numerical 1.500e-05); "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.fault);
    const Result r = run("check " + write("drum.toml", drum_case(c.fault)).string());
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find(std::string("\n") + c.verdict), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("in one pattern only"), std::string::npos) << r.out;
  }
  // The start's values that are not finite are said, and no moved point is tried.
  const Result r = run("check " + write("drum.toml", drum_case("nan_init")).string());
  EXPECT_NE(r.out.find("Check: the residuals are not finite at the start (its values: DRUM-1.OUT.STR.FLOW is nan)"),
            std::string::npos)
      << r.out;
}

// The derivative, pattern and structure verdicts of check, with the names
// that the report, the JSON and standard output give; and in every case the
// summary is never sounder than the library's own comparison of the start in
// the same report.
struct Verdict {
  const char *what, *fault;
  int status;
  const char *out;                    // a line of standard output holds it
  const char *json_list;              // the start's list in the JSON that names FIRST / SECOND
  const char *first, *second;
};
const Verdict kVerdicts[] = {
    {"sound", "", 0, "Derivatives sound at 3 points", nullptr, nullptr, nullptr},
    // dEQUIL/dP(out) = 1.5e-5 kmol/s/Pa with its sign flipped.
    {"a wrong derivative below 1", "flipped", 1, "Derivative fault at 3 of 3 points: 1 entry differs", "differing",
     "DRUM-1.BLKEQN_EQUIL", "DRUM-1.OUT.STR.PRES"},
    // d(K F^2)/dF frozen at the start: right there, wrong at both moved points.
    {"a derivative right only at the start", "frozen", 1, "Derivative fault at 2 of 3 points: 1 entry differs",
     nullptr, nullptr, nullptr},
    // Declared entries whose value is 0 at the start, where U3NPAT finds nothing.
    {"structural entries valued 0", "zero_entry", 0, "Derivatives sound at 3 points", "analytic_zero",
     "DRUM-1.BLKEQN_ENTHALPY", "DRUM-1.OUT.STR.PRES"},
    // Structurally independent, numerically dependent: both named.
    {"dependent equations", "dependent", 1,
     "the equations DRUM-1.BLKEQN_FLOW and DRUM-1.BLKEQN_EQUIL are dependent", nullptr, nullptr, nullptr},
};

TEST_F(U3run, CheckVerdictsAgreeWithTheLibrarysComparison) {
  const std::regex shows("Jacobian comparison shows +([0-9]+) differences");
  for (const Verdict &v : kVerdicts) {
    SCOPED_TRACE(v.what);
    const fs::path report = dir_ / "r.txt";
    const Result r = run("check --report " + report.string() + " " +
                         write("drum.toml", drum_case(v.fault, "[options]\ncmpflg = \"ALL\"\n")).string());
    EXPECT_EQ(r.status, v.status) << r.out << r.err;
    EXPECT_NE(r.out.find(v.out), std::string::npos) << r.out;
    const std::string text = slurp(report);
    const json j = json::parse(slurp(report.string() + ".json"));
    const json &start = j["derivatives"]["points"][0];
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, shows)) << text;
    // The start's analytic entries that differ are those the library lists, no fewer.
    EXPECT_EQ(static_cast<std::size_t>(std::stoi(m[1])), start["differing"].size() + start["only_analytic"].size())
        << text;
    if (std::stoi(m[1]) > 0) {
      EXPECT_FALSE(j["derivatives"]["sound"].get<bool>());
    }
    if (v.json_list) {
      bool named = false;
      for (const json &e : start[v.json_list]) named = named || (e["equation"] == v.first && e["variable"] == v.second);
      EXPECT_TRUE(named) << start.dump(1);
    }
  }
  // The dependent equations by name in the JSON too, and the variables involved.
  const fs::path report = dir_ / "r.txt";
  run("check --report " + report.string() + " " + write("drum.toml", drum_case("dependent")).string());
  const json st = json::parse(slurp(report.string() + ".json"))["structure"];
  EXPECT_EQ(st["numerically_singular"], true);
  EXPECT_EQ(st["numerical_rank"], 5);
  std::vector<std::string> equations, variables;
  for (const json &e : st["dependent_equations"]) equations.push_back(e["name"]);
  for (const json &e : st["undetermined_variables"]) variables.push_back(e["name"]);
  EXPECT_EQ(equations, (std::vector<std::string>{"DRUM-1.BLKEQN_FLOW", "DRUM-1.BLKEQN_EQUIL"}));
  EXPECT_NE(std::find(variables.begin(), variables.end(), "DRUM-1.OUT.STR.PRES"), variables.end()) << st.dump(1);
}

TEST_F(U3run, RepeatedPatternEntriesAreAPatternFault) {
  const Result r = run("check " + write("drum.toml", drum_case("repeated")).string());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out.find("pattern is sound"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("u3run: the model's pattern is not sound: 1 entry is given more than once, which the interface "
                       "forbids: DRUM-1.BLKEQN_ENTHALPY / DRUM-1.OUT.STR.ENTH (entries 10 and 11)"),
            std::string::npos)
      << r.err;
}

// A moved point where the model's residuals are not finite is replaced by a
// nearer one, and said; the rule is in --help.
TEST_F(U3run, CheckTakesANearerPointWhereTheModelFailsAndSaysSo) {
  const Result r = run("check " + write("drum.toml", drum_case("nan_after")).string());
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Check: the start moved down (every variable by about 3 % of max(|x|, scale)), nearer: at 10 % "
                       "its residuals are not finite there\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Derivatives sound at 3 points"), std::string::npos) << r.out;
  EXPECT_NE(run("--help").out.find("by about 10 % (7.5 to\n"), std::string::npos);

  // A model that fails at every point about the start: said, and a fault.
  const Result away = run("check " + write("drum.toml", drum_case("nan_away")).string());
  EXPECT_EQ(away.status, 1);
  EXPECT_NE(away.out.find("Check: no point above the start could be used, the nearest 0.1 % away: at 10 % its "
                          "residuals are not finite there; at 3 % "),
            std::string::npos)
      << away.out;
  EXPECT_NE(away.out.find("\nDerivative fault: the model fails at every point tried about the start; "),
            std::string::npos)
      << away.out;
}

// With cmpflg a full run prints the verdicts without a report (the solve
// held to the step bounds, which converges in spite of the wrong entry); a failed
// solve suggests check when the derivatives or the structure are at fault,
// and only then.
TEST_F(U3run, FullRunSaysWhatCheckWould) {
  const Result flipped = run(write("drum.toml", drum_case("flipped", "[options]\ncmpflg = \"DERIV\"\nstep_bounds = \"strict\"\n")).string());
  EXPECT_EQ(flipped.status, 0) << flipped.err;
  EXPECT_EQ(lines_of(flipped.out, "Derivative fault at 3 of 3 points: 1 entry differs"), 1) << flipped.out;
  EXPECT_NE(flipped.out.find("Converged"), std::string::npos);

  struct Case {
    const char *fault;
    bool suggested;
  } cases[] = {{"flipped", true}, {"dependent", true}, {"", false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.fault);
    const Result r = run(write("drum.toml", drum_case(c.fault, "[options]\nmax_iterations = 1\n")).string());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("u3run: the solve failed: ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find("u3run: at the start, ") != std::string::npos, c.suggested) << r.err;
    if (c.suggested) {
      EXPECT_NE(r.err.find(" at fault ("), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("): u3run check --report FILE "), std::string::npos) << r.err;
    }
  }
}

}  // namespace

namespace {

// The mixer with hand-written derivatives and the exact export: check
// compares the two Jacobians entry by entry at 1e-12 and says so; an entry
// wrong by 1e-9 relative, which the finite differences' 1e-2 passes, is
// caught and named; an entry the hand-written pattern lacks is named too.
TEST_F(U3run, CheckComparesAHandWrittenJacobianWithTheExactOne) {
  std::string text = slurp(fs::path(U3RUN_CASES) / "admixer.toml");
  const std::string model = "model = \"admixer\"";
  ASSERT_NE(text.find(model), std::string::npos);
  struct Case {
    const char *fault;
    int status;
    const char *verdict;
    std::size_t differing, only_exact;
  } cases[] = {{"0", 0, "Derivatives sound at 3 points: ", 0, 0},
               {"1", 1, "Derivative fault at 3 of 3 points: 1 entry differs; ", 1, 0},
               {"2", 1, "Derivative fault at 3 of 3 points: 1 entry is in one pattern only; ", 0, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.fault);
    std::string t = text;
    t.replace(t.find(model), model.size(),
              "model = \"" + std::string(U3RUN_FIXTURES) + "/exact_mixer.so\"\nparams = { fault = " +
                  c.fault + " }");
    const fs::path report = dir_ / "r.txt", summary = dir_ / "r.json";
    const Result r = run("check --report " + report.string() + " --json " + summary.string() + " " +
                         write("mix.toml", t).string());
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    EXPECT_EQ(lines_of(r.out, c.verdict), 1) << r.out;
    EXPECT_EQ(lines_of(r.out, "tolerance 1.000e-12"), 1) << r.out;
    EXPECT_EQ(lines_of(r.out, "(exact comparison (AD))"), 1) << r.out;
    const std::string text = slurp(report);
    EXPECT_NE(text.find("Compared with: exact comparison (AD)"), std::string::npos);
    EXPECT_NE(text.find("rtol 1.000e-12, ztol 1.000e-06"), std::string::npos) << text;
    EXPECT_EQ(text.find("exact only") != std::string::npos, c.only_exact != 0) << text;
    const json j = json::parse(slurp(summary));
    EXPECT_EQ(j["derivatives"]["comparison"], "exact comparison (AD)");
    EXPECT_EQ(j["derivatives"]["tolerance"], 1e-12);
    ASSERT_EQ(j["derivatives"]["points"].size(), 3u);
    for (const json &p : j["derivatives"]["points"]) {
      ASSERT_EQ(p["differing"].size(), c.differing) << p.dump();
      EXPECT_TRUE(p["only_analytic"].empty()) << p.dump();
      ASSERT_EQ(p["only_numeric"].size(), c.only_exact) << p.dump();
      if (c.only_exact) {
        EXPECT_EQ(p["only_numeric"][0]["equation"], "MIX-1.STREQN_ENERBAL");
        EXPECT_EQ(p["only_numeric"][0]["variable"], "MIX-1.Q-IN.STR.HEAT") << p.dump();
      }
      if (c.differing == 0) continue;
      const json &e = p["differing"][0];
      EXPECT_EQ(e["equation"], "MIX-1.STREQN_ENERBAL") << e.dump();
      EXPECT_EQ(e["variable"], "MIX-1.FEED1.STR.ENTH") << e.dump();
      // 1e-9: the finite differences' tolerance of 1e-2 would pass it.
      EXPECT_GT(e["relative"].get<double>(), 5e-10) << e.dump();
      EXPECT_LT(e["relative"].get<double>(), 2e-9) << e.dump();
    }
  }
}

}  // namespace
