// model_calls.cpp: the model's pattern, residuals and Jacobian, each call policed.
#include "model_calls.hpp"

#include <algorithm>
#include <string>

#include "policing.hpp"
#include "profile.hpp"

namespace u3run {

// The guard zones are checked first, then IERR, and NZ is used only after both, since it sets how
// much of the two arrays is copied out.
void ModelCalls::pattern(Pattern &out) {
  std::int64_t ierr = 0;
  GuardedArray<std::int64_t> irow, icol;
  // Both arrays get the full NZMAX, because the count of entries is known only once the model has
  // returned.
  irow.fill(static_cast<std::size_t>(block_.nzmax), 0);
  icol.fill(irow.size(), 0);
  std::int64_t nz = 0;
  {
    // The inner braces end the charge as soon as the model returns, so the checks below are not
    // counted as its time.
    const Charge c(Share::model);
    guarded("u3run_model_pattern", [&] { model_.pattern(&nz, irow.data(), icol.data(), &ierr); });
  }
  check_guards("u3run_model_pattern", irow, {"IROW", "NZMAX", block_.nzmax});
  check_guards("u3run_model_pattern", icol, {"ICOL", "NZMAX", block_.nzmax});
  model_call(model_, "pattern", ierr);
  if (nz < 0)
    throw Fault("the model's pattern gives NZ " + std::to_string(nz) +
                ", a negative count of entries");
  // An NZ equal to NZMAX passes. Both range tests must come before the copies, whose end iterators
  // would otherwise fall outside the arrays.
  if (nz > block_.nzmax)
    throw Fault("the model's pattern has " + std::to_string(nz) +
                " entries, more than its NZMAX (" + std::to_string(block_.nzmax) + ")");
  out.irow.assign(irow.begin(), irow.begin() + nz);
  out.icol.assign(icol.begin(), icol.begin() + nz);
}

void ModelCalls::residuals(std::vector<double> &x, GuardedArray<double> &f) {
  std::int64_t ierr = 0;
  {
    const Charge c(Share::model);
    guarded("u3run_model_residuals", [&] { model_.residuals(x.data(), f.data(), &ierr); });
  }
  check_guards("u3run_model_residuals", f, {"F", "NEQ", block_.neq});
  model_call(model_, "residuals", ierr);
}

void ModelCalls::residuals(std::vector<double> &x, std::vector<double> &f) {
  // The other overload wants a guarded array, so the values pass through f_; when that call
  // throws, the copy back into F is skipped.
  f_.hold(f.data(), f.size());
  residuals(x, f_);
  std::copy(f_.begin(), f_.end(), f.begin());
}

void ModelCalls::jacobian(std::vector<double> &x, std::vector<double> &vjac) {
  std::int64_t ierr = 0, nz = static_cast<std::int64_t>(vjac.size());
  vjac_.hold(vjac.data(), vjac.size());
  {
    const Charge c(Share::model);
    guarded("u3run_model_jacobian", [&] { model_.jacobian(x.data(), &nz, vjac_.data(), &ierr); });
  }
  check_guards("u3run_model_jacobian", vjac_,
               {"VJAC", "NZ", nz, "from u3run_model_pattern",
                "does the Jacobian give more entries than the pattern?"});
  // Copied before IERR is looked at, so VJAC receives what the model wrote even when the call
  // reports a failure; the residuals above are copied back only after that check.
  std::copy(vjac_.begin(), vjac_.end(), vjac.begin());
  model_call(model_, "Jacobian", ierr);
}

void ModelCalls::exact_jacobian(std::vector<double> &x, std::vector<std::int64_t> &row,
                                std::vector<std::int64_t> &col, std::vector<double> &val) {
  // An NZMAX of 0 still gives arrays of one entry.
  std::int64_t room = std::max<std::int64_t>(block_.nzmax, 1);
  // Two passes at most, as only attempt 0 can reach the continue; the arrays are built anew in
  // each pass, at the room then in force.
  for (int attempt = 0;; ++attempt) {
    GuardedArray<std::int64_t> irow, icol;
    GuardedArray<double> v;
    irow.fill(static_cast<std::size_t>(room), 0);
    icol.fill(irow.size(), 0);
    v.fill(irow.size(), 0.0);
    std::int64_t nz = 0, ierr = 0;
    {
      const Charge c(Share::model);
      guarded("u3run_model_exact_jacobian", [&] {
        model_.exact_jacobian(x.data(), &room, &nz, irow.data(), icol.data(), v.data(), &ierr);
      });
    }
    check_guards("u3run_model_exact_jacobian", irow, {"IROW", "ROOM", room, "from u3run"});
    check_guards("u3run_model_exact_jacobian", icol, {"ICOL", "ROOM", room, "from u3run"});
    check_guards("u3run_model_exact_jacobian", v, {"VJAC", "ROOM", room, "from u3run"});
    // More entries than the room: once more with the room asked for.
    if (ierr != 0 && nz > room && attempt == 0) {
      // With a room of 100, a model that sets IERR and an NZ of 140 is called again with 140. The
      // same NZ with an IERR of 0 is not retried and meets the range test below.
      room = nz;
      continue;
    }
    model_call(model_, "exact Jacobian", ierr);
    if (nz < 0 || nz > room)
      throw Fault("the model's exact Jacobian gives NZ " + std::to_string(nz) + ", room " +
                  std::to_string(room));
    row.assign(irow.begin(), irow.begin() + nz);
    col.assign(icol.begin(), icol.begin() + nz);
    val.assign(v.begin(), v.begin() + nz);
    return;
  }
}

}  // namespace u3run
