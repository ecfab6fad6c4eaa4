// summary_json.cpp: summary_json, the derivative and structural verdicts with their figures,
// as JSON for a model developer's own CI.
#include <cmath>

#include "analysis.hpp"
#include "internal.hpp"

namespace u3run {

namespace {

using nlohmann::json;

// JSON has no NaN or infinity: such a figure is null.
json figure(double v) { return std::isfinite(v) ? json(v) : json(nullptr); }

// Row and column go out as the indices received, unshifted, beside the names looked up from them.
// The result is an object, so callers can add further keys to it by name.
json entry(const Names &names, std::int64_t i, std::int64_t j) {
  return {{"equation", detail::equation_name(names, i)},
          {"variable", detail::variable_name(names, j)},
          {"row", i},
          {"col", j}};
}

// The pairs keep their order and any duplicates. Starting from json::array() makes an empty list
// come out as [], where a default json would be null.
json one_sided(const Names &names, const std::vector<std::pair<std::int64_t, std::int64_t>> &list) {
  json a = json::array();
  for (const auto &[i, j] : list) a.push_back(entry(names, i, j));
  return a;
}

// A value that may not be finite: a number, else "nan", "inf" or "-inf".
json value(double v) { return std::isfinite(v) ? json(v) : json(detail::figure(v)); }

// Either list may be empty and then gives [], so both keys are present in every result.
// summary_json relies on this when it passes {} for one side and takes only the other by its key.
json block(const Names &names, const std::vector<std::int64_t> &eqs,
           const std::vector<std::int64_t> &vars) {
  json e = json::array(), v = json::array();
  for (const std::int64_t i : eqs)
    e.push_back({{"index", i}, {"name", detail::equation_name(names, i)}});
  for (const std::int64_t j : vars)
    v.push_back({{"index", j}, {"name", detail::variable_name(names, j)}});
  return {{"equations", e}, {"variables", v}};
}

}  // namespace

json summary_json(const DerivativeCheck &d, const StructuralReport &s, const Names &names) {
  json points = json::array();
  for (const PointCheck &p : d.points) {
    json differing = json::array();
    // Figures here go through figure(), so a NaN or infinite one becomes null.
    for (const EntryDifference &e : p.differing) {
      json x = entry(names, e.row, e.col);
      x["analytic"] = figure(e.analytic);
      x["numeric"] = figure(e.numeric);
      x["relative"] = figure(e.relative);
      differing.push_back(std::move(x));
    }
    json residuals = json::array(), nonfinite = json::array();
    for (const auto &[i, v] : p.nonfinite_residuals)
      residuals.push_back(
          {{"equation", detail::equation_name(names, i)}, {"row", i}, {"value", value(v)}});
    // These use the same keys as the differing entries, but value() keeps the kind of non-finite
    // figure: a NaN analytic beside a numeric of 2.5 gives "nan" and 2.5. A reader must accept a
    // string or a number here. No relative figure is written.
    for (const EntryDifference &e : p.nonfinite) {
      json x = entry(names, e.row, e.col);
      x["analytic"] = value(e.analytic);
      x["numeric"] = value(e.numeric);
      nonfinite.push_back(std::move(x));
    }
    points.push_back({{"label", p.label},
                      {"nonfinite_residuals", std::move(residuals)},
                      {"nonfinite_entries", std::move(nonfinite)},
                      {"analytic_zero", one_sided(names, p.analytic_zero)},
                      {"largest_relative", figure(p.largest_relative)},
                      {"frobenius_ratio", figure(p.frobenius_ratio)},
                      {"differing", std::move(differing)},
                      {"only_analytic", one_sided(names, p.only_analytic)},
                      {"only_numeric", one_sided(names, p.only_numeric)}});
  }
  // The singular variable's index is looked up only when numerically_singular is set; otherwise
  // the key holds null. A negative numerical_rank means no rank and becomes null, while 0 is
  // written as 0.
  json structure = {
      {"sound", s.sound},
      {"equations", s.equations},
      {"variables", s.variables},
      {"structural_rank", s.structural_rank},
      {"condition_estimate", figure(s.condition_estimate)},
      {"numerically_singular", s.numerically_singular},
      {"singular_variable", s.numerically_singular
                                ? json(detail::variable_name(names, s.singular_variable))
                                : json(nullptr)},
      {"numerical_rank", s.numerical_rank >= 0 ? json(s.numerical_rank) : json(nullptr)},
      {"dependent_equations", block(names, s.dependent_equations, {})["equations"]},
      {"undetermined_variables", block(names, {}, s.undetermined_variables)["variables"]},
      {"verdict", s.verdict},
      {"under_determined", block(names, s.under_equations, s.under_variables)},
      {"over_determined", block(names, s.over_equations, s.over_variables)}};
  // The top-level flag needs all three conditions. With both sound flags true but
  // numerically_singular set, it is false although derivatives.sound and structure.sound both read
  // true, so a CI job should test the top-level one.
  return {{"sound", d.sound && s.sound && !s.numerically_singular},
          {"derivatives",
           {{"sound", d.sound},
            {"tolerance", figure(d.tolerance)},
            {"zero_tolerance", figure(d.zero_tolerance)},
            {"comparison", d.comparison.empty() ? json(nullptr) : json(d.comparison)},
            {"verdict", d.verdict},
            {"points", std::move(points)}}},
          {"structure", std::move(structure)}};
}

}  // namespace u3run
