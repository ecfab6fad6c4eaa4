// derivatives.cpp: compare_derivatives, the analytic Jacobian against the numerical one at
// each point, entry by entry; write_derivative_summary, the report's text section on it.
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

std::string point_name(const std::string &label, std::size_t k) {
  return label.empty() ? "point " + std::to_string(k + 1) : label;
}

PointCheck compare_point(const PointJacobians &p, std::size_t k, double tolerance) {
  const std::string where = " at " + point_name(p.label, k);
  const detail::Compressed a = detail::compress(p.analytic, true, "the analytic Jacobian" + where);
  const detail::Compressed n = detail::compress(p.numeric, true, "the numerical Jacobian" + where);
  if (p.analytic.nrows != p.numeric.nrows || p.analytic.ncols != p.numeric.ncols)
    throw std::invalid_argument("the Jacobians" + where + " differ in size: analytic " +
                                std::to_string(p.analytic.nrows) + " x " + std::to_string(p.analytic.ncols) +
                                ", numerical " + std::to_string(p.numeric.nrows) + " x " +
                                std::to_string(p.numeric.ncols));
  PointCheck c;
  c.label = p.label;
  const bool values = a.has_values() && n.has_values();
  // Long double: squares of large derivatives stay finite.
  long double diff2 = 0, norm2 = 0;
  detail::merge_rows(a, n, [&](std::int64_t i, std::int64_t j, std::int64_t ka, std::int64_t kn) {
    const double ana = values && ka >= 0 ? a.val[static_cast<std::size_t>(ka)] : 0.0;
    const double num = values && kn >= 0 ? n.val[static_cast<std::size_t>(kn)] : 0.0;
    const long double d = static_cast<long double>(num) - ana;
    diff2 += d * d;
    norm2 += static_cast<long double>(ana) * ana;
    if (ka < 0 || kn < 0) {
      (ka < 0 ? c.only_numeric : c.only_analytic).emplace_back(i + 1, j + 1);
      return;
    }
    if (!values) return;
    double rel = std::abs(num - ana) / std::max(std::abs(num), 1.0);
    if (!std::isfinite(rel)) rel = kInf;
    if (rel > c.largest_relative || c.largest_row == 0) {
      c.largest_relative = rel;
      c.largest_row = i + 1;
      c.largest_col = j + 1;
    }
    if (rel > tolerance) c.differing.push_back({i + 1, j + 1, ana, num, rel});
  });
  if (!values) {
    c.largest_relative = c.frobenius_ratio = kNaN;
  } else {
    // A value that is not finite makes the difference so.
    const long double ratio = std::isnan(diff2 + norm2) ? kInf
                              : norm2 > 0                ? std::sqrt(diff2) / std::sqrt(norm2)
                              : diff2 > 0                ? kInf
                                                         : 0.0L;
    c.frobenius_ratio = std::isnan(ratio) ? kInf : static_cast<double>(ratio);
  }
  return c;
}

// The verdict counts entries, not findings: an entry wrong at every point is
// one entry.
std::string verdict_of(const DerivativeCheck &d) {
  std::set<std::pair<std::int64_t, std::int64_t>> differing, one_sided;
  std::int64_t faulty = 0;
  double largest = 0;
  bool compared = false;
  for (const PointCheck &p : d.points) {
    for (const EntryDifference &e : p.differing) differing.emplace(e.row, e.col);
    one_sided.insert(p.only_analytic.begin(), p.only_analytic.end());
    one_sided.insert(p.only_numeric.begin(), p.only_numeric.end());
    faulty += !p.differing.empty() || !p.only_analytic.empty() || !p.only_numeric.empty();
    if (!std::isnan(p.largest_relative)) {
      compared = true;
      largest = std::max(largest, p.largest_relative);
    }
  }
  const std::string points = detail::count_of(static_cast<std::int64_t>(d.points.size()), "point", "points");
  const std::string figures = compared ? "largest relative error " + detail::figure(largest) + ", tolerance " +
                                             detail::figure(d.tolerance)
                                       : "values not compared";
  if (d.sound) return "Derivatives sound at " + points + ": " + figures + ", the patterns agree";
  std::string s = "Derivative fault at " + std::to_string(faulty) + " of " + points + ": ";
  const auto count = [](const auto &entries) { return static_cast<std::int64_t>(entries.size()); };
  if (!differing.empty()) s += detail::count_of(count(differing), "entry differs", "entries differ");
  if (!differing.empty() && !one_sided.empty()) s += " and ";
  if (!one_sided.empty()) s += detail::count_of(count(one_sided), "entry is", "entries are") + " in one pattern only";
  return s + "; " + figures;
}

}  // namespace

DerivativeCheck compare_derivatives(std::span<const PointJacobians> points, double tolerance) {
  if (!(tolerance >= 0)) throw std::invalid_argument("the tolerance " + detail::figure(tolerance) + " is not >= 0");
  if (points.empty()) throw std::invalid_argument("no point to compare the derivatives at");
  DerivativeCheck d;
  d.tolerance = tolerance;
  d.sound = true;
  for (std::size_t k = 0; k < points.size(); ++k) {
    d.points.push_back(compare_point(points[k], k, tolerance));
    const PointCheck &p = d.points.back();
    d.sound = d.sound && p.differing.empty() && p.only_analytic.empty() && p.only_numeric.empty();
  }
  d.verdict = verdict_of(d);
  return d;
}

void write_derivative_summary(std::ostream &os, const DerivativeCheck &d, const Names &names) {
  os << "\n Derivative summary " << std::string(60, '-') << "\n\n";
  os << " Relative error of an entry: |num - ana| / max(|num|, 1); tolerance " << detail::figure(d.tolerance)
     << "\n";
  for (std::size_t k = 0; k < d.points.size(); ++k) {
    const PointCheck &p = d.points[k];
    os << "\n Point: " << point_name(p.label, k) << "\n";
    std::vector<std::vector<std::string>> facts = {
        {"Largest relative error", detail::figure(p.largest_relative),
         p.largest_row > 0 ? detail::equation_name(names, p.largest_row) + " / " +
                                 detail::variable_name(names, p.largest_col)
                           : std::string()},
        {"||J - Jnum||_F / ||J||_F", detail::figure(p.frobenius_ratio), ""},
        {"Entries that differ", std::to_string(p.differing.size()), ""},
        {"Entries only in the analytic pattern", std::to_string(p.only_analytic.size()), ""},
        {"Entries only in the numerical pattern", std::to_string(p.only_numeric.size()), ""}};
    detail::write_table(os, {{"Figure"}, {"Value", true}, {"Where"}}, facts);
    if (!p.differing.empty()) {
      os << "\n   Entries that differ beyond the tolerance:\n";
      std::vector<std::vector<std::string>> rows;
      rows.reserve(p.differing.size());
      for (const EntryDifference &e : p.differing)
        rows.push_back({detail::equation_name(names, e.row), detail::variable_name(names, e.col),
                        detail::figure(e.analytic), detail::figure(e.numeric), detail::figure(e.relative)});
      detail::write_table(os, {{"Equation"}, {"Variable"}, {"Analytic", true}, {"Numerical", true}, {"Relative", true}},
                          rows);
    }
    if (!p.only_analytic.empty() || !p.only_numeric.empty()) {
      os << "\n   Entries in one pattern only:\n";
      std::vector<std::vector<std::string>> rows;
      rows.reserve(p.only_analytic.size() + p.only_numeric.size());
      for (const auto &[i, j] : p.only_analytic)
        rows.push_back({detail::equation_name(names, i), detail::variable_name(names, j), "analytic only"});
      for (const auto &[i, j] : p.only_numeric)
        rows.push_back({detail::equation_name(names, i), detail::variable_name(names, j), "numerical only"});
      detail::write_table(os, {{"Equation"}, {"Variable"}, {"Found in"}}, rows);
    }
  }
  os << "\n " << d.verdict << "\n";
}

}  // namespace u3run
