// lifecycle.hpp: one run of a block, as the engine runs a USER3 block:
// set-up, descriptors, streams into x, names, derivatives and their checks,
// the solve, streams back with the flash, clean-up with a census.
#ifndef U3RUN_LIFECYCLE_HPP
#define U3RUN_LIFECYCLE_HPP

#include <ostream>

#include "case_file.hpp"
#include "results.hpp"

namespace u3run {

enum class Mode { solve, check };

// Exit codes of u3run.
constexpr int kExitOk = 0, kExitFault = 1, kExitBadCase = 2;

struct Outcome;

// What a caller asks of a run beyond the case: values to start from in place of the
// estimates (by name, on the variables free at the start), and a record of what it found.
struct RunControl {
  const Estimates *start = nullptr;
  RunRecord *record = nullptr;
  bool in_sweep = false;  // a point of a sweep, which writes no report
  Outcome *outcome = nullptr;  // what the checks and the solve found, for a batch (batch.hpp)
};

// Runs the case; progress and the stream table to OUT, faults to ERR; the files of the case's
// output (report, JSON results, spy plot) written at the end.
int run_case(const Case &c, Mode mode, std::ostream &out, std::ostream &err,
             const RunControl &control = {});

}  // namespace u3run

#endif
