// results.hpp: what a run leaves behind as data, and its JSON document: the case, the model,
// how the solve went and every iteration of it, the streams, the variables, and the checks'
// summary when they ran.  The schema is "u3run-results/1" (docs/workbench.md).
#ifndef U3RUN_RESULTS_HPP
#define U3RUN_RESULTS_HPP

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "case_file.hpp"
#include "newton.hpp"
#include "verify.hpp"

namespace u3run {

inline constexpr char kResultsSchema[] = "u3run-results/1";

// A stream of the block after the run: a material stream's state, or an information stream's
// value.
struct StreamResult {
  std::string id;
  std::string kind;                                          // "material", "heat" or "work"
  std::string direction;                                     // "in" or "out"
  double t = 0, p = 0, vfrac = 0, total = 0, h = 0, mw = 0;  // K, Pa, -, kmol/s, J/kmol, kg/kmol
  std::vector<double> flows;  // kmol/s, one per component of the case, in its order
  double value = 0;           // W, of an information stream
};

// A variable of the block, by its name.
struct VariableResult {
  std::string name;
  double value = 0, start = 0, lower = 0, upper = 0, scale = 0, step_bound = 0;
  bool fixed = false;
};

// The model's sizes from set-up.
struct Sizes {
  std::int64_t nys = 0, nyown = 0, neq = 0, nzmax = 0;
};

// Everything a run found, in the order the run finds it; what it did not reach stays empty.
struct RunRecord {
  int status = 0;
  std::vector<std::string> faults;  // the run's messages of faults, as on standard error
  std::string library;              // the model's library, once loaded
  bool analytic = false;
  std::optional<Sizes> sizes;
  std::optional<Findings> findings;
  std::optional<SolveOutcome> solve;
  std::vector<Iteration> iterations;
  std::vector<StreamResult> streams;      // after a solve that converged
  std::vector<VariableResult> variables;  // once named; their values where the run ended
};

// The values by name that a run starts from in place of its estimates (a sweep's previous
// point): the variables that are free there.
using Estimates = std::map<std::string, double>;

// The free variables' values of a run, as estimates for the next.
Estimates solution(const RunRecord &r);

// The run's JSON document; CHECK: the run was `u3run check`.
nlohmann::ordered_json results_json(const Case &c, bool check, const RunRecord &r);

}  // namespace u3run

#endif
