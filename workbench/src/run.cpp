// run.cpp: the run as the solve sees it (the residuals, the solve's Jacobian, what is not
// finite), the checks at the start, and step 7, the solve.
#include "run.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "policing.hpp"
#include "profile.hpp"
#include "u3host.h"
#include "u3util.h"

namespace u3run {

// Joins the block's parts into the System that Newton's method calls back for residuals, Jacobian
// values and the naming of what is not finite. The checks and the solve share vars_: solve saves x
// as the start before it iterates, and verify_start and the results read that start afterwards.
// The result methods then copy variables and stream vectors into records.
void Run::residuals(std::vector<double> &x, std::vector<double> &f) { calls_.residuals(x, f); }

bool Run::residuals_at(std::vector<double> &x, std::vector<double> &f, std::string &why) {
  try {
    residuals(x, f);
  } catch (const Refused &e) {
    // A refusal by the model becomes a false return with its message in WHY; exceptions of other
    // types pass through to the caller.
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
  // One value per entry of the solve's pattern, in the order of its irow; jacobian takes x by
  // non-const reference, so it gets a copy.
  std::vector<double> vjac(patterns_.solve.irow.size());
  std::vector<double> x(vars_.x);
  jacobian(x, vjac);
  return Checks(model_.analytic(), block_, vars_, patterns_, numeric_, calls_, model_.exact())
      .verify(vjac);
}

Findings Run::verify_start() {
  // verify works at vars_.x, so the start takes its place for the call. Both ways out swap back;
  // otherwise the results would report the start as the solution.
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

NewtonResult Run::solve(std::ostream &out, std::vector<Iteration> *log) {
  // Step 7: Newton's method on the compressed problem.
  vars_.start = vars_.x;
  const Bounds b{vars_.lb, vars_.ub, vars_.sbnd, vars_.scl, names().variables};
  return newton(*this, patterns_.compressed, patterns_.solve.irow, patterns_.solve.icol, vars_.x, b,
                NewtonSettings{case_.options.max_iterations, case_.options.tolerance,
                               case_.options.strict_steps, log},
                out);
}

std::vector<VariableResult> Run::variable_results() const {
  std::vector<VariableResult> v;
  // No names means step 4 was not reached, so there is nothing to report by name.
  if (vars_.vnames.empty()) return v;
  const std::vector<std::string> n = names().variables;
  for (std::size_t j = 0; j < n.size() && j < vars_.x.size(); ++j) {
    std::int64_t attr = vars_.vattr[j];
    // Without a saved start the present value stands in for it.
    v.push_back({n[j], vars_.x[j], j < vars_.start.size() ? vars_.start[j] : vars_.x[j],
                 vars_.lb[j], vars_.ub[j], vars_.scl[j], vars_.sbnd[j],
                 (U3VFXD(&attr) & 1) != 0});
  }
  return v;
}

std::vector<StreamResult> Run::stream_results() const {
  std::vector<StreamResult> s;
  const std::size_t n = static_cast<std::size_t>(plant_.ncomp),
                    lsvec = static_cast<std::size_t>(plant_.lsvec);
  auto material = [&](const std::vector<std::string> &ids, const std::vector<double> &sv,
                      const char *direction) {
    for (std::size_t k = 0; k < ids.size(); ++k) {
      // Stream k's vector begins at k * lsvec: the n component flows first, then the state at the
      // DMS_SV_ offsets. With n = 3 and lsvec = 15, stream 1 has its flows in sv[15] to sv[17].
      const double *v = &sv[k * lsvec];
      StreamResult r;
      r.id = ids[k];
      r.kind = "material";
      r.direction = direction;
      r.t = v[n + DMS_SV_T];
      r.p = v[n + DMS_SV_P];
      r.vfrac = v[n + DMS_SV_VFRAC];
      r.total = v[n + DMS_SV_FT];
      r.mw = v[n + DMS_SV_MW];
      // J/kg times kg/kmol gives the J/kmol of the record.
      r.h = v[n + DMS_SV_HMASS] * v[n + DMS_SV_MW];
      r.flows.assign(v, v + n);
      s.push_back(std::move(r));
    }
  };
  auto info = [&](const std::vector<std::string> &ids, const std::vector<double> &qv,
                  const char *direction) {
    for (std::size_t k = 0; k < ids.size(); ++k) {
      StreamResult r;
      r.id = ids[k];
      r.kind = "heat";
      for (const InfoStream &q : case_.info)
        if (q.id == ids[k] && q.work) r.kind = "work";
      r.direction = direction;
      r.value = qv[k];
      s.push_back(std::move(r));
    }
  };
  material(plant_.min, plant_.svmin, "in");
  material(plant_.mout, plant_.svmout, "out");
  info(plant_.qin, plant_.qvin, "in");
  info(plant_.qout, plant_.qvout, "out");
  return s;
}

}  // namespace u3run
