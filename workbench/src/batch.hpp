// batch.hpp: several cases in one command.  `u3run CASE...` (or `u3run check CASE...`) runs
// each case in a child process of its own, u3run itself run again on that one case with the
// same options, so that a model that crashes, even by a signal, takes no other case down and
// each case has a fresh library lifecycle.  N children at a time (-j N; by default one per
// processor); each child's output is captured and printed whole, in the cases' order; then a
// summary table.  A child tells its parent what its run found on a pipe of its own (the fd in
// U3RUN_OUTCOME_FD), in one line of words, never through its printed text.
#ifndef U3RUN_BATCH_HPP
#define U3RUN_BATCH_HPP

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "lifecycle.hpp"
#include "verify.hpp"

namespace u3run {

// Exit status of several cases when a child was ended by a signal: above every status of a
// single run, so that the worst case is the highest status.
constexpr int kExitSignalled = 3;

// What a case's run found, for the summary: the checks' verdicts in a word each ("" when the
// checks did not run), and how the solve ended (none in a check, or before the solve).
struct Outcome {
  std::string derivatives;  // "sound", "fault", "numerical" (no analytic derivatives to compare)
  std::string structure;    // "sound", "deficient" (structurally), "singular" (numerically)
  std::optional<SolveOutcome> solve;
  void checked(const Findings &f);
};

// A command of several cases.
struct Batch {
  std::vector<std::string> cases;
  // The command line's words but its cases and -j, in their order: each child's options
  // (and command), its case following them.
  std::vector<std::string> options;
  // The file options given on the command line ("--report", ...): one file for several cases
  // would be written by each, so they are refused.
  std::vector<std::string> file_options;
  unsigned jobs = 0;  // 0: one per processor
};

// The count of -j: a whole number from 1 to 1024, else nullopt.
std::optional<unsigned> parse_jobs(const std::string &text);

// Runs the cases; their output and the summary to OUT, their standard error and u3run's own
// messages to ERR.  The exit status is the highest of the cases' (kExitSignalled for one
// ended by a signal); kExitBadCase, running nothing, for file options with several cases.
int run_batch(const Batch &b, const char *argv0, std::ostream &out, std::ostream &err);

// In a child of run_batch (U3RUN_OUTCOME_FD set): takes the fd from the environment and makes
// standard output line-buffered, so that what a run printed before a crash reaches the parent.
// Nothing otherwise.
void batch_child_begin();
// In such a child, at its end: its exit status and outcome to the parent.
void batch_child_end(int status, const Outcome &o);

}  // namespace u3run

#endif
