// verify.cpp: the points of the derivative check and the findings written.
#include "verify.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace u3run {

// Works on a copy, so x is unchanged. The result depends only on the arguments, and lb, ub and scl
// must each have an element for every element of x.
std::vector<double> perturbed(const std::vector<double> &x, const std::vector<double> &lb,
                              const std::vector<double> &ub, const std::vector<double> &scl, int k,
                              double size) {
  constexpr double kGolden = 0.6180339887498949;
  std::vector<double> p(x);
  const double sign = k == 1 ? 1.0 : -1.0;
  for (std::size_t j = 0; j < x.size(); ++j) {
    // With j = 0 the fraction is 0.618, so u is about 1.059; with j = 1 it is 0.236, so u is about
    // 0.868.
    const double u = 0.75 + 0.5 * std::fmod(kGolden * static_cast<double>(j + 1), 1.0);
    // The scale is a floor on the magnitude, so a variable at zero still moves if its scale is
    // positive.
    const double d = sign * size * u * std::max(std::fabs(x[j]), scl[j]);
    double v = x[j] + d;
    // For x = 2, scale 1, size 0.1 and j = 0, d is about 0.212; an upper bound of 2.1 turns 2.212
    // into 1.788.
    if (v < lb[j] || v > ub[j]) v = x[j] - d;
    // Matters when both directions leave the bounds: the value stops at the bound on the reversed
    // side, and a variable with equal bounds stays fixed.
    p[j] = std::clamp(v, lb[j], ub[j]);
  }
  return p;
}

std::string perturbed_label(int k, double size) {
  char pct[32];
  // A size of 0.003 prints as 0.3.
  std::snprintf(pct, sizeof pct, "%g", 100 * size);
  return std::string(k == 1 ? "the start moved up" : "the start moved down") +
         " (every variable by about " + pct + " % of max(|x|, scale))";
}

Entries to_entries(std::int64_t nrows, std::int64_t ncols, const std::vector<std::int64_t> &row,
                   const std::vector<std::int64_t> &col, const std::vector<double> &val) {
  Entries e;
  e.nrows = nrows;
  e.ncols = ncols;
  e.row = row;
  e.col = col;
  e.val = val;
  return e;
}

bool sound(const Findings &f) {
  // Singularity is tested separately because full structural rank does not guarantee that the
  // numeric values factorise.
  return f.derivatives.sound && f.structure.sound && !f.structure.numerically_singular;
}

std::string solve_text(const SolveOutcome &s) {
  std::ostringstream o;
  o << "\n Solve " << std::string(73, '-') << "\n\n ";
  if (s.converged)
    o << "Converged in " << s.iterations << (s.iterations == 1 ? " iteration" : " iterations")
      << "\n";
  else
    o << "FAILED: the solve failed: " << s.failure
      << "\n No result: the streams are left at their estimates.\n";
  return o.str();
}

std::string findings_text(const Findings &f, const SolveOutcome *solve) {
  std::ostringstream o;
  write_derivative_summary(o, f.derivatives, f.full);
  write_structure(o, f.structure, f.compressed);
  // A null solve leaves the section out, so a run of the checks alone prints no solve outcome.
  if (solve) o << solve_text(*solve);
  return o.str();
}

std::string findings_json(const Findings &f, const SolveOutcome *solve) {
  // The derivatives' rows and columns are the full problem's, the
  // structure's the compressed one's: each part is named by its own names.
  nlohmann::json j = summary_json(f.derivatives, f.structure, f.full);
  j["structure"] = summary_json(f.derivatives, f.structure, f.compressed)["structure"];
  if (solve) {
    j["solve"] = {{"converged", solve->converged}, {"iterations", solve->iterations}};
    // Exactly one of residual_norm and failure is written, so a reader must look at converged
    // first.
    if (solve->converged)
      j["solve"]["residual_norm"] = solve->norm;
    else
      j["solve"]["failure"] = solve->failure;
  }
  return j.dump(2) + "\n";
}

std::string findings_verdicts(const Findings &f) {
  std::string s;
  // Notes come before the verdicts, one per line; with no notes the text is just the two verdict
  // lines.
  for (const std::string &n : f.notes) s += n + "\n";
  return s + f.derivatives.verdict + "\n" + f.structure.verdict + "\n";
}

}  // namespace u3run
