// batch_test.cpp: several cases in one command.  Each case runs in a child of its own: its
// output is printed whole and in the cases' order whatever the count of children at a time,
// exactly as the case's own run prints it; a model that crashes (by a signal) or ends its
// process early takes no other case down, and the summary names how each case ended; the exit
// status is the worst case's.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "u3run_support.hpp"

namespace {

using namespace u3runtest;

const std::vector<std::string> kBundled = {"default.toml", "heater.toml", "equilibrium.toml", "splitter.toml",
                                           "fmixer.toml"};

std::string bundled_path(const std::string &name) { return (fs::path(U3RUN_CASES) / name).string(); }

// A case of the pipe fixture that fails, crashes or waits as PARAMS ask (pipe_fixture.cpp).
std::string pipe_case(const std::string &params) {
  return "[[components]]\nid = \"WATER\"\n[[components]]\nid = \"METHANOL\"\n"
         "[[inlets]]\nid = \"IN\"\nt = 300.0\np = 200000.0\nflows = { WATER = 0.5, METHANOL = 0.5 }\n"
         "[[outlets]]\nid = \"OUT\"\nt = 300.0\np = 200000.0\nflows = { WATER = 0.5, METHANOL = 0.5 }\n"
         "[block]\nid = \"PIPE-1\"\nmodel = \"" +
         std::string(U3RUN_FIXTURES) + "/pipe_failing.so\"\nparams = { " + params + " }\n";
}

std::string joined(const std::vector<std::string> &words) {
  std::string s;
  for (const auto &w : words) s += " " + w;
  return s;
}

// The output of each case by its header ("Case K of N: PATH"), and the summary's rows by
// case: exit, solve, iterations, derivatives, structure.
struct Printed {
  std::vector<std::string> paths, sections;
  std::map<std::string, std::vector<std::string>> rows;
  std::string last;  // the summary's last line
};

Printed printed(const std::string &out) {
  Printed p;
  std::istringstream in(out);
  std::string line;
  bool summary = false;
  // Each case's output is followed by a blank line, before the next header or the summary.
  auto close_section = [&] {
    if (!p.sections.empty() && !p.sections.back().empty() && p.sections.back().back() == '\n')
      p.sections.back().pop_back();
  };
  while (std::getline(in, line)) {
    if (summary) {
      std::istringstream w(line);
      std::vector<std::string> cells;
      for (std::string c; w >> c;) cells.push_back(c);
      if (line.rfind("Exit status ", 0) == 0) p.last = line;
      else if (!cells.empty() && cells[0] != "case")
        p.rows[cells[0]] = std::vector<std::string>(cells.begin() + 1, cells.end());
    } else if (line.rfind("Case ", 0) == 0 && line.find(" of ") != std::string::npos &&
               line.find(": ") != std::string::npos) {
      close_section();
      p.paths.push_back(line.substr(line.find(": ") + 2));
      p.sections.emplace_back();
    } else if (line.rfind("Summary of ", 0) == 0) {
      close_section();
      summary = true;
    } else if (!p.sections.empty())
      p.sections.back() += line + "\n";
  }
  return p;
}

// A slow case, then every bundled case, one at a time, three at a time and one per processor:
// the same output and standard error, in the cases' order (the slow case first, though the
// others end before it), each case's section exactly its own run's; the summary has each
// case's iterations (a full run) or verdicts (check).
TEST_F(U3run, SeveralCasesPrintInTheirOrderWhateverTheJobs) {
  std::vector<std::string> names = {"slow"}, paths = {write("slow.toml", pipe_case("pause = 0.3")).string()};
  for (const auto &c : kBundled) {
    names.push_back(c);
    paths.push_back(bundled_path(c));
  }
  for (const std::string command : {"", "check "}) {
    SCOPED_TRACE(command);
    const Result one = run("-j 1 " + command + joined(paths)), three = run(command + "-j3" + joined(paths)),
                 all = run(command + joined(paths));
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(three.status, 0);
    EXPECT_EQ(all.status, 0);
    EXPECT_EQ(three.out, one.out);
    EXPECT_EQ(all.out, one.out);
    EXPECT_EQ(three.err, one.err);
    const Printed p = printed(one.out);
    EXPECT_EQ(p.paths, paths);
    ASSERT_EQ(p.sections.size(), paths.size());
    for (std::size_t k = 0; k < paths.size(); ++k) {
      SCOPED_TRACE(paths[k]);
      const Result alone = run(command + paths[k]);
      EXPECT_EQ(p.sections[k], alone.out);
      const auto &row = p.rows.at(paths[k]);
      ASSERT_EQ(row.size(), 5u);
      EXPECT_EQ(row[0], "0");
      if (command.empty()) {
        EXPECT_EQ(row[1], "converged");
        const std::string converged = "Converged in " + row[2] + (row[2] == "1" ? " iteration\n" : " iterations\n");
        EXPECT_NE(alone.out.find(converged), std::string::npos) << converged;
      } else {
        EXPECT_EQ(row[1], "-");
        EXPECT_EQ(row[2], "-");
        // The reactor has no analytic derivatives; every other model's are sound.
        EXPECT_EQ(row[3], names[k] == "equilibrium.toml" ? "numerical" : "sound");
        EXPECT_EQ(row[4], "sound");
      }
    }
    EXPECT_EQ(p.last, "Exit status 0 (the worst case's): 6 succeeded");
  }
}

// Cases among which a model crashes, ends its process early, fails or is given a bad case:
// the other cases still run and print, the output up to the crash is kept, the summary and
// standard error name how each ended, and the exit status is the worst case's: a signal
// worst of all (3), a bad case (2) above a fault (1).  With one and with four at a time, in a
// full run and in a check.
struct Mixed {
  const char *name;
  std::vector<std::string> cases;  // bundled case names, or fixture cases: "abort", "segv", "exit", "fail", "bad"
  int status;
  const char *last;  // the summary's last line
};
const Mixed kMixed[] = {
    {"aborting and crashing models among good cases",
     {"default.toml", "abort", "heater.toml", "segv", "splitter.toml"},
     3,
     "Exit status 3 (the worst case's): 3 succeeded, 2 ended by a signal"},
    {"a crash beside a bad case and a fault", {"bad", "segv", "fail"}, 3,
     "Exit status 3 (the worst case's): 1 a fault, 1 a bad case or usage, 1 ended by a signal"},
    {"a bad case above a fault", {"fail", "default.toml", "bad"}, 2,
     "Exit status 2 (the worst case's): 1 succeeded, 1 a fault, 1 a bad case or usage"},
    // A model that calls exit(0) in the middle of its run: a fault, not a success.
    {"a model that ends its process with status 0", {"exit", "heater.toml"}, 1,
     "Exit status 1 (the worst case's): 1 succeeded, 1 a fault"},
};

TEST_F(U3run, CrashingModelTakesNoOtherCaseDownAndTheWorstStatusIsTheRuns) {
  const std::map<std::string, std::string> fixtures = {
      {"abort", pipe_case("crash = \"abort\"")},
      {"segv", pipe_case("crash = \"segv\"")},
      {"exit", pipe_case("crash = \"exit\"")},
      {"fail", pipe_case("fail = \"residuals\", message = \"no enthalpy\"")},
      {"bad", pipe_case("colour = \"red\"")}};
  // How each fixture case ends: its summary's exit cell, its line on standard error.
  const std::map<std::string, std::pair<std::string, std::string>> ends = {
      {"abort", {"SIGABRT", ": the run was ended by SIGABRT ("}},
      {"segv", {"SIGSEGV", ": the run was ended by SIGSEGV ("}},
      {"exit", {"1 unfinished", ": the run ended with exit status 1 before it came to its end"}},
      {"fail", {"1", "u3run: the model's residuals failed with IERR 7: no enthalpy\n"}},
      {"bad", {"2", "bad.toml:18: block.params.colour: the model has no such parameter"}}};
  for (const auto &m : kMixed) {
    std::vector<std::string> paths;
    for (const auto &c : m.cases)
      paths.push_back(fixtures.count(c) ? write(c + ".toml", fixtures.at(c)).string() : bundled_path(c));
    for (const std::string command : {"", "check "})
      for (const std::string jobs : {"-j 1 ", "-j 4 "}) {
        SCOPED_TRACE(std::string(m.name) + ": " + command + jobs);
        const Result r = run(jobs + command + joined(paths));
        EXPECT_EQ(r.status, m.status) << r.out << r.err;
        const Printed p = printed(r.out);
        EXPECT_EQ(p.paths, paths);
        ASSERT_EQ(p.sections.size(), paths.size()) << r.out;
        EXPECT_EQ(p.last, m.last) << r.out;
        for (std::size_t k = 0; k < paths.size(); ++k) {
          SCOPED_TRACE(m.cases[k]);
          const auto &row = p.rows.at(paths[k]);
          ASSERT_GE(row.size(), 5u);
          if (!ends.count(m.cases[k])) {
            EXPECT_EQ(row[0], "0");
            EXPECT_NE(p.sections[k].find(command.empty() ? "Converged in " : "Structure sound"), std::string::npos)
                << p.sections[k];
            continue;
          }
          const auto &[cell, said] = ends.at(m.cases[k]);
          EXPECT_EQ(row[0] + (row.size() > 5 ? " " + row[1] : ""), cell);
          EXPECT_NE(r.err.find(said), std::string::npos) << r.err;
          if (said[0] == ':') {
            EXPECT_NE(r.err.find("u3run: " + paths[k] + said), std::string::npos) << r.err;
          }
          // What the run printed before its model crashed is kept.
          if (m.cases[k] != "bad") {
            EXPECT_EQ(p.sections[k].find("Block PIPE-1 ("), 0u) << p.sections[k];
            if (m.cases[k] != "fail") {
              EXPECT_NE(p.sections[k].find("pipe: crashing by " + m.cases[k] + "\n"), std::string::npos)
                  << p.sections[k];
            }
          }
        }
      }
  }
}

// Files named on the command line would be written by each case: refused with several cases,
// nothing run; a bad count of cases at a time is refused; -j with one case runs it as ever,
// without a header or a summary.
// One case whose model ends the process with exit(0) in the middle of its run: a fault, exit 1,
// whatever status the model passed, and what the run printed before is kept.
TEST_F(U3run, AModelThatEndsTheProcessIsAFault) {
  for (const std::string command : {"", "check "}) {
    SCOPED_TRACE(command);
    const Result r = run(command + write("exit.toml", pipe_case("crash = \"exit\"")).string());
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("u3run: the process was ended (exit) before the run came to its end: a fault of "
                         "the model\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("Block "), std::string::npos) << r.out;
  }
}

TEST_F(U3run, SeveralCasesRefuseOneOutputFileAndABadCount) {
  const std::string a = bundled_path("default.toml"), b = bundled_path("heater.toml");
  for (const std::string option : {"--report", "--svg", "--json"}) {
    SCOPED_TRACE(option);
    const std::string file = (dir_ / "out.file").string();
    const Result r = run(option + " " + file + " " + a + " " + b);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "u3run: " + option +
                         " names one file, which each of the 2 cases would write over: give the files in each "
                         "case's [output], or run the cases one at a time (u3run --help for the usage)\n");
    EXPECT_FALSE(fs::exists(file));
  }
  for (const std::string jobs : {"-j 0", "-j", "-jx", "-j 1025", "-j -1", "-j 2.5"}) {
    SCOPED_TRACE(jobs);
    const Result r = run(a + " " + b + " " + jobs);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("-j needs a count of cases at a time, from 1 to 1024"), std::string::npos) << r.err;
  }
  const Result alone = run(a), with_jobs = run("-j 4 " + a);
  EXPECT_EQ(with_jobs.status, 0);
  EXPECT_EQ(with_jobs.out, alone.out);
  EXPECT_EQ(with_jobs.out.find("Summary of"), std::string::npos);
}

}  // namespace
