// checks.hpp: the checks of a run: the derivatives at the start and at two points about it (the
// model's against the numerical ones), the structure of the compressed square system with its
// values at the start, and, at a point of the solve, what is not finite, by name.
#ifndef U3RUN_CHECKS_HPP
#define U3RUN_CHECKS_HPP

#include <optional>
#include <string>
#include <vector>

#include "analysis.hpp"
#include "block.hpp"
#include "compress.hpp"
#include "model_calls.hpp"
#include "numeric_layer.hpp"
#include "verify.hpp"

namespace u3run {

// The patterns of a run: the model's own (when it has one), the one the solve uses, the
// numerical one at the start (once found), and the solve's compressed problem.
struct Patterns {
  Pattern analytic, solve, base_numeric;
  Compression compressed;
  bool numeric_values = false;  // the solve's values from U3NJAC
};

class Checks {
 public:
  // ANALYTIC: the model gives its own derivatives.
  // EXACT: the model also gives its exact Jacobian (u3run_model_exact_jacobian), with which
  // the analytic one is then compared, by kExactRule, instead of with finite differences.
  Checks(bool analytic, const Block &b, const Variables &v, Patterns &p, NumericLayer &n,
         ModelCalls &m, bool exact = false)
      : analytic_(analytic), exact_(analytic && exact), block_(b), vars_(v), patterns_(p),
        numeric_(n), calls_(m) {}

  // The findings at the variables' values, VJAC the solve's Jacobian there.
  Findings verify(const std::vector<double> &vjac);

 private:
  // Both Jacobians at X and the residuals there.
  PointJacobians point(const std::string &label, std::vector<double> x);
  // Point K about the start, NOTES saying the moves given up.
  std::optional<PointJacobians> moved_point(int k, std::vector<std::string> &notes);

  bool analytic_, exact_;
  const Block &block_;
  const Variables &vars_;
  Patterns &patterns_;
  NumericLayer &numeric_;
  ModelCalls &calls_;
};

// "" when the residuals F at X and the solve's Jacobian values VJAC there (either null: not
// looked at) are all finite; else which are not, by name, WHERE ("at iteration 2"), and the
// values there of the variables they involve.
std::string not_finite(const Block &block, const Variables &variables, const Patterns &patterns,
                       const std::vector<double> &x, const std::vector<double> *f,
                       const std::vector<double> *vjac, const std::string &where);

}  // namespace u3run

#endif
