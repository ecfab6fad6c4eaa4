// analysis.hpp: the workbench's verification and analysis of a model's Jacobian: the comparison
// of the analytic derivatives with the numerical ones, a spy plot of both patterns, the
// structure of the square system (structural rank, Dulmage-Mendelsohn blocks, condition
// estimate) and the summary that `u3run check` writes as JSON.
//
// Independent of the case file and of the model interface: everything comes in as entries.
// Bad input (an index outside the matrix, arrays of different lengths, a negative or NaN
// tolerance) throws std::invalid_argument naming what is wrong; a singular matrix or a wrong
// derivative is a finding, reported, never thrown.
#ifndef U3RUN_ANALYSIS_HPP
#define U3RUN_ANALYSIS_HPP

#include <cstdint>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace u3run {

// A sparse matrix by its entries: rows are equations, columns variables, both 1-based as in
// the library's patterns; val may be empty for a pattern only. Duplicate entries are summed.
struct Entries {
  std::int64_t nrows = 0, ncols = 0;
  std::vector<std::int64_t> row, col;
  std::vector<double> val;
};
// Names of the rows and columns (index k-1 names number k); may be empty: then "E<k>", "X<k>".
struct Names { std::vector<std::string> equations, variables; };

// ---- derivatives ---------------------------------------------------------------------------
// Entries are matched by (row, col). An entry found in both patterns whose relative error
// |num - ana| / max(|num|, 1) is above the tolerance, or is not finite (a NaN or infinite value
// on either side), differs; its relative error is then +infinity. An entry in one pattern only
// is listed as such and is not compared, but its value (against zero) counts in the Frobenius
// norm of the difference. The values are compared only when both sides have them; otherwise
// only the patterns are, and largest_relative and frobenius_ratio are NaN.
//
// frobenius_ratio is ||J - Jnum||_F / ||J||_F with J the analytic Jacobian; where ||J||_F is
// zero it is 0 when the difference is zero too and +infinity otherwise.

// The Jacobians at one point: the model's analytic one and the numerical one.
struct PointJacobians { std::string label; Entries analytic, numeric; };
struct EntryDifference { std::int64_t row, col; double analytic, numeric, relative; };
struct PointCheck {
  std::string label;
  std::vector<EntryDifference> differing;   // |num-ana|/max(|num|,1) above the tolerance
  std::vector<std::pair<std::int64_t,std::int64_t>> only_analytic, only_numeric;  // pattern
  double largest_relative = 0, frobenius_ratio = 0;   // ||J-Jnum||_F / ||J||_F
  // Where the largest relative error is (0, 0 when no entry is common to both patterns).
  std::int64_t largest_row = 0, largest_col = 0;
};
struct DerivativeCheck {
  std::vector<PointCheck> points;
  double tolerance = 0;
  bool sound = false;               // no differing entry and no one-sided pattern entry anywhere
  std::string verdict;              // one line
};
// Lists ordered by row, then column. Both patterns of a point must have the same sizes.
DerivativeCheck compare_derivatives(std::span<const PointJacobians> points, double tolerance);
void write_derivative_summary(std::ostream &, const DerivativeCheck &, const Names &);

// ---- spy plot -----------------------------------------------------------------------------
// SVG spy plot: entries in both patterns, only analytic, only numerical, in three colours, each
// entry one mark with a <title> naming its equation and variable (hover); a legend.
// Each mark is a <rect> in one of three groups, <g id="both">, <g id="only-analytic">,
// <g id="only-numeric">, drawn in that order; the plot takes the larger of the two sizes.
std::string spy_svg(const Entries &analytic, const Entries &numeric, const Names &);

// ---- structure ----------------------------------------------------------------------------
// Structure of the square system equations x free variables (the compressed problem), with its
// values at the base point for the condition estimate.
//
// The blocks come from the coarse Dulmage-Mendelsohn decomposition of a maximum matching: the
// under-determined block holds the variables that some maximum matching leaves unmatched and
// the equations that reach them, the over-determined block the equations that some maximum
// matching leaves unmatched and the variables they reach. Both are empty for a sound system.
// A structurally sound system with values is factorised by KLU (klu_analyze, klu_factor) and
// its 1-norm condition number estimated with klu_condest; a zero pivot is reported as
// numerically singular, with the variable whose column held it.
struct StructuralReport {
  std::int64_t equations = 0, variables = 0, structural_rank = 0;
  bool sound = false;               // square and full structural rank
  std::vector<std::int64_t> under_equations, under_variables;  // under-determined block (1-based)
  std::vector<std::int64_t> over_equations, over_variables;    // over-determined block
  double condition_estimate = 0;    // KLU's (klu_condest) when sound and factorable, else NaN
  bool numerically_singular = false;  // sound, but KLU met a zero pivot at these values
  std::int64_t singular_variable = 0;  // then the variable (1-based) whose column held it
  std::string verdict;
};
StructuralReport analyse_structure(const Entries &jacobian);
void write_structure(std::ostream &, const StructuralReport &, const Names &);

// ---- summary ------------------------------------------------------------------------------
// The summary that `u3run check` writes as JSON for a model developer's own CI. A figure that
// is not finite (NaN, infinity) is written as null. "sound" at the top is true when both
// verdicts are and the Jacobian is not numerically singular. Layout:
//   { "sound": bool,
//     "derivatives": { "sound", "tolerance", "verdict", "points": [ { "label",
//         "largest_relative", "frobenius_ratio", "differing": [ { "equation", "variable",
//         "row", "col", "analytic", "numeric", "relative" } ], "only_analytic": [ { "equation",
//         "variable", "row", "col" } ], "only_numeric": [ ... ] } ] },
//     "structure": { "sound", "equations", "variables", "structural_rank",
//         "condition_estimate", "numerically_singular", "singular_variable" (name or null),
//         "verdict", "under_determined": { "equations": [ { "index", "name" } ],
//         "variables": [ ... ] }, "over_determined": { ... } } }
nlohmann::json summary_json(const DerivativeCheck &, const StructuralReport &, const Names &);

}  // namespace u3run

#endif  // U3RUN_ANALYSIS_HPP
