// lifecycle.hpp: one run of a block, as the engine runs a USER3 block:
// set-up, descriptors, streams into x, names, derivatives and their checks,
// the solve, streams back with the flash, clean-up with a census.
#ifndef U3RUN_LIFECYCLE_HPP
#define U3RUN_LIFECYCLE_HPP

#include <ostream>

#include "case_file.hpp"

namespace u3run {

enum class Mode { solve, check };

// Exit codes of u3run.
constexpr int kExitOk = 0, kExitFault = 1, kExitBadCase = 2;

struct Outcome;

// Runs the case; progress and the stream table to OUT, faults to ERR; what the checks and the
// solve found to OUTCOME when given (batch.hpp).
int run_case(const Case &c, Mode mode, std::ostream &out, std::ostream &err,
             Outcome *outcome = nullptr);

}  // namespace u3run

#endif
