// run.cpp: the model's residuals and Jacobian as the solve and the library's reverse
// communication ask for them, each call policed, and step 7, the solve.
#include "run.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "policing.hpp"
#include "profile.hpp"

namespace u3run {

void Run::residuals(std::vector<double> &x, std::vector<double> &f) {
  f_.hold(f.data(), f.size());
  residuals(x, f_);
  std::copy(f_.begin(), f_.end(), f.begin());
}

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
    analytic_jacobian(x, vjac);
}

// The model's residuals at X into F, which the library reads as it stands
// (its reverse communication) or the solve's are copied from.
void Run::residuals(std::vector<double> &x, GuardedArray<double> &f) {
  std::int64_t ierr = 0;
  {
    const Charge c(Share::model);
    guarded("u3run_model_residuals", [&] { model_.residuals(x.data(), f.data(), &ierr); });
  }
  check_guards("u3run_model_residuals", f, {"F", "NEQ", block_.neq});
  model_call(model_, "residuals", ierr);
}

void Run::analytic_jacobian(std::vector<double> &x, std::vector<double> &vjac) {
  std::int64_t ierr = 0, nz = static_cast<std::int64_t>(vjac.size());
  vjac_.hold(vjac.data(), vjac.size());
  {
    const Charge c(Share::model);
    guarded("u3run_model_jacobian", [&] { model_.jacobian(x.data(), &nz, vjac_.data(), &ierr); });
  }
  check_guards("u3run_model_jacobian", vjac_,
               {"VJAC", "NZ", nz, "from u3run_model_pattern",
                "does the Jacobian give more entries than the pattern?"});
  std::copy(vjac_.begin(), vjac_.end(), vjac.begin());
  model_call(model_, "Jacobian", ierr);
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
