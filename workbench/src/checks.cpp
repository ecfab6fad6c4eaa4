// checks.cpp: the derivatives at the start and at two points about it, the structure of the
// compressed square system with its values at the start, and what is not finite at a point of
// the solve, by name.
#include "checks.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "newton.hpp"
#include "policing.hpp"
#include "u3util.h"

namespace u3run {

std::string not_finite(const Block &block, const Variables &variables, const Patterns &patterns,
                       const std::vector<double> &x, const std::vector<double> *f,
                       const std::vector<double> *vjac, const std::string &where) {
  std::vector<std::size_t> rows, entries;
  if (f)
    for (std::size_t i = 0; i < f->size(); ++i)
      if (!std::isfinite((*f)[i])) rows.push_back(i);
  if (vjac)
    for (std::size_t k = 0; k < vjac->size(); ++k)
      if (!std::isfinite((*vjac)[k])) entries.push_back(k);
  if (rows.empty() && entries.empty()) return "";
  const Names n = variables.names(block.neq, block.ny);
  const auto value = [](double v) {
    if (std::isnan(v)) return std::string("nan");
    char b[32];
    std::snprintf(b, sizeof b, "%.6g", v);
    return std::string(b);
  };
  const auto listed = [](const std::vector<std::string> &items) {
    std::string s;
    for (std::size_t k = 0; k < items.size() && k < 5; ++k) s += (k ? ", " : "") + items[k];
    if (items.size() > 5) s += " and " + std::to_string(items.size() - 5) + " more";
    return s;
  };
  // The variables involved: those of the rows at fault, in the pattern of
  // the solve; any variable that is itself not finite first.
  std::vector<std::size_t> vars;
  for (std::size_t j = 0; j < x.size(); ++j)
    if (!std::isfinite(x[j])) vars.push_back(j);
  std::vector<char> row_bad(static_cast<std::size_t>(block.neq), 0);
  for (std::size_t i : rows) row_bad[i] = 1;
  for (std::size_t k : entries) row_bad[static_cast<std::size_t>(patterns.solve.irow[k] - 1)] = 1;
  for (std::size_t k = 0; k < patterns.solve.irow.size(); ++k) {
    const std::size_t j = static_cast<std::size_t>(patterns.solve.icol[k] - 1);
    if (row_bad[static_cast<std::size_t>(patterns.solve.irow[k] - 1)] &&
        std::find(vars.begin(), vars.end(), j) == vars.end())
      vars.push_back(j);
  }
  std::string s;
  if (!rows.empty()) {
    std::vector<std::string> items;
    for (std::size_t i : rows) items.push_back(n.equations[i] + " = " + value((*f)[i]));
    s = "the model's residuals are not finite " + where + ": " + std::to_string(rows.size()) +
        (rows.size() == 1 ? " equation, " : " equations, ") + listed(items);
  }
  if (!entries.empty()) {
    std::vector<std::string> items;
    for (std::size_t k : entries)
      items.push_back(n.equations[static_cast<std::size_t>(patterns.solve.irow[k] - 1)] + " / " +
                      n.variables[static_cast<std::size_t>(patterns.solve.icol[k] - 1)] + " = " +
                      value((*vjac)[k]));
    s += (s.empty() ? "the " : "; and the ") +
         std::string(patterns.numeric_values ? "numerical" : "model's") +
         " Jacobian is not finite " + where + ": " + std::to_string(entries.size()) +
         (entries.size() == 1 ? " entry, " : " entries, ") + listed(items);
  }
  // No pattern entry of those rows (a numerical pattern found at values
  // that were not finite has none): the free variables.
  if (vars.empty())
    for (std::size_t j = 0; j < x.size(); ++j)
      if (!(U3VFXD(&variables.vattr[j]) & 1)) vars.push_back(j);
  std::vector<std::string> at;
  for (std::size_t j : vars) at.push_back(n.variables[j] + " = " + value(x[j]));
  if (!at.empty()) s += "; the point: " + listed(at);
  return s;
}

// Both Jacobians at X: the model's on its pattern, the numerical one on the
// numerical pattern found at X (at the start: the one already found); or,
// for a model with the exact export, the exact one on its pattern at X and
// its values at the model's pattern (0 where it has no entry: exactly 0).
PointJacobians Checks::point(const std::string &label, std::vector<double> x) {
  PointJacobians p;
  p.label = label;
  if (exact_) {
    p.analytic =
        to_entries(block_.neq, block_.ny, patterns_.analytic.irow, patterns_.analytic.icol, {});
    p.analytic.val.assign(patterns_.analytic.irow.size(), 0.0);
    std::vector<double> xa(x), xe(x), xr(x);
    calls_.jacobian(xa, p.analytic.val);
    p.numeric = to_entries(block_.neq, block_.ny, {}, {}, {});
    calls_.exact_jacobian(xe, p.numeric.row, p.numeric.col, p.numeric.val);
    for (std::size_t k = 0; k < p.numeric.row.size(); ++k)
      if (p.numeric.row[k] < 1 || p.numeric.row[k] > block_.neq || p.numeric.col[k] < 1 ||
          p.numeric.col[k] > block_.ny)
        throw Fault("the model's exact Jacobian has an entry (" +
                    std::to_string(p.numeric.row[k]) + ", " + std::to_string(p.numeric.col[k]) +
                    ") outside its " + std::to_string(block_.neq) + " equations and " +
                    std::to_string(block_.ny) + " variables");
    std::map<std::pair<std::int64_t, std::int64_t>, double> exact;
    for (std::size_t k = 0; k < p.numeric.row.size(); ++k)
      exact[{p.numeric.row[k], p.numeric.col[k]}] = p.numeric.val[k];
    p.numeric_at_analytic = p.analytic;
    for (std::size_t k = 0; k < p.analytic.row.size(); ++k) {
      const auto e = exact.find({p.analytic.row[k], p.analytic.col[k]});
      p.numeric_at_analytic.val[k] = e == exact.end() ? 0.0 : e->second;
    }
    p.residuals.assign(static_cast<std::size_t>(block_.neq), 0.0);
    calls_.residuals(xr, p.residuals);
    return p;
  }
  Pattern found;
  const bool at_start = x == vars_.x;
  if (!at_start || patterns_.base_numeric.id == 0)
    numeric_.pattern(x, at_start ? patterns_.base_numeric : found);
  const Pattern &num = at_start ? patterns_.base_numeric : found;
  p.analytic =
      to_entries(block_.neq, block_.ny, patterns_.analytic.irow, patterns_.analytic.icol, {});
  p.numeric = to_entries(block_.neq, block_.ny, num.irow, num.icol, {});
  p.analytic.val.assign(patterns_.analytic.irow.size(), 0.0);
  p.numeric.val.assign(num.irow.size(), 0.0);
  std::vector<double> xa(x);
  calls_.jacobian(xa, p.analytic.val);
  numeric_.jacobian(x, num, true, p.numeric.val);
  p.residuals.assign(static_cast<std::size_t>(block_.neq), 0.0);
  std::vector<double> xr(x);
  calls_.residuals(xr, p.residuals);
  // The numerical values at the analytic pattern, as the library's
  // comparison has them, for the analytic entries the numerical pattern lacks.
  if (!patterns_.analytic.irow.empty()) {
    p.numeric_at_analytic =
        to_entries(block_.neq, block_.ny, patterns_.analytic.irow, patterns_.analytic.icol, {});
    p.numeric_at_analytic.val.assign(patterns_.analytic.irow.size(), 0.0);
    std::vector<double> xn(x);
    numeric_.jacobian(xn, patterns_.analytic, true, p.numeric_at_analytic.val);
  }
  return p;
}

// Point K about the start, as far as kMoves allows: the first move at which
// the model's residuals can be had and are finite, the Jacobians too; the
// moves given up said in NOTES.  None when every move fails.
std::optional<PointJacobians> Checks::moved_point(int k, std::vector<std::string> &notes) {
  std::string failed;
  for (const double size : kMoves) {
    std::vector<double> x = perturbed(vars_.x, vars_.lb, vars_.ub, vars_.scl, k, size);
    std::string why;
    try {
      std::vector<double> f(static_cast<std::size_t>(block_.neq));
      std::vector<double> xr(x);
      calls_.residuals(xr, f);
      if (std::any_of(f.begin(), f.end(), [](double v) { return !std::isfinite(v); }))
        why = "its residuals are not finite there";
      else {
        PointJacobians p = point(perturbed_label(k, size), x);
        if (!failed.empty()) {
          p.label += ", nearer: " + failed;
          notes.push_back("Check: " + p.label);
        }
        return p;
      }
    } catch (const Overrun &) {
      throw;
    } catch (const Fault &e) {
      why = e.what();
    }
    char pct[32];
    std::snprintf(pct, sizeof pct, "%g", 100 * size);
    failed += std::string(failed.empty() ? "" : "; ") + "at " + pct + " % " + why;
  }
  notes.push_back(std::string("Check: no point ") + (k == 1 ? "above" : "below") +
                  " the start could be used, the nearest 0.1 % away: " + failed);
  return std::nullopt;
}

Findings Checks::verify(const std::vector<double> &vjac) {
  // The derivatives at the start and at two points about it; the structure
  // of the compressed square system with its values at the start.
  Findings r;
  r.full = vars_.names(block_.neq, block_.ny);
  for (std::int64_t k : patterns_.compressed.eqn)
    r.compressed.equations.push_back(r.full.equations[static_cast<std::size_t>(k - 1)]);
  for (std::int64_t k : patterns_.compressed.var)
    r.compressed.variables.push_back(r.full.variables[static_cast<std::size_t>(k - 1)]);
  const EntryRule rule = exact_ ? kExactRule : EntryRule{numeric_.cjrtol, numeric_.cjztol};
  try {
    if (analytic_) {
      std::vector<PointJacobians> points;
      points.push_back(point("the start", vars_.x));
      const bool finite_start = std::all_of(points[0].residuals.begin(), points[0].residuals.end(),
                                            [](double v) { return std::isfinite(v); });
      bool all_points = finite_start;
      if (finite_start) {
        for (int k = 1; k <= 2; ++k) {
          std::optional<PointJacobians> p = moved_point(k, r.notes);
          if (p)
            points.push_back(std::move(*p));
          else
            all_points = false;
        }
      } else {
        std::string at;
        for (std::size_t j = 0; j < vars_.x.size(); ++j)
          if (!std::isfinite(vars_.x[j]))
            at += (at.empty() ? ": " : ", ") + r.full.variables[j] + " is " +
                  (std::isnan(vars_.x[j]) ? "nan" : "inf");
        r.notes.push_back("Check: the residuals are not finite at the start" +
                          (at.empty() ? std::string() : " (its values" + at + ")") +
                          "; no point about it is tried");
      }
      r.analytic = points.front().analytic;
      r.numeric = points.front().numeric;
      r.derivatives = compare_derivatives(points, rule, r.full);
      r.derivatives.comparison = exact_ ? kExactComparison : kFiniteDifferences;
      r.derivatives.verdict += std::string(" (") + r.derivatives.comparison + ")";
      if (!all_points && finite_start) {
        r.derivatives.sound = false;
        r.derivatives.verdict =
            "Derivative fault: the model fails at every point tried about the start; " +
            r.derivatives.verdict;
      }
    } else {
      r.derivatives.tolerance = rule.rtol;
      r.derivatives.zero_tolerance = rule.ztol;
      r.derivatives.sound = true;
      r.derivatives.verdict =
          "The model has no analytic derivatives: the numerical ones serve it, nothing to compare.";
      // Still, residuals or numerical derivatives that are not finite at
      // the start are named.
      PointJacobians start;
      start.label = "the start";
      start.numeric =
          to_entries(block_.neq, block_.ny, patterns_.solve.irow, patterns_.solve.icol, {});
      start.numeric.val.assign(patterns_.solve.irow.size(), 0.0);
      std::vector<double> xn(vars_.x), xr(vars_.x);
      numeric_.jacobian(xn, patterns_.solve, true, start.numeric.val);
      start.analytic = start.numeric;
      start.residuals.assign(static_cast<std::size_t>(block_.neq), 0.0);
      calls_.residuals(xr, start.residuals);
      const DerivativeCheck own =
          compare_derivatives(std::span<const PointJacobians>(&start, 1), rule, r.full);
      if (!own.sound) r.derivatives = own;
      r.numeric = to_entries(block_.neq, block_.ny, patterns_.solve.irow, patterns_.solve.icol, {});
      r.analytic = r.numeric;
      r.analytic.row.clear();
      r.analytic.col.clear();
    }
    // The values scaled as the solve's residual norm weighs them: each
    // column by max(|x|, scale), each row by the equation's weight, so that
    // the condition estimate does not mistake units for ill-conditioning.
    const std::vector<double> w = equation_weights(block_.neq, patterns_.solve.irow,
                                                   patterns_.solve.icol, vjac, vars_.x, vars_.scl);
    std::vector<double> kept(patterns_.compressed.entry.size());
    for (std::size_t k = 0; k < kept.size(); ++k) {
      const std::size_t e = static_cast<std::size_t>(patterns_.compressed.entry[k] - 1);
      const std::size_t i = static_cast<std::size_t>(patterns_.solve.irow[e] - 1),
                        j = static_cast<std::size_t>(patterns_.solve.icol[e] - 1);
      kept[k] = w[i] * vjac[e] * std::max(std::fabs(vars_.x[j]), vars_.scl[j]);
    }
    r.structure =
        analyse_structure(to_entries(static_cast<std::int64_t>(patterns_.compressed.eqn.size()),
                                     static_cast<std::int64_t>(patterns_.compressed.var.size()),
                                     patterns_.compressed.row, patterns_.compressed.col, kept),
                          r.compressed);
  } catch (const std::invalid_argument &e) {
    throw Fault(std::string("the workbench's analysis refused its own input: ") + e.what());
  }
  return r;
}

}  // namespace u3run
