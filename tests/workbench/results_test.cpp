// results_test.cpp: u3run's results as data, read back as a model developer's own scripts read
// them: the JSON of a run (the balances rebuilt from its streams, to full precision), of a
// check and of a failed solve; fields of the case set from the command line, good and bad; a
// sweep, its JSON and its CSV parsed back, with a point that fails in the middle.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "u3run_support.hpp"

namespace {

using namespace u3runtest;
using nlohmann::json;

std::string pump_case(const std::string &params = "") {
  return "[[components]]\nid = \"WATER\"\n"
         "[[inlets]]\nid = \"IN\"\nt = 300.0\np = 101325.0\nflows = { WATER = 1.0 }\n"
         "[[outlets]]\nid = \"OUT\"\nt = 300.0\nflows = { WATER = 1.0 }\n"
         "[block]\nid = \"PUMP-1\"\nmodel = \"" +
         std::string(U3RUN_FIXTURES) + "/pump.so\"\n" + params;
}

const json &variable(const json &results, const std::string &name) {
  for (const json &v : results["variables"])
    if (v["name"] == name) return v;
  static const json none;
  ADD_FAILURE() << "no variable " << name;
  return none;
}

const json &stream(const json &results, const std::string &id) {
  for (const json &s : results["streams"])
    if (s["id"] == id) return s;
  static const json none;
  ADD_FAILURE() << "no stream " << id;
  return none;
}

// The component and energy balances of a solved block rebuilt from its results alone: every
// component's flow in equals its flow out, and the enthalpy flows in plus the heat in (minus
// the work in) equal those out plus the heat out (minus the work out).
void expect_balances(const json &r) {
  std::map<std::string, double> in, out;
  double energy_in = 0, energy_out = 0;
  for (const json &s : r["streams"]) {
    const bool inlet = s["direction"] == "in";
    if (s["kind"] == "material") {
      for (const auto &[id, f] : s["flows"].items()) (inlet ? in : out)[id] += f.get<double>();
      (inlet ? energy_in : energy_out) += s["total_flow"].get<double>() * s["enthalpy"].get<double>();
      double total = 0;
      for (const auto &[id, f] : s["flows"].items()) total += f.get<double>();
      EXPECT_LT(rel(s["total_flow"].get<double>(), total), 1e-13) << s["id"];
    } else {
      const double sign = s["kind"] == "heat" ? 1.0 : -1.0;
      (inlet ? energy_in : energy_out) += sign * s["value"].get<double>();
    }
  }
  ASSERT_FALSE(in.empty());
  for (const auto &[id, f] : in) {
    if (f == 0) EXPECT_EQ(out[id], 0) << id;
    else EXPECT_LT(rel(out[id], f), 1e-12) << id;
  }
  EXPECT_LT(std::fabs(energy_out - energy_in), 1e-12 * std::max(std::fabs(energy_in), 1e7))
      << energy_in << " in, " << energy_out << " out";
}

// The JSON of a full run on each bundled case: the schema, the case as read, the model, how the
// solve ended with every iteration, the streams and variables; the balances from the streams.
TEST_F(U3run, FullRunResultsRebuildTheBalances) {
  for (const char *name : {"default.toml", "heater.toml", "splitter.toml", "fmixer.toml"}) {
    SCOPED_TRACE(name);
    const fs::path file = write(name, bundled_case(name)), out = dir_ / "r.json";
    const Result r = run("--json " + out.string() + " " + file.string());
    ASSERT_EQ(r.status, 0) << r.err;
    const json j = json::parse(slurp(out));
    EXPECT_EQ(j["schema"], "u3run-results/1");
    EXPECT_EQ(j["command"], "run");
    EXPECT_EQ(j["exit_status"], 0);
    EXPECT_EQ(j["case"]["path"], file.string());
    EXPECT_TRUE(j["case"]["fields"]["block"].contains("model"));
    EXPECT_EQ(j["model"]["model"], j["case"]["fields"]["block"]["model"]);
    const json &solve = j["solve"];
    EXPECT_EQ(solve["converged"], true);
    EXPECT_EQ(solve["stopped"], "converged");
    // Iteration 0 (the start), then one entry a progress line.
    ASSERT_EQ(solve["history"].size(), solve["iterations"].get<std::size_t>() + 1);
    EXPECT_EQ(solve["history"].back()["residual_norm"], solve["residual_norm"]);
    EXPECT_LE(solve["residual_norm"].get<double>(), solve["tolerance"].get<double>());
    for (std::size_t k = 1; k < solve["history"].size(); ++k) {
      const json &it = solve["history"][k];
      EXPECT_EQ(it["iteration"], k);
      EXPECT_EQ(it["limited_by"].is_null(), it["limit"].is_null());
      EXPECT_NE(r.out.find(it["progress"].get<std::string>()), std::string::npos) << it["progress"];
    }
    expect_balances(j);
    ASSERT_EQ(j["variables"].size(), j["model"]["sizes"]["ny"].get<std::size_t>());
    // Each outlet's enthalpy and pressure as their variables have them, to the last digits
    // (through the table's 10 digits they would differ by about 1e-10).
    for (const json &s : j["streams"]) {
      if (s["kind"] != "material") continue;
      const std::string v = j["model"]["block"].get<std::string>() + "." + s["id"].get<std::string>() + ".STR.";
      EXPECT_EQ(variable(j, v + "PRES")["value"], s["pressure"]);
      EXPECT_LT(rel(variable(j, v + "ENTH")["value"].get<double>(), s["enthalpy"].get<double>()), 1e-13);
      EXPECT_EQ(variable(j, v + "ENTH")["fixed"], s["direction"] == "in");
    }
    // The checks ran for the file: their summary as check writes it.
    EXPECT_EQ(j["sound"], true);
    EXPECT_EQ(j["structure"]["sound"], true);
  }
}

// check writes its summary in the same document, at the same place; without a solve.
TEST_F(U3run, CheckResultsKeepTheSummary) {
  const fs::path file = write("heater.toml", bundled_case("heater.toml")), report = dir_ / "r.txt";
  const Result r = run("check --report " + report.string() + " " + file.string());
  ASSERT_EQ(r.status, 0) << r.err;
  const json j = json::parse(slurp(report.string() + ".json"));
  EXPECT_EQ(j["schema"], "u3run-results/1");
  EXPECT_EQ(j["command"], "check");
  EXPECT_FALSE(j.contains("solve"));
  EXPECT_FALSE(j.contains("streams"));
  EXPECT_EQ(j["derivatives"]["sound"], true);
  EXPECT_EQ(j["structure"]["structural_rank"], 5);
  EXPECT_EQ(j["variables"].size(), 11u);
}

// A solve that fails: converged false, why it stopped, its iterations; no streams.
TEST_F(U3run, FailedSolveResults) {
  struct Failing {
    const char *name;
    std::string text;
    const char *stopped, *failure;
    std::size_t history;  // iterations recorded, the start's included
  };
  // A model that fails at once fails before the solve (in the checks for the file): no
  // iteration.
  const Failing rows[] = {
      {"too few iterations", bundled_case("default.toml") + "max_iterations = 2\n", "max_iterations",
       "no convergence in 2 iterations", 3},
      {"a model that fails at once", pump_case("params = { surge = [0, 1e6] }\n"), "fault",
       "the model's residuals failed with IERR 7: the pump surges at this rise", 0},
      {"a model that fails at every point of the step",
       pump_case("params = { pmax = 150000 }\n[options]\nmax_iterations = 200\n"), "model_failed",
       "the outlet pressure is beyond the pump's curve, which ends at 150000 Pa, at every point tried", 0},
  };
  for (const Failing &f : rows) {
    SCOPED_TRACE(f.name);
    const fs::path out = dir_ / "r.json";
    const Result r = run("--json " + out.string() + " " + write("case.toml", f.text).string());
    EXPECT_EQ(r.status, 1) << r.err;
    const json j = json::parse(slurp(out));
    EXPECT_EQ(j["exit_status"], 1);
    EXPECT_EQ(j["solve"]["converged"], false);
    EXPECT_EQ(j["solve"]["stopped"], f.stopped);
    EXPECT_NE(j["solve"]["failure"].get<std::string>().find(f.failure), std::string::npos) << j["solve"];
    if (f.history) EXPECT_EQ(j["solve"]["history"].size(), f.history);
    else EXPECT_EQ(j["solve"]["history"].size(), j["solve"]["iterations"].get<std::size_t>() + (f.stopped != std::string("fault")));
    EXPECT_FALSE(j.contains("streams"));
    ASSERT_FALSE(j["faults"].empty());
    EXPECT_NE(j["faults"][0].get<std::string>().find(f.failure), std::string::npos) << j["faults"];
  }
}

// --set: each field set as the file would have it, seen in the results.
TEST_F(U3run, SetOverridesFieldsOfTheCase) {
  struct Set {
    std::string args;
    const char *stream, *key;
    double expected;
  };
  const Set rows[] = {
      {"--set block.params.dp=20000", "HOT", "pressure", 180000.0},
      {"--set inlets[1].p=250000 --set block.params.dp=0", "HOT", "pressure", 250000.0},
      {"--set inlets[1].t=350", "FEED", "temperature", 350.0},
      {"--set 'inlets[1].flows={ BENZENE = 0.5 }'", "HOT", "total_flow", 0.5},
      {"--set info[1].value=0 --set 'block.params.phase=\"liquid\"'", "HOT", "vapour_fraction", 0.0},
      {"--set block.params.dp=1 --set block.params.dp=2", "HOT", "pressure", 199998.0},  // the last wins
  };
  const fs::path file = write("heater.toml", bundled_case("heater.toml")), out = dir_ / "r.json";
  for (const Set &s : rows) {
    SCOPED_TRACE(s.args);
    const Result r = run(s.args + " --json " + out.string() + " " + file.string());
    ASSERT_EQ(r.status, 0) << r.err;
    const json j = json::parse(slurp(out));
    EXPECT_LT(rel(stream(j, s.stream)[s.key].get<double>(), s.expected), 1e-12) << stream(j, s.stream);
    EXPECT_FALSE(j["case"]["overrides"].empty());
    expect_balances(j);
  }
}

// A bad --set is refused as the same field in the file is, the option named in place of the
// line; exit 2, nothing written.
TEST_F(U3run, BadSetsAreRefusedNamingTheOption) {
  struct Bad {
    const char *set, *message;
  };
  const Bad rows[] = {
      {"inlets[1].t=hot", "--set inlets[1].t=hot: inlets[1].t: expected a number"},
      {"inlets[1].t=0", "--set inlets[1].t=0: inlets[1].t: a temperature must be > 0 K"},
      {"block.parms.dp=1", "--set block.parms.dp=1: block.parms: unknown field (did you mean 'params'?)"},
      {"inlet[1].t=300", "--set inlet[1].t=300: inlet: unknown field (did you mean 'inlets'?)"},
      {"inlets[1].flows.BENZEN=1",
       "--set inlets[1].flows.BENZEN=1: inlets[1].flows.BENZEN: unknown component 'BENZEN' (did you mean 'BENZENE'?"},
      {"options.cmpflg=EVERYTHING",
       "--set options.cmpflg=EVERYTHING: options.cmpflg: expected \"NO\", \"SPAT\", \"DERIV\" or \"ALL\""},
      {"block.params.dp=-5", "--set block.params.dp=-5: block.params.dp: the model refuses this value: dp must be"},
      {"block.params.colour=1", "--set block.params.colour=1: block.params.colour: the model has no such parameter"},
      // The path itself.
      {"inlets[0].t=350",
       "--set inlets[0].t=350: inlets[0]: the elements of an array are numbered from 1, as u3run's messages number "
       "them: the first is inlets[1]"},
      {"inlets[3].t=350", "--set inlets[3].t=350: inlets[3]: inlets has 1 element: inlets[2] would add one"},
      {"inlets[2].t=350", "--set inlets[2].t=350: inlets[2].id: missing field"},
      {"inlets[1].t.x=1", "--set inlets[1].t.x=1: inlets[1].t is a number, not a table"},
      {"title[1]=x", "--set title[1]=x: title is a text, not an array"},
      {"inlets..t=1", "--set inlets..t=1: 'inlets..t' is not a field's path"},
      {"dp", "--set dp: expected FIELD=VALUE"},
  };
  const fs::path file = write("heater.toml", bundled_case("heater.toml")), out = dir_ / "r.json";
  for (const Bad &b : rows) {
    SCOPED_TRACE(b.set);
    const Result r = run("--set '" + std::string(b.set) + "' --json " + out.string() + " " + file.string());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.find("u3run: " + std::string(b.message)), 0u) << r.err;
    EXPECT_FALSE(fs::exists(out));
  }
  // A warning of an overridden field names the option too, and the run goes on.
  const Result w = run("--set block.params.dp=0 --set inlets[1].p=5e9 " + file.string());
  EXPECT_NE(w.err.find("u3run: warning: --set inlets[1].p=5e9: inlets[1].p: 5e+09 Pa is above 1 GPa"), std::string::npos)
      << w.err;
}

// A CSV table as written: the header's cells and each row's, unquoted.
std::vector<std::vector<std::string>> csv(const std::string &text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char ch = line[i];
      if (quoted && ch == '"' && i + 1 < line.size() && line[i + 1] == '"') cells.back() += line[++i];
      else if (ch == '"') quoted = !quoted;
      else if (ch == ',' && !quoted) cells.emplace_back();
      else cells.back() += ch;
    }
    rows.push_back(cells);
  }
  return rows;
}

// A sweep of the heater's duty: the points linearly spaced with both ends, each from the one
// before; the CSV parsed back agrees with the JSON to the last digit, and each point's
// enthalpy rise is its duty.
TEST_F(U3run, SweepToJsonAndCsv) {
  const fs::path file = write("heater.toml", bundled_case("heater.toml")), js = dir_ / "s.json", cs = dir_ / "s.csv";
  const Result r = run("--sweep info[1].value=1e7:3e7:5 --json " + js.string() + " --csv " + cs.string() + " " +
                       file.string());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Sweep of info[1].value from 10000000 to 30000000 in 5 points: 5 solved"), std::string::npos)
      << r.out;
  EXPECT_NE(r.err.find("Point 3 of 5: info[1].value = 20000000 (from point 2's solution)"), std::string::npos);
  const json j = json::parse(slurp(js));
  EXPECT_EQ(j["schema"], "u3run-results/1");
  EXPECT_EQ(j["command"], "sweep");
  ASSERT_EQ(j["points"].size(), 5u);
  const auto rows = csv(slurp(cs));
  ASSERT_EQ(rows.size(), 6u);
  const std::vector<std::string> &head = rows[0];
  ASSERT_GE(head.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(head.begin(), head.begin() + 4),
            (std::vector<std::string>{"info[1].value", "converged", "iterations", "residual_norm"}));
  auto column = [&](const std::string &name) {
    for (std::size_t k = 0; k < head.size(); ++k)
      if (head[k] == name) return k;
    ADD_FAILURE() << "no column " << name;
    return std::size_t{0};
  };
  for (std::size_t k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    const json &p = j["points"][k], &res = p["results"];
    const std::vector<std::string> &row = rows[k + 1];
    ASSERT_EQ(row.size(), head.size());
    const double duty = 1e7 + 5e6 * static_cast<double>(k);
    EXPECT_EQ(p["value"], duty);
    EXPECT_EQ(std::stod(row[0]), duty);
    EXPECT_EQ(row[1], "true");
    EXPECT_EQ(std::stoll(row[2]), res["solve"]["iterations"]);
    if (k == 0) EXPECT_TRUE(p["started_from"].is_null());
    else EXPECT_EQ(p["started_from"], k);
    // Every variable and stream column as the JSON has it, exactly.
    for (const json &v : res["variables"]) EXPECT_EQ(std::stod(row[column(v["name"])]), v["value"]) << v["name"];
    EXPECT_EQ(std::stod(row[column("HOT.T")]), stream(res, "HOT")["temperature"]);
    EXPECT_EQ(std::stod(row[column("HOT.P")]), 185000.0);
    EXPECT_EQ(std::stod(row[column("HOT.FLOW")]), 1.0);
    const double rise = std::stod(row[column("HEAT-1.HOT.STR.ENTH")]) - std::stod(row[column("HEAT-1.FEED.STR.ENTH")]);
    EXPECT_LT(rel(rise, duty), 1e-12);
    expect_balances(res);
  }
}

// A pump that surges in the middle of a sweep of its rise: that point fails and is said, the
// sweep goes on from the last good point's solution (its variables' values are the next
// point's start), and the exit status is 1.
TEST_F(U3run, SweepGoesOnPastAFailingPoint) {
  const fs::path file = write("pump.toml", pump_case("params = { surge = [2.5e5, 3.5e5] }\n")), js = dir_ / "s.json",
                 cs = dir_ / "s.csv";
  const Result r =
      run("--sweep block.params.dp=1e5:5e5:5 --json " + js.string() + " --csv " + cs.string() + " " + file.string());
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("u3run: the model's residuals failed with IERR 7: the pump surges at this rise"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("u3run: point 3 (block.params.dp = 300000) failed (exit status 1); the sweep goes on from "
                       "point 2's solution"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("Point 4 of 5: block.params.dp = 400000 (from point 2's solution)"), std::string::npos);
  EXPECT_NE(r.out.find("5 points: 4 solved, 1 failed"), std::string::npos) << r.out;
  const json j = json::parse(slurp(js));
  EXPECT_EQ(j["exit_status"], 1);
  const std::vector<int> status = {0, 0, 1, 0, 0};
  const std::vector<json> from = {nullptr, 1, 2, 2, 4};
  for (std::size_t k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    const json &p = j["points"][k];
    EXPECT_EQ(p["exit_status"], status[k]);
    EXPECT_EQ(p["started_from"], from[k]);
    EXPECT_EQ(p["results"]["solve"]["converged"], status[k] == 0);
    if (status[k] != 0) continue;
    // Outlet pressure = inlet + rise.
    EXPECT_EQ(stream(p["results"], "OUT")["pressure"], 101325.0 + 1e5 * static_cast<double>(k + 1));
    // Started from the good point before it: its free variables' values.
    if (k > 0) {
      const json &prev = j["points"][from[k].get<std::size_t>() - 1]["results"];
      for (const char *name : {"PUMP-1.OUT.STR.PRES", "PUMP-1.OUT.STR.ENTH"})
        EXPECT_EQ(variable(p["results"], name)["start"], variable(prev, name)["value"]) << name;
    }
  }
  // The failing point's row: converged false, no values.
  const auto rows = csv(slurp(cs));
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[3][0], "300000");
  EXPECT_EQ(rows[3][1], "false");
  for (std::size_t c = 3; c < rows[3].size(); ++c) EXPECT_EQ(rows[3][c], "") << rows[0][c];
  EXPECT_EQ(rows[5][1], "true");
  // From the good point before, fewer iterations than from the case's estimates.
  const Result cold = run("--set block.params.dp=500000 --json " + (dir_ / "cold.json").string() + " " + file.string());
  ASSERT_EQ(cold.status, 0) << cold.err;
  EXPECT_LT(j["points"][4]["results"]["solve"]["iterations"].get<int>(),
            json::parse(slurp(dir_ / "cold.json"))["solve"]["iterations"].get<int>());
}

// Bad sweeps and options that do not go with them: exit 2, before any point runs.
TEST_F(U3run, BadSweepsAreRefused) {
  struct Bad {
    const char *args, *message;
  };
  const Bad rows[] = {
      {"--sweep info[1].value", "u3run: --sweep info[1].value: expected FIELD=FROM:TO:N"},
      {"--sweep info[1].value=1:2", "u3run: --sweep info[1].value=1:2: expected FIELD=FROM:TO:N"},
      {"--sweep info[1].value=1:2:1", "u3run: --sweep info[1].value=1:2:1: N must be a whole number from 2"},
      {"--sweep info[1].value=a:2:3", "u3run: --sweep info[1].value=a:2:3: FROM and TO must be finite numbers"},
      {"--sweep inlets[1].t=-10:10:3",
       "u3run: --sweep inlets[1].t=-10:10:3 (point 1, -10): inlets[1].t: a temperature must be > 0 K"},
      {"--sweep block.model=1:2:3", "u3run: --sweep block.model=1:2:3 (point 1, 1): block.model: expected a text"},
      {"--sweep inlets[1].flws=1:2:3",
       "u3run: --sweep inlets[1].flws=1:2:3 (point 1, 1): inlets[1].flws: unknown field (did you mean 'flows'?)"},
      {"check --sweep info[1].value=1:2:3", "u3run: check takes no --sweep"},
      {"--csv x.csv", "u3run: --csv writes the points of a --sweep"},
      {"--sweep info[1].value=1:2:3 --report r.txt", "u3run: --sweep writes its points to --json and --csv"},
      {"--sweep info[1].value=1:2:3 --sweep info[1].value=1:2:3", "u3run: one --sweep at most"},
  };
  const fs::path file = write("heater.toml", bundled_case("heater.toml"));
  for (const Bad &b : rows) {
    SCOPED_TRACE(b.args);
    const Result r = run(std::string(b.args) + " --json " + (dir_ / "s.json").string() + " " + file.string());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.find(b.message), 0u) << r.err;
    EXPECT_EQ(r.err.find("Point 1"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_ / "s.json"));
  }
}

TEST_F(U3run, HelpDocumentsResultsOverridesAndSweeps) {
  const Result r = run("--help");
  EXPECT_EQ(r.status, 0);
  for (const char *s : {"--json PATH", "u3run-results/1", "--set FIELD=VALUE", "numbered from 1", "--sweep FIELD=FROM:TO:N",
                        "last good point's solution", "--csv PATH", "ID.T, ID.P and ID.FLOW"})
    EXPECT_NE(r.out.find(s), std::string::npos) << s;
}

}  // namespace
