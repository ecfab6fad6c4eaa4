// run.cpp: the run as the solve sees it (the residuals, the solve's Jacobian, what is not
// finite), the checks at the start, and step 7, the solve.
#include "run.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "policing.hpp"
#include "profile.hpp"

namespace u3run {

void Run::residuals(std::vector<double> &x, std::vector<double> &f) { calls_.residuals(x, f); }

bool Run::residuals_at(std::vector<double> &x, std::vector<double> &f, std::string &why) {
  try {
    residuals(x, f);
  } catch (const Refused &e) {
    why = e.what();
    return false;
  }
  return true;
}

void Run::jacobian(std::vector<double> &x, std::vector<double> &vjac) {
  if (patterns_.numeric_values)
    numeric_.jacobian(x, patterns_.solve, false, vjac);
  else
    calls_.jacobian(x, vjac);
}

std::string Run::not_finite(const std::vector<double> &x, const std::vector<double> *f,
                            const std::vector<double> *vjac, const std::string &where) const {
  return u3run::not_finite(block_, vars_, patterns_, x, f, vjac, where);
}

Findings Run::verify() {
  std::vector<double> vjac(patterns_.solve.irow.size());
  std::vector<double> x(vars_.x);
  jacobian(x, vjac);
  return Checks(model_.analytic(), block_, vars_, patterns_, numeric_, calls_).verify(vjac);
}

Findings Run::verify_start() {
  std::swap(vars_.x, vars_.start);
  try {
    Findings f = verify();
    std::swap(vars_.x, vars_.start);
    return f;
  } catch (...) {
    std::swap(vars_.x, vars_.start);
    throw;
  }
}

NewtonResult Run::solve(std::ostream &out) {
  // Step 7: Newton's method on the compressed problem.
  vars_.start = vars_.x;
  const Bounds b{vars_.lb, vars_.ub, vars_.sbnd, vars_.scl, names().variables};
  return newton(*this, patterns_.compressed, patterns_.solve.irow, patterns_.solve.icol, vars_.x, b,
                NewtonSettings{case_.options.max_iterations, case_.options.tolerance,
                               case_.options.strict_steps},
                out);
}

}  // namespace u3run
