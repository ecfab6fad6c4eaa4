// verify.hpp: the derivative and structure checks of a run as the report,
// the JSON summary and the spy plot give them, and the points about the
// start at which the derivatives are checked.
#ifndef U3RUN_VERIFY_HPP
#define U3RUN_VERIFY_HPP

#include <cstdint>
#include <string>
#include <vector>

#include "analysis.hpp"

namespace u3run {

// What the checks found, with the names they are reported by: the full
// problem's for the derivatives, the compressed one's for the structure.
struct Findings {
  DerivativeCheck derivatives;
  StructuralReport structure;
  Names full, compressed;
  Entries analytic, numeric;       // the start's patterns, for the spy plot
  std::vector<std::string> notes;  // how the points were chosen, when not as planned
};

// How the solve of a full run ended, for its files.
struct SolveOutcome {
  bool converged = false;
  std::int64_t iterations = 0;
  double norm = 0;
  std::string failure;
  std::string stop;  // why it stopped, in a word (NewtonResult::stop)
  double tolerance = 0;
  std::int64_t max_iterations = 0;
};

// The moves of the derivative check's points, nearest last: a point where
// the model fails or its residuals are not finite is replaced by the next.
inline constexpr double kMoves[] = {0.1, 0.03, 0.01, 0.003, 0.001};

// Point K (1 or 2) about X: every variable j moved by SIZE x u_j x
// max(|x_j|, scale_j), up at point 1 and down at point 2, with u_j in
// [0.75, 1.25) from a golden-ratio sequence over j (so that no two columns
// move in proportion); a move that would leave the bounds is made the other
// way, and the value then kept within them.  Deterministic.
std::vector<double> perturbed(const std::vector<double> &x, const std::vector<double> &lb,
                              const std::vector<double> &ub, const std::vector<double> &scl, int k,
                              double size = kMoves[0]);
std::string perturbed_label(int k, double size = kMoves[0]);

Entries to_entries(std::int64_t nrows, std::int64_t ncols, const std::vector<std::int64_t> &row,
                   const std::vector<std::int64_t> &col, const std::vector<double> &val);

// Sound: the derivatives agree, and the square system has full structural
// rank and factorises at the start.
bool sound(const Findings &f);
// The report's sections: the derivative summary, then the structure (then
// the solve's end, when there was one).
std::string findings_text(const Findings &f, const SolveOutcome *solve = nullptr);
std::string solve_text(const SolveOutcome &s);
// The JSON summary, with "solve" when there was one.
std::string findings_json(const Findings &f, const SolveOutcome *solve = nullptr);
// The two verdicts, a line each, for standard output.
std::string findings_verdicts(const Findings &f);

}  // namespace u3run

#endif
