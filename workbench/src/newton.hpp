// newton.hpp: Newton's method on the compressed problem, with KLU.
#ifndef U3RUN_NEWTON_HPP
#define U3RUN_NEWTON_HPP

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "compress.hpp"

namespace u3run {

// The full problem: residuals (NEQ) and Jacobian values in the order of the
// full pattern, at full x.  A failed evaluation throws std::runtime_error.
class System {
 public:
  virtual ~System() = default;
  virtual void residuals(std::vector<double> &x, std::vector<double> &f) = 0;
  // The same at a trial point of the solve: false, with the reason in WHY,
  // when the model could not evaluate its residuals there (it said so), so
  // that the step is taken for too long; any other fault throws.
  virtual bool residuals_at(std::vector<double> &x, std::vector<double> &f, std::string &) {
    residuals(x, f);
    return true;
  }
  virtual void jacobian(std::vector<double> &x, std::vector<double> &vjac) = 0;
  // "" when the residuals F at X and the Jacobian's values VJAC there (either
  // null: not looked at) are all finite; else which are not, by name, WHERE
  // ("at iteration 2"), and the values there of the variables they involve.
  virtual std::string not_finite(const std::vector<double> &, const std::vector<double> *,
                                 const std::vector<double> *, const std::string &) const {
    return "";
  }
};

struct Bounds {
  std::vector<double> lb, ub, sbnd, scl;  // full, one per variable
  std::vector<std::string> names;         // the variables' names, for the progress lines
};

// One iteration of the solve, as its progress line gives it (iteration 0: the start, its norm
// alone).
struct Iteration {
  std::int64_t iteration = 0;
  double norm = 0;        // the weighted residual norm after it (of the point kept)
  double trial = 0;       // the norm at the point tried (NaN: the model could not evaluate it)
  double step = 0;        // the scaled norm of the step tried
  double radius = 0;      // the region's radius it was tried with (NaN: strict step bounds)
  bool accepted = true;   // the step was taken (else x stayed, and the next is shorter)
  std::string limited_by;  // the variable that limited the step ("" none: the whole step)
  std::string limit;       // how: "region", "step_bound" or "bound" ("" none)
  std::int64_t at_bounds = 0;  // the variables held at a bound by the step
  std::string refused;         // the model's reason where it could not evaluate the point
  std::string progress;        // the progress line's last column, as printed
};

struct NewtonSettings {
  std::int64_t max_iterations = 50;
  double tolerance = 1e-10;
  // Every step within the step bounds (the model interface's promise taken
  // literally), in place of the trust region that starts at them.
  bool strict = false;
  // Each iteration recorded here as it ends (none: not recorded), so that a solve ended by a
  // fault keeps the iterations before it.
  std::vector<Iteration> *log = nullptr;
};

struct NewtonResult {
  bool converged = false;
  std::int64_t iterations = 0;
  double norm = 0;
  std::string failure;  // why it stopped, when it did not converge
  // Why it stopped, in a word: "converged", "max_iterations", "not_finite", "singular",
  // "no_reduction" (no step however short reduces the norm), "model_failed" (the model could
  // not evaluate its residuals anywhere along the step), "not_square", "nothing_free",
  // "analysis_failed".
  std::string stop;
};

// Each equation's weight: 1 over its largest |dF/dx| * max(|x|, scale) at
// X, so that the norm compares residuals of flows, enthalpies and pressures
// alike (1 for an equation without such an entry).  VJAC holds the values of
// the pattern IROW, ICOL.
std::vector<double> equation_weights(std::int64_t neq, const std::vector<std::int64_t> &irow,
                                     const std::vector<std::int64_t> &icol,
                                     const std::vector<double> &vjac, const std::vector<double> &x,
                                     const std::vector<double> &scl);

// The residual norm (U3RMSERR): of the residuals of the retained equations,
// each weighted by W (one per full equation).
double residual_norm(const Compression &c, const std::vector<double> &f,
                     const std::vector<double> &w);

// Solves from X (changed in place); one progress line per iteration to OUT,
// naming the variable that limited the step.  Each step is the Newton step
// shortened as a whole to a region: the box of the step bounds times a
// radius, 1 at the first iteration, then updated on the ratio of the actual
// to the predicted (linear) reduction of the weighted residual norm as in
// Nocedal and Wright's trust-region Algorithm 4.1: shrunk to a quarter of
// the step below 1/4, doubled above 3/4 when the region limited the step, a
// step that does not reduce the norm (ratio below 1e-4), or at whose end the
// model cannot evaluate its residuals, rejected; then each variable kept
// within its bounds.  With S.strict the radius stays 1.
NewtonResult newton(System &sys, const Compression &c, const std::vector<std::int64_t> &irow,
                    const std::vector<std::int64_t> &icol, std::vector<double> &x, const Bounds &b,
                    const NewtonSettings &s, std::ostream &out);

// A number for a progress line: two significant digits, "<1e-12" below that.
std::string norm_text(double v);

}  // namespace u3run

#endif
