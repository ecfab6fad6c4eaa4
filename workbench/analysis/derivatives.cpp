// derivatives.cpp: compare_derivatives, the analytic Jacobian against the numerical one at
// each point, entry by entry; write_derivative_summary, the report's text section on it.
#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <set>
#include <stdexcept>
#include <utility>

#include "analysis.hpp"
#include "internal.hpp"

namespace u3run {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// K counts from 0 and the name from 1, so an unlabelled first point is "point 1". The error
// messages and the report both take their names from here and so agree on them.
std::string point_name(const std::string &label, std::size_t k) {
  return label.empty() ? "point " + std::to_string(k + 1) : label;
}

// Checks the inputs of one point, then walks the two patterns together once, sorting each entry
// into exactly one list or none (judged and sound). It throws only on malformed input; a wrong
// derivative just fills a list, and the caller derives soundness from those lists.
PointCheck compare_point(const PointJacobians &p, std::size_t k, const EntryRule &rule) {
  const std::string where = " at " + point_name(p.label, k);
  const detail::Compressed a = detail::compress(p.analytic, true, "the analytic Jacobian" + where);
  const detail::Compressed n = detail::compress(p.numeric, true, "the numerical Jacobian" + where);
  // The merge below pairs entries by row and column number, which means something only when both
  // matrices have the same shape.
  if (p.analytic.nrows != p.numeric.nrows || p.analytic.ncols != p.numeric.ncols)
    throw std::invalid_argument(
        "the Jacobians" + where + " differ in size: analytic " + std::to_string(p.analytic.nrows) +
        " x " + std::to_string(p.analytic.ncols) + ", numerical " +
        std::to_string(p.numeric.nrows) + " x " + std::to_string(p.numeric.ncols));
  // Empty residuals mean that they are not checked; otherwise there must be one for each equation,
  // since the position in the array becomes the reported row.
  if (!p.residuals.empty() && static_cast<std::int64_t>(p.residuals.size()) != p.analytic.nrows)
    throw std::invalid_argument("the residuals" + where + ": " +
                                std::to_string(p.residuals.size()) + " for " +
                                std::to_string(p.analytic.nrows) + " equations");
  PointCheck c;
  c.label = p.label;
  // The values decide, not the indices: a numeric_at_analytic with entries but an empty val counts
  // as not given, and the numerical pattern's own values are used.
  const bool at_analytic = !p.numeric_at_analytic.val.empty();
  const detail::Compressed na =
      at_analytic ? detail::compress(p.numeric_at_analytic, true,
                                     "the numerical Jacobian at the analytic pattern" + where)
                  : detail::Compressed{};
  // The numerical value at analytic entry (i, j): found in row i of na, else 0.
  const auto reference = [&](std::int64_t i, std::int64_t j) {
    // na may have fewer rows than the analytic matrix; a row beyond its end reads as 0, like an
    // entry it does not hold, instead of indexing past ptr.
    if (!at_analytic || i >= na.nmajor) return 0.0;
    const auto first = na.idx.begin() + na.ptr[static_cast<std::size_t>(i)];
    const auto last = na.idx.begin() + na.ptr[static_cast<std::size_t>(i + 1)];
    // The binary search relies on the column indices ascending within a row. The bounds ptr[i] and
    // ptr[i + 1] keep it inside row i, and the offset from idx.begin() is also the position in
    // val.
    const auto at = std::lower_bound(first, last, j);
    return at != last && *at == j ? na.val[static_cast<std::size_t>(at - na.idx.begin())] : 0.0;
  };
  for (std::size_t i = 0; i < p.residuals.size(); ++i)
    if (!std::isfinite(p.residuals[i]))
      c.nonfinite_residuals.emplace_back(static_cast<std::int64_t>(i + 1), p.residuals[i]);
  // A point whose residuals are not finite tells nothing of the numerical side (a residual of
  // 1e308 swallows the perturbations of its neighbours too): only what is not finite is said.
  const bool point_bad = !c.nonfinite_residuals.empty();
  // One side without values is enough to fall back to comparing the patterns only, even when
  // numeric_at_analytic holds values.
  const bool values = a.has_values() && n.has_values();
  // Long double: squares of large derivatives stay finite.
  long double diff2 = 0, norm2 = 0;
  const auto judged = [&](std::int64_t i, std::int64_t j, double ana, double num) {
    double rel = entry_error(ana, num, rule);
    // The difference of two finite values can still overflow; such an error is recorded as
    // infinity, so that it ranks above the others and is never NaN, which stands for values not
    // compared.
    if (!std::isfinite(rel)) rel = kInf;
    if (rel > c.largest_relative || c.largest_row == 0) {
      c.largest_relative = rel;
      c.largest_row = i + 1;
      c.largest_col = j + 1;
    }
    return entry_differs(ana, num, rule);
  };
  // Ka and kn are the entry's positions in the two value arrays, negative on the side that lacks
  // it. The order of the tests inside matters: what is not finite comes out first, and only what
  // remains is judged.
  detail::merge_rows(a, n, [&](std::int64_t i, std::int64_t j, std::int64_t ka, std::int64_t kn) {
    const double ana = values && ka >= 0 ? a.val[static_cast<std::size_t>(ka)] : 0.0;
    const double num = values && kn >= 0 ? n.val[static_cast<std::size_t>(kn)] : 0.0;
    // An analytic entry is judged against the numerical value at the analytic pattern when
    // there is one (the very value the library's comparison takes), else at the numerical.
    const double ref = ka >= 0 && at_analytic ? reference(i, j) : num;
    // The sums are taken before any return, so the Frobenius ratio covers one-sided entries and
    // those not judged. An entry found numerically only has ana 0 and adds its square to diff2
    // alone. For analytic 3 and 4 against 3 and 4.5, diff2 is 0.25 and norm2 is 25, a ratio of 0.5
    // / 5 = 0.1.
    const long double d = static_cast<long double>(ref) - ana;
    diff2 += d * d;
    norm2 += static_cast<long double>(ana) * ana;
    // A value that is not finite is said as such; at a point whose residuals are not finite
    // the numerical side tells nothing, and the residuals are the finding.
    if (values && !std::isfinite(ana)) {
      c.nonfinite.push_back({i + 1, j + 1, ana, ref, kNaN});
      return;
    }
    // This comes after the test of ana, so that analytic values that are not finite are still
    // listed at such a point, and before everything that relies on the numerical side.
    if (point_bad) return;
    // There is no analytic value to measure against, so the entry is a pattern fault whatever its
    // size, and it does not enter largest_relative.
    if (ka < 0) {
      if (values && !std::isfinite(num))
        c.nonfinite.push_back({i + 1, j + 1, ana, num, kNaN});
      else
        c.only_numeric.emplace_back(i + 1, j + 1);
      return;
    }
    if (values && !std::isfinite(ref)) {
      c.nonfinite.push_back({i + 1, j + 1, ana, ref, kNaN});
      return;
    }
    // Without values an entry in both patterns is in order, and one that the numerical pattern
    // lacks cannot be excused as zero.
    if (!values) {
      if (kn < 0) c.only_analytic.emplace_back(i + 1, j + 1);
      return;
    }
    // Called for entries that the numerical pattern lacks too, so the largest error can lie at one
    // of them.
    const bool differs = judged(i, j, ana, ref);
    // With the default rule and no numeric_at_analytic, a lone analytic entry of 1e-9 is within
    // 1e-8 of 0 and goes to analytic_zero, while one of 0.5 is a fault. With numeric_at_analytic
    // it is judged against the value there, which need not be 0.
    if (kn < 0)
      (differs ? c.only_analytic : c.analytic_zero).emplace_back(i + 1, j + 1);
    else if (differs)
      c.differing.push_back({i + 1, j + 1, ana, ref, entry_error(ana, ref, rule)});
  });
  // The same replacement as in judged, since the listed error is computed afresh and can overflow
  // in the same way.
  for (EntryDifference &e : c.differing)
    if (!std::isfinite(e.relative)) e.relative = kInf;
  // With patterns only, both sums are 0 and the ratio would read as perfect agreement. NaN says
  // that nothing was compared, and verdict_of tests largest_relative for it.
  if (!values) {
    c.largest_relative = c.frobenius_ratio = kNaN;
  } else {
    // A value that is not finite makes the difference so.
    const long double ratio = std::isnan(diff2 + norm2) ? kInf
                              : norm2 > 0               ? std::sqrt(diff2) / std::sqrt(norm2)
                              : diff2 > 0               ? kInf
                                                        : 0.0L;
    // When both sums are infinite their quotient is NaN, although neither sum was; it is reported
    // as infinity as well.
    c.frobenius_ratio = std::isnan(ratio) ? kInf : static_cast<double>(ratio);
  }
  return c;
}

// Up to three of LIST, then how many more.
template <class T, class Say>
std::string some_of(const std::vector<T> &list, Say say) {
  std::string s;
  // A list of five gives "a, b, c and 2 more".
  for (std::size_t k = 0; k < list.size() && k < 3; ++k) s += (k ? ", " : "") + say(list[k]);
  if (list.size() > 3) s += " and " + std::to_string(list.size() - 3) + " more";
  return s;
}

// The verdict counts entries, not findings: an entry wrong at every point is
// one entry.  What is not finite comes first, by name.
std::string verdict_of(const DerivativeCheck &d, const Names &names) {
  // Sets, so that an entry wrong at several points counts once. Both kinds of one-sided entry
  // share a set; an entry that differs at one point and is one-sided at another is counted in
  // both.
  std::set<std::pair<std::int64_t, std::int64_t>> differing, one_sided;
  std::vector<std::pair<std::int64_t, double>> residuals;
  std::vector<EntryDifference> entries;
  // The seen sets drop repeats while the vectors keep the order of discovery, so the value shown
  // is the one from the first point where the row or entry was not finite.
  std::set<std::int64_t> seen_rows;
  std::set<std::pair<std::int64_t, std::int64_t>> seen_entries;
  std::int64_t faulty = 0;
  double largest = 0;
  bool compared = false;
  for (const PointCheck &p : d.points) {
    for (const EntryDifference &e : p.differing) differing.emplace(e.row, e.col);
    one_sided.insert(p.only_analytic.begin(), p.only_analytic.end());
    one_sided.insert(p.only_numeric.begin(), p.only_numeric.end());
    for (const auto &r : p.nonfinite_residuals)
      if (seen_rows.insert(r.first).second) residuals.push_back(r);
    for (const EntryDifference &e : p.nonfinite)
      if (seen_entries.emplace(e.row, e.col).second) entries.push_back(e);
    // Adds at most one for each point, however many faults it has. These are the conditions that
    // make compare_derivatives call a point unsound, so the two must change together.
    faulty += !p.differing.empty() || !p.only_analytic.empty() || !p.only_numeric.empty() ||
              !p.nonfinite_residuals.empty() || !p.nonfinite.empty();
    // NaN marks a point whose patterns alone were compared. One point with values is enough for
    // the verdict to give figures, and those come from such points only.
    if (!std::isnan(p.largest_relative)) {
      compared = true;
      largest = std::max(largest, p.largest_relative);
    }
  }
  const std::string points =
      detail::count_of(static_cast<std::int64_t>(d.points.size()), "point", "points");
  const std::string figures = compared ? "largest relative error " + detail::figure(largest) +
                                             ", tolerance " + detail::figure(d.tolerance)
                                       : "values not compared";
  if (d.sound) return "Derivatives sound at " + points + ": " + figures + ", the patterns agree";
  std::string s = "Derivative fault at " + std::to_string(faulty) + " of " + points + ": ";
  const auto count = [](const auto &list) { return static_cast<std::int64_t>(list.size()); };
  std::vector<std::string> parts;
  if (!residuals.empty())
    parts.push_back(
        detail::count_of(count(residuals), "residual is", "residuals are") + " not finite (" +
        some_of(residuals,
                [&](const std::pair<std::int64_t, double> &r) {
                  return detail::equation_name(names, r.first) + " " + detail::figure(r.second);
                }) +
        ")");
  if (!entries.empty())
    parts.push_back(detail::count_of(count(entries), "entry is", "entries are") + " not finite (" +
                    some_of(entries,
                            [&](const EntryDifference &e) {
                              return detail::equation_name(names, e.row) + " / " +
                                     detail::variable_name(names, e.col) + ": analytic " +
                                     detail::figure(e.analytic) + ", numerical " +
                                     detail::figure(e.numeric);
                            }) +
                    ")");
  if (!differing.empty())
    parts.push_back(detail::count_of(count(differing), "entry differs", "entries differ"));
  if (!one_sided.empty())
    parts.push_back(detail::count_of(count(one_sided), "entry is", "entries are") +
                    " in one pattern only");
  // Joins the parts as "A", "A and B" or "A, B and C".
  for (std::size_t k = 0; k < parts.size(); ++k)
    s += (k == 0 ? "" : k + 1 == parts.size() ? " and " : ", ") + parts[k];
  return s + "; " + figures;
}

}  // namespace

// Written as a negated "less than" so that equality counts as differing, and so does a difference
// that is NaN. With rtol 0.01 and ztol 1e-6, ana 2 against 2.01 is within the threshold of 0.02,
// and ana 0 against 1e-7 exceeds the threshold of 1e-8.
bool entry_differs(double ana, double num, const EntryRule &r) {
  const double threshold = r.rtol * (std::abs(ana) > r.ztol ? std::abs(ana) : r.ztol);
  return !(std::abs(num - ana) < threshold);
}

double entry_error(double ana, double num, const EntryRule &r) {
  const double d = std::abs(num - ana), m = std::max(std::abs(ana), r.ztol);
  // Settled before the division: with ana and ztol both 0, equal values give 0, and unequal ones
  // infinity below.
  if (d == 0) return 0.0;
  return m > 0 ? d / m : kInf;
}

DerivativeCheck compare_derivatives(std::span<const PointJacobians> points, const EntryRule &rule,
                                    const Names &names) {
  // The negated form also rejects NaN, for which every comparison is false.
  if (!(rule.rtol >= 0))
    throw std::invalid_argument("the tolerance " + detail::figure(rule.rtol) + " is not >= 0");
  if (!(rule.ztol >= 0))
    throw std::invalid_argument("the zero tolerance " + detail::figure(rule.ztol) + " is not >= 0");
  // With no points the loop would leave sound true and claim success for nothing compared.
  if (points.empty()) throw std::invalid_argument("no point to compare the derivatives at");
  DerivativeCheck d;
  d.tolerance = rule.rtol;
  d.zero_tolerance = rule.ztol;
  d.sound = true;
  for (std::size_t k = 0; k < points.size(); ++k) {
    d.points.push_back(compare_point(points[k], k, rule));
    const PointCheck &p = d.points.back();
    // Soundness can only be lost, never regained at a later point. The entries in analytic_zero
    // are left out because they are no fault.
    d.sound = d.sound && p.differing.empty() && p.only_analytic.empty() && p.only_numeric.empty() &&
              p.nonfinite_residuals.empty() && p.nonfinite.empty();
  }
  // Comes last, since the verdict reads the finished points, the tolerance and the sound flag.
  d.verdict = verdict_of(d, names);
  return d;
}

DerivativeCheck compare_derivatives(std::span<const PointJacobians> points, double tolerance) {
  // With tolerance 0.01, ana 0.5 may be off by less than 0.01 and ana 200 by less than 2. No names
  // are passed, so the verdict uses the numbered defaults.
  return compare_derivatives(points, EntryRule{tolerance, 1.0});
}

void write_derivative_summary(std::ostream &os, const DerivativeCheck &d, const Names &names) {
  os << "\n Derivative summary " << std::string(60, '-') << "\n\n";
  if (!d.comparison.empty()) os << " Compared with: " << d.comparison << "\n";
  // Against the exact Jacobian the rule is the same, its tolerances kExactRule's.
  const bool exact = d.comparison == kExactComparison;
  const std::string rt = exact ? "rtol" : "cjrtol", zt = exact ? "ztol" : "cjztol";
  const std::string other = exact ? "Exact" : "Numerical";
  os << " An entry differs when |num - ana| >= " << rt << " x max(|ana|, " << zt
     << ") (the library's comparison's rule);\n"
     << " its relative error |num - ana| / max(|ana|, " << zt << "); " << rt << " "
     << detail::figure(d.tolerance) << ", " << zt << " " << detail::figure(d.zero_tolerance)
     << "\n";
  for (std::size_t k = 0; k < d.points.size(); ++k) {
    const PointCheck &p = d.points[k];
    os << "\n Point: " << point_name(p.label, k) << "\n";
    // This table is written for every point, clean or not; the lists below follow only when they
    // have entries. The entries in analytic_zero appear here as a count and are not listed.
    std::vector<std::vector<std::string>> facts = {
        {"Largest relative error", detail::figure(p.largest_relative),
         p.largest_row > 0 ? detail::equation_name(names, p.largest_row) + " / " +
                                 detail::variable_name(names, p.largest_col)
                           : std::string()},
        {"||J - Jnum||_F / ||J||_F", detail::figure(p.frobenius_ratio), ""},
        {"Entries that differ", std::to_string(p.differing.size()), ""},
        {"Entries only in the analytic pattern", std::to_string(p.only_analytic.size()), ""},
        {"Entries only in the numerical pattern", std::to_string(p.only_numeric.size()), ""},
        {"Analytic entries valued 0, none numerically", std::to_string(p.analytic_zero.size()), ""},
        {"Residuals not finite", std::to_string(p.nonfinite_residuals.size()), ""},
        {"Entries not finite", std::to_string(p.nonfinite.size()), ""}};
    detail::write_table(os, {{"Figure"}, {"Value", true}, {"Where"}}, facts);
    if (!p.nonfinite_residuals.empty()) {
      os << "\n   Residuals that are not finite (the entries of their equations are not judged):\n";
      std::vector<std::vector<std::string>> rows;
      for (const auto &[i, v] : p.nonfinite_residuals)
        rows.push_back({detail::equation_name(names, i), detail::figure(v)});
      detail::write_table(os, {{"Equation"}, {"Residual", true}}, rows);
    }
    if (!p.nonfinite.empty()) {
      os << "\n   Entries whose value is not finite:\n";
      std::vector<std::vector<std::string>> rows;
      for (const EntryDifference &e : p.nonfinite)
        rows.push_back({detail::equation_name(names, e.row), detail::variable_name(names, e.col),
                        detail::figure(e.analytic), detail::figure(e.numeric)});
      detail::write_table(os, {{"Equation"}, {"Variable"}, {"Analytic", true}, {other, true}},
                          rows);
    }
    if (!p.differing.empty()) {
      os << "\n   Entries that differ beyond the tolerance:\n";
      std::vector<std::vector<std::string>> rows;
      rows.reserve(p.differing.size());
      for (const EntryDifference &e : p.differing)
        rows.push_back({detail::equation_name(names, e.row), detail::variable_name(names, e.col),
                        detail::figure(e.analytic), detail::figure(e.numeric),
                        detail::figure(e.relative)});
      detail::write_table(
          os,
          {{"Equation"}, {"Variable"}, {"Analytic", true}, {other, true}, {"Relative", true}},
          rows);
    }
    // Both kinds share one table, the analytic ones first, and the last column tells them apart.
    if (!p.only_analytic.empty() || !p.only_numeric.empty()) {
      os << "\n   Entries in one pattern only:\n";
      std::vector<std::vector<std::string>> rows;
      rows.reserve(p.only_analytic.size() + p.only_numeric.size());
      for (const auto &[i, j] : p.only_analytic)
        rows.push_back(
            {detail::equation_name(names, i), detail::variable_name(names, j), "analytic only"});
      for (const auto &[i, j] : p.only_numeric)
        rows.push_back(
            {detail::equation_name(names, i), detail::variable_name(names, j),
             exact ? "exact only" : "numerical only"});
      detail::write_table(os, {{"Equation"}, {"Variable"}, {"Found in"}}, rows);
    }
  }
  os << "\n " << d.verdict << "\n";
}

}  // namespace u3run
