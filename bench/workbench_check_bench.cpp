// workbench_check_bench.cpp: `u3run check` on a generated block of 100 material streams of
// 200 components each: 99 inlets and a heat stream into one outlet, through the bundled
// mixer (the stream-set balances, one per component with the overall mass balance and the
// energy balance, and the outlet's pressure equation): 20,300 variables, 203 equations.
//
// One whole check as u3run runs it: the case file read, the library's pattern check and
// comparisons (cmpflg ALL, print level 1), the derivatives at the start and at two points
// about it, the structure of the 203 x 203 square system, the report and the JSON summary
// written. Beside the total time it reports the share of each of the three (u3run's own
// timers, as `u3run --profile` prints them): the library (the workbench's calls of the
// exports), the model (its functions, with the library routines it calls itself: U3SRES,
// U3SJAC, ...), the workbench's own code (case reading, assembly, comparisons, the
// factorisation of the structure, reports). The workbench's share must stay below the two
// others together.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "case_file.hpp"
#include "lifecycle.hpp"
#include "profile.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kInlets = 99, kComponents = 200;

// The case: component Cnnn takes the data of one of the ten bundled components in turn.
std::string generated_case() {
  const char *data[] = {"water",   "methanol", "ethanol", "benzene", "toluene",
                        "nitrogen", "oxygen",  "carbon dioxide", "methane", "propane"};
  std::ostringstream o;
  o << "title = \"Check benchmark: " << kInlets << " inlets of " << kComponents << " components\"\n";
  for (int c = 1; c <= kComponents; ++c) {
    char id[8];
    std::snprintf(id, sizeof id, "C%03d", c);
    o << "[[components]]\nid = \"" << id << "\"\ndata = \"" << data[(c - 1) % 10] << "\"\n";
  }
  auto flows = [&](double scale) {
    std::ostringstream f;
    f << "flows = { ";
    for (int c = 1; c <= kComponents; ++c) {
      char id[8];
      std::snprintf(id, sizeof id, "C%03d", c);
      f << (c > 1 ? ", " : "") << id << " = " << scale * (1.0 + 0.01 * (c % 7));
    }
    return f.str() + " }\n";
  };
  for (int s = 1; s <= kInlets; ++s)
    o << "[[inlets]]\nid = \"F" << s << "\"\nt = " << 300.0 + (s % 5) << "\np = " << 2.0e5 + 100.0 * (s % 3)
      << "\n" << flows(1e-3);
  o << "[[info]]\nid = \"Q\"\nkind = \"heat\"\nvalue = 1.0e6\n";
  o << "[[outlets]]\nid = \"P\"\nt = 310.0\np = 2.0e5\n" << flows(1e-3 * kInlets);
  o << "[block]\nid = \"MIX\"\nmodel = \"mixer\"\n[options]\ncmpflg = \"ALL\"\nprint = 1\n";
  return o.str();
}

void WorkbenchCheck(benchmark::State &state) {
  const fs::path dir = fs::temp_directory_path() / ("u3bench_check_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path file = dir / "block.toml";
  std::ofstream(file) << generated_case();
  double library = 0, model = 0, workbench = 0, total = 0;
  for (auto _ : state) {
    u3run::profile().start();
    u3run::Case c = u3run::read_case(file.string());
    c.report = (dir / "block.report").string();
    std::ostringstream out, err;
    const int status = u3run::run_case(c, u3run::Mode::check, out, err);
    u3run::Profile &p = u3run::profile();
    p.settle();
    if (status != 0) {
      state.SkipWithError(("check failed: " + err.str()).c_str());
      break;
    }
    library += p.seconds(u3run::Share::library);
    model += p.seconds(u3run::Share::model);
    workbench += p.seconds(u3run::Share::workbench);
    total += p.total();
  }
  fs::remove_all(dir);
  const double n = static_cast<double>(state.iterations());
  if (n > 0 && total > 0) {
    state.counters["total_s"] = total / n;
    state.counters["library_%"] = 100.0 * library / total;
    state.counters["model_%"] = 100.0 * model / total;
    state.counters["workbench_%"] = 100.0 * workbench / total;
    state.counters["wb/(lib+model)"] = workbench / (library + model);
  }
}
BENCHMARK(WorkbenchCheck)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

}  // namespace
