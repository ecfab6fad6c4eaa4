// patterns.cpp: steps 5 and 6 of a run: the model's analytic pattern and its checks, the
// numeric layer where the model has no derivatives or the options ask for it, the library's
// comparisons into the report, and the solve's compressed problem.
#include <algorithm>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "policing.hpp"
#include "profile.hpp"
#include "run.hpp"
#include "u3util.h"

namespace u3run {

void Run::compare(const Pattern &analytic) {
  // The numerical pattern against the analytic one, by rows; then the two
  // Jacobians on the analytic pattern at the start.
  auto by_rows = [](const Pattern &p) {
    std::vector<std::size_t> o(p.irow.size());
    std::iota(o.begin(), o.end(), 0);
    std::stable_sort(o.begin(), o.end(),
                     [&](std::size_t a, std::size_t b) { return p.irow[a] < p.irow[b]; });
    Pattern s;
    for (auto k : o) {
      s.irow.push_back(p.irow[k]);
      s.icol.push_back(p.icol[k]);
    }
    return s;
  };
  const std::int64_t iprint = case_.options.print;
  std::int64_t ierr = 0;
  compared = true;
  if (numeric_.cmpflg == 1 || numeric_.cmpflg == 3) {
    numeric_.pattern(vars_.x, patterns_.base_numeric);
    const Pattern &num = patterns_.base_numeric;
    const Pattern a = by_rows(analytic);
    std::int64_t nz1 = static_cast<std::int64_t>(a.irow.size()),
                 nz2 = static_cast<std::int64_t>(num.irow.size());
    library([&] {
      U3NU_CMP_PAT(&block_.neq, &kNword, vars_.vnames.data(), vars_.enames.data(), "ANALYTIC", &nz1,
                   a.irow.data(), a.icol.data(), "NUMERICAL", &nz2, num.irow.data(),
                   num.icol.data(), &kReportUnit, &iprint, &ierr, 8, 9);
    });
  }
  if (numeric_.cmpflg == 2 || numeric_.cmpflg == 3) {
    std::vector<double> ana(analytic.irow.size()), num(analytic.irow.size());
    std::vector<double> x(vars_.x);
    std::int64_t nz = static_cast<std::int64_t>(ana.size());
    calls_.jacobian(x, ana);
    numeric_.jacobian(x, analytic, true, num);
    library([&] {
      U3NU_CMP_JAC(&kNword, vars_.vnames.data(), vars_.enames.data(), &nz, analytic.irow.data(),
                   analytic.icol.data(), "ANALYTIC", ana.data(), "NUMERICAL", num.data(),
                   &numeric_.cjrtol, &numeric_.cjztol, &kReportUnit, &iprint, &ierr, 8, 9);
    });
  }
}

void Run::derivatives() {
  // Steps 5 and 6: the analytic pattern and its check, the numeric layer
  // where the model has no derivatives or the options ask for it, the
  // comparisons, the numeric layer's dump.
  std::int64_t ierr = 0;
  vars_.eattr = equation_attributes(block_.neq);
  if (model_.analytic()) {
    calls_.pattern(patterns_.analytic);
    std::int64_t nz = static_cast<std::int64_t>(patterns_.analytic.irow.size());
    patterns_.analytic.id = numeric_.new_id();
    std::int64_t chk = 0;
    library([&] {
      U3NU_CHK_PAT(&case_.options.kdiag, &block_.neq, &block_.ny, &nz,
                   patterns_.analytic.irow.data(), patterns_.analytic.icol.data(), &chk);
    });
    pattern_sound = chk == 0;
    if (!pattern_sound) throw Fault("the model's analytic pattern is not sound (see the report)");
    refuse_repeated_entries();
    if (numeric_.cmpflg != 0) compare(patterns_.analytic);
    patterns_.numeric_values = numeric_.numflg != 0;
    if (numeric_.numflg == 2)
      numeric_.pattern(vars_.x, patterns_.solve);
    else
      patterns_.solve = patterns_.analytic;
  } else {
    numeric_.pattern(vars_.x, patterns_.solve);
    patterns_.numeric_values = true;
  }
  numeric_.group(patterns_.solve);
  library([&] { U3NU_DUMP(&numeric_.nubead, &kReportUnit, &ierr); });
  patterns_.compressed =
      compress(vars_.vattr, vars_.eattr, patterns_.solve.irow, patterns_.solve.icol);
}

// The model's pattern may give each entry once only (the interface says
// so): an entry given again is a fault of the pattern check, named.
void Run::refuse_repeated_entries() const {
  std::vector<std::size_t> order(patterns_.analytic.irow.size());
  std::iota(order.begin(), order.end(), 0);
  const auto key = [&](std::size_t k) {
    return std::make_pair(patterns_.analytic.irow[k], patterns_.analytic.icol[k]);
  };
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
  std::vector<std::string> twice;
  std::size_t count = 0;
  const Names n = names();
  for (std::size_t k = 1; k < order.size(); ++k) {
    if (key(order[k]) != key(order[k - 1]) || (k > 1 && key(order[k - 1]) == key(order[k - 2])))
      continue;
    ++count;
    if (twice.size() < 5)
      twice.push_back(n.equations[static_cast<std::size_t>(patterns_.analytic.irow[order[k]] - 1)] +
                      " / " +
                      n.variables[static_cast<std::size_t>(patterns_.analytic.icol[order[k]] - 1)] +
                      " (entries " + std::to_string(order[k - 1] + 1) + " and " +
                      std::to_string(order[k] + 1) + ")");
  }
  if (count == 0) return;
  std::string list;
  for (std::size_t k = 0; k < twice.size(); ++k) list += (k ? ", " : "") + twice[k];
  if (count > twice.size()) list += " and " + std::to_string(count - twice.size()) + " more";
  throw Fault("the model's pattern is not sound: " + std::to_string(count) +
              (count == 1 ? " entry is" : " entries are") +
              " given more than once, which the interface forbids: " + list);
}

}  // namespace u3run
