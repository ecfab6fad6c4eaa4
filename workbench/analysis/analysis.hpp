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
struct Names {
  std::vector<std::string> equations, variables;
};

// ---- derivatives ---------------------------------------------------------------------------
// Entries are matched by (row, col) and judged by one rule, the library's own Jacobian
// comparison's (U3NU_CMP_JAC with cjrtol and cjztol): the analytic value ana against the
// numerical num differs when |num - ana| >= rtol x |ana| where |ana| > ztol, and when
// |num - ana| >= rtol x ztol below that (relative above ztol, absolute beneath). The figure
// reported for an entry is its error |num - ana| / max(|ana|, ztol), to be read against rtol.
// So the summary never calls sound an entry that the library's comparison lists.
//
// An entry with a value that is not finite (NaN, infinity) on either side is not judged but
// listed as not finite; a residual that is not finite at the point (PointJacobians::residuals)
// is listed as such, and then no entry of the point is judged (the numerical side cannot be
// trusted there): only analytic values that are not finite are listed besides. An analytic entry
// that the numerical pattern does not have is judged against 0: it is sound when its value agrees
// with 0 by the rule (a structural entry whose value is 0 at the point, listed in analytic_zero), a
// fault otherwise (only_analytic). An entry only in the numerical pattern is always a fault.
// Without values only the patterns are compared, and largest_relative and frobenius_ratio are NaN.
//
// frobenius_ratio is ||J - Jnum||_F / ||J||_F with J the analytic Jacobian; where ||J||_F is
// zero it is 0 when the difference is zero too and +infinity otherwise.
struct EntryRule {
  double rtol = 0.01, ztol = 1e-6;  // options.cjrtol, options.cjztol
};
// The rule of the exact comparison (a hand-written Jacobian against the model's exact one from
// the AD header): relative 1e-12 above 1e-6, absolute 1e-18 beneath; the same entry_differs.
inline constexpr EntryRule kExactRule{1e-12, 1e-6};
inline constexpr const char *kExactComparison = "exact comparison (AD)";
inline constexpr const char *kFiniteDifferences = "finite differences";
// The rule, written once: whether ana against num differs, and its error figure.
bool entry_differs(double ana, double num, const EntryRule &);
double entry_error(double ana, double num, const EntryRule &);

// The Jacobians at one point: the model's analytic one and the numerical one, and the
// residuals there (may be empty: not checked).
// numeric_at_analytic, when given, holds the numerical Jacobian's values at the analytic
// pattern's entries (U3NJAC on that pattern, the very values the library's comparison takes):
// every analytic entry is then judged against its value there, so that at the start the
// summary finds every difference that the library's comparison lists; without it, against
// the numerical pattern's value, 0 for an entry that pattern lacks (U3NPAT drops a change of
// at most zertol, which a small step makes a derivative of some size). The numerical pattern
// decides the entries found numerically only.
struct PointJacobians {
  std::string label;
  Entries analytic, numeric;
  std::vector<double> residuals{};
  Entries numeric_at_analytic{};
};
struct EntryDifference {
  std::int64_t row, col;
  double analytic, numeric, relative;
};
struct PointCheck {
  std::string label;
  std::vector<EntryDifference> differing;  // the rule says they differ
  // Pattern faults: analytic entries the numerical pattern lacks whose value is not 0 by the
  // rule (all of them without values), and entries found numerically only.
  std::vector<std::pair<std::int64_t, std::int64_t>> only_analytic, only_numeric;
  // Analytic entries the numerical pattern lacks, valued 0 by the rule: sound.
  std::vector<std::pair<std::int64_t, std::int64_t>> analytic_zero;
  std::vector<std::pair<std::int64_t, double>> nonfinite_residuals;  // (row, value)
  std::vector<EntryDifference> nonfinite;  // an entry with a value not finite (relative NaN)
  double largest_relative = 0, frobenius_ratio = 0;  // ||J-Jnum||_F / ||J||_F
  // Where the largest relative error is (0, 0 when no entry is common to both patterns).
  std::int64_t largest_row = 0, largest_col = 0;
};
struct DerivativeCheck {
  std::vector<PointCheck> points;
  double tolerance = 0;       // the rule's rtol
  double zero_tolerance = 0;  // its ztol
  bool sound = false;         // no fault of any kind at any point
  std::string verdict;        // one line; what is not finite named first
  // What the analytic side was compared with ("finite differences", or the model's exact
  // Jacobian: "exact comparison (AD)"); "" when nothing was compared.  Set by the caller.
  std::string comparison{};
};
// Lists ordered by row, then column. Both patterns of a point must have the same sizes. NAMES
// name what is not finite in the verdict.
DerivativeCheck compare_derivatives(std::span<const PointJacobians> points, const EntryRule &rule,
                                    const Names &names = {});
// The rule with ztol 1: absolute below 1, relative above.
DerivativeCheck compare_derivatives(std::span<const PointJacobians> points, double tolerance);
void write_derivative_summary(std::ostream &, const DerivativeCheck &, const Names &);

// ---- spy plot -----------------------------------------------------------------------------
// SVG spy plot: entries in both patterns, only analytic, only numerical, in three colours, each
// entry one mark with a <title> naming its equation and variable (hover); a legend.
// Each mark is a <rect> in one of three groups, <g id="both">, <g id="only-analytic">,
// <g id="only-numeric">, drawn in that order; the plot takes the larger of the two sizes.
// CAPTION, when given, is a line below the legend (a full run's failed solve says so there).
std::string spy_svg(const Entries &analytic, const Entries &numeric, const Names &,
                    const std::string &caption = "");

// ---- structure ----------------------------------------------------------------------------
// Structure of the square system equations x free variables (the compressed problem), with its
// values at the base point for the condition estimate.
//
// The blocks come from the coarse Dulmage-Mendelsohn decomposition of a maximum matching: the
// under-determined block holds the variables that some maximum matching leaves unmatched and
// the equations that reach them, the over-determined block the equations that some maximum
// matching leaves unmatched and the variables they reach. Both are empty for a sound system.
// A structurally sound system with values is factorised by KLU (klu_l_analyze, klu_l_factor)
// and its 1-norm condition number estimated with klu_l_condest. When KLU meets a zero pivot, or the
// estimate is above 1e12, a system of at most kDenseLimit variables is taken apart by a dense
// singular value decomposition of its values: its numerical rank counts the singular values
// above max(m, n) x machine epsilon x the largest. Below full rank it is numerically singular,
// and named by the null spaces of the zero singular values: the dependent equations (those a
// combination of them that vanishes reaches: every one of two duplicated equations) and the
// variables left undetermined (those the direction that the equations do not fix moves); in
// each, the rows or columns whose weight is above 1e-3 of the largest. A larger system with a
// zero pivot is numerically singular with only the variable whose column held it.
struct StructuralReport {
  std::int64_t equations = 0, variables = 0, structural_rank = 0;
  bool sound = false;                                          // square and full structural rank
  std::vector<std::int64_t> under_equations, under_variables;  // under-determined block (1-based)
  std::vector<std::int64_t> over_equations, over_variables;    // over-determined block
  double condition_estimate = 0;      // KLU's (klu_l_condest) when sound and factorable, else NaN
  bool numerically_singular = false;  // sound, but KLU met a zero pivot at these values
  std::int64_t singular_variable =
      0;  // KLU's zero pivot: the variable (1-based) whose column held it
  std::int64_t numerical_rank = -1;  // from the decomposition; -1 when it was not made
  std::vector<std::int64_t> dependent_equations, undetermined_variables;  // 1-based, ascending
  std::string verdict;
};
inline constexpr std::int64_t kDenseLimit = 1000;
// NAMES name the dependent equations and undetermined variables in the verdict.
StructuralReport analyse_structure(const Entries &jacobian, const Names &names = {});
void write_structure(std::ostream &, const StructuralReport &, const Names &);

// ---- summary ------------------------------------------------------------------------------
// The summary that `u3run check` writes as JSON for a model developer's own CI. A figure that
// is not finite (NaN, infinity) is written as null. "sound" at the top is true when both
// verdicts are and the Jacobian is not numerically singular. Layout:
//   { "sound": bool,
//     "derivatives": { "sound", "tolerance", "zero_tolerance", "comparison" (or null), "verdict",
//         "points": [ { "label",
//         "nonfinite_residuals": [ { "equation", "row", "value" } ], "nonfinite_entries": [ {
//         "equation", "variable", "row", "col", "analytic", "numeric" } ] (a value not finite
//         as the text "nan", "inf" or "-inf"), "analytic_zero": [ { "equation", "variable",
//         "row", "col" } ], "largest_relative", "frobenius_ratio", "differing": [ { "equation",
//         "variable", "row", "col", "analytic", "numeric", "relative" } ], "only_analytic": [ {
//         "equation", "variable", "row", "col" } ], "only_numeric": [ ... ] } ] },
//     "structure": { "sound", "equations", "variables", "structural_rank",
//         "condition_estimate", "numerically_singular", "singular_variable" (name or null),
//         "numerical_rank" (or null), "dependent_equations": [ { "index", "name" } ],
//         "undetermined_variables": [ ... ],
//         "verdict", "under_determined": { "equations": [ { "index", "name" } ],
//         "variables": [ ... ] }, "over_determined": { ... } } }
nlohmann::json summary_json(const DerivativeCheck &, const StructuralReport &, const Names &);

}  // namespace u3run

#endif  // U3RUN_ANALYSIS_HPP
