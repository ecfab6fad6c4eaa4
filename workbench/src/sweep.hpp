// sweep.hpp: a parametric study, --sweep FIELD=FROM:TO:N: the case solved at N values of one
// field, each point from the previous good point's solution, in one process and one library
// lifecycle per point; the points to one JSON file and one CSV file, the progress on standard
// error.
#ifndef U3RUN_SWEEP_HPP
#define U3RUN_SWEEP_HPP

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "overrides.hpp"

namespace u3run {

struct Sweep {
  std::string field;
  double from = 0, to = 0;
  std::int64_t n = 0;
  std::string origin;  // "--sweep FIELD=FROM:TO:N"
};

// The sweep of "FIELD=FROM:TO:N"; CaseError, naming the option, for a bad one.
Sweep parse_sweep(const std::string &arg);

// The N values of the sweep, from FROM to TO linearly, both ends exactly.
std::vector<double> sweep_values(const Sweep &s);

// Runs the sweep on the case file PATH with the overrides SETS; the points' results to JSON
// and CSV (either "" : none; JSON "" takes the case's output.json), the progress of each point
// to ERR, a table of the points to OUT.  The exit status is the worst of the points' (2 for a
// case that is refused at any point before one runs).
int run_sweep(const std::string &path, const std::vector<Override> &sets, const Sweep &s,
              const std::string &json, const std::string &csv, std::ostream &out,
              std::ostream &err);

}  // namespace u3run

#endif
