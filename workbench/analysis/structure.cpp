// structure.cpp: analyse_structure, the structural rank of the square system and, when it is
// not sound, its under- and over-determined blocks (CSparse's Dulmage-Mendelsohn
// decomposition, cs_dl_dmperm); when it is, KLU's condition estimate at the given values, and
// when that finds it singular or nearly so, a dense singular value decomposition (Eigen) that
// names the dependent equations and the variables they leave undetermined.
// write_structure: the report's text section, naming the blocks' equations and variables.
#include <suitesparse/cs.h>
#include <suitesparse/klu.h>

#include <Eigen/Dense>
#include <Eigen/SVD>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <ostream>
#include <type_traits>

#include "analysis.hpp"
#include "internal.hpp"

namespace u3run {

namespace {

// The compressed columns are handed to CSparse and KLU as they are, without a copy.
static_assert(std::is_same_v<cs_long_t, std::int64_t> &&
              std::is_same_v<SuiteSparse_long, std::int64_t>);

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct DmFree {
  void operator()(cs_dld *d) const { cs_dl_dfree(d); }
};

// Rows p[from..to) or columns q[from..to) of a permutation, 1-based and ascending.
std::vector<std::int64_t> span_of(const cs_long_t *perm, cs_long_t from, cs_long_t to) {
  std::vector<std::int64_t> v(perm + from, perm + to);
  for (std::int64_t &k : v) ++k;
  std::sort(v.begin(), v.end());
  return v;
}

// The coarse decomposition of A(p, q): rows rr[0..1) with columns cc[0..2) are the
// under-determined block (cc[0..1) the columns no maximum matching covers), rows rr[2..4) with
// columns cc[3..4) the over-determined one (rr[3..4) the rows no maximum matching covers);
// rr[3] rows are matched.
void decompose(cs_dl &a, StructuralReport &r) {
  const std::unique_ptr<cs_dld, DmFree> d(cs_dl_dmperm(&a, 0));
  if (!d) throw std::bad_alloc();
  r.structural_rank = d->rr[3];
  if (d->cc[2] > d->cc[0]) {
    r.under_equations = span_of(d->p, d->rr[0], d->rr[1]);
    r.under_variables = span_of(d->q, d->cc[0], d->cc[2]);
  }
  if (d->rr[4] > d->rr[2]) {
    r.over_equations = span_of(d->p, d->rr[2], d->rr[4]);
    r.over_variables = span_of(d->q, d->cc[3], d->cc[4]);
  }
}

// KLU's 1-norm condition estimate of the square matrix a; a zero pivot marks r numerically
// singular instead.
void estimate_condition(cs_dl &a, StructuralReport &r) {
  klu_l_common common;
  klu_l_defaults(&common);
  klu_l_symbolic *symbolic = klu_l_analyze(a.n, a.p, a.i, &common);
  klu_l_numeric *numeric = symbolic ? klu_l_factor(a.p, a.i, a.x, symbolic, &common) : nullptr;
  if (numeric && klu_l_condest(a.p, a.x, symbolic, numeric, &common))
    r.condition_estimate = common.condest;
  const auto status = common.status;
  if (status == KLU_SINGULAR) {
    r.numerically_singular = true;
    r.singular_variable = common.singular_col + 1;
  }
  klu_l_free_numeric(&numeric, &common);
  klu_l_free_symbolic(&symbolic, &common);
  if (status == KLU_OUT_OF_MEMORY) throw std::bad_alloc();
}

// Indices (1-based) of the rows of B, a basis of a null space by columns, whose weight (the
// row's 2-norm) is above 1e-3 of the largest.
std::vector<std::int64_t> involved(const Eigen::MatrixXd &b) {
  std::vector<std::int64_t> v;
  if (b.cols() == 0) return v;
  const Eigen::VectorXd w = b.rowwise().norm();
  const double top = w.maxCoeff();
  for (Eigen::Index i = 0; i < w.size(); ++i)
    if (w[i] > 1e-3 * top) v.push_back(static_cast<std::int64_t>(i) + 1);
  return v;
}

// The numerical rank of the square matrix a by a dense singular value decomposition, and the
// equations and variables of its null spaces.
void dependencies(const cs_dl &a, StructuralReport &r) {
  const Eigen::Index n = static_cast<Eigen::Index>(a.n);
  Eigen::MatrixXd m = Eigen::MatrixXd::Zero(static_cast<Eigen::Index>(a.m), n);
  for (std::int64_t j = 0; j < a.n; ++j)
    for (std::int64_t p = a.p[j]; p < a.p[j + 1]; ++p)
      m(static_cast<Eigen::Index>(a.i[p]), static_cast<Eigen::Index>(j)) += a.x[p];
  const Eigen::BDCSVD<Eigen::MatrixXd> svd(m, Eigen::ComputeFullU | Eigen::ComputeFullV);
  const Eigen::VectorXd &sigma = svd.singularValues();  // descending
  const double tol = static_cast<double>(std::max(a.m, a.n)) *
                     std::numeric_limits<double>::epsilon() * (sigma.size() ? sigma[0] : 0.0);
  Eigen::Index rank = 0;
  while (rank < sigma.size() && sigma[rank] > tol) ++rank;
  r.numerical_rank = rank;
  if (rank == n) {
    if (!r.numerically_singular) return;
    rank = n - 1;  // a zero pivot all the same: the smallest singular value's vectors
  }
  r.numerically_singular = true;
  r.dependent_equations = involved(svd.matrixU().rightCols(static_cast<Eigen::Index>(a.m) - rank));
  r.undetermined_variables = involved(svd.matrixV().rightCols(n - rank));
}

// Up to six names of LIST, then how many more.
std::string names_of(const std::vector<std::int64_t> &list, const Names &names, bool equations) {
  std::string s;
  for (std::size_t k = 0; k < list.size() && k < 6; ++k)
    s +=
        (k == 0                 ? ""
         : k + 1 == list.size() ? " and "
                                : ", ") +
        (equations ? detail::equation_name(names, list[k]) : detail::variable_name(names, list[k]));
  if (list.size() > 6) s += " and " + std::to_string(list.size() - 6) + " more";
  return s;
}

std::string verdict_of(const StructuralReport &r, bool values, bool finite, const Names &names) {
  const std::string system = detail::count_of(r.equations, "equation", "equations") + " in " +
                             detail::count_of(r.variables, "free variable", "free variables") +
                             ", structural rank " + std::to_string(r.structural_rank);
  if (!r.sound) {
    std::string s = "Structure deficient: " + system;
    if (!r.under_variables.empty())
      s += "; under-determined block of " +
           detail::count_of(static_cast<std::int64_t>(r.under_equations.size()), "equation",
                            "equations") +
           " in " +
           detail::count_of(static_cast<std::int64_t>(r.under_variables.size()), "variable",
                            "variables");
    if (!r.over_equations.empty())
      s += "; over-determined block of " +
           detail::count_of(static_cast<std::int64_t>(r.over_equations.size()), "equation",
                            "equations") +
           " in " +
           detail::count_of(static_cast<std::int64_t>(r.over_variables.size()), "variable",
                            "variables");
    return s;
  }
  if (r.numerically_singular && !r.dependent_equations.empty())
    return "Structure sound (" + system +
           "), but the Jacobian is numerically singular at these values (numerical rank " +
           std::to_string(r.numerical_rank) + "): the equations " +
           names_of(r.dependent_equations, names, true) + " are dependent, and leave " +
           names_of(r.undetermined_variables, names, false) + " undetermined";
  if (r.numerically_singular)
    return "Structure sound (" + system +
           "), but the Jacobian is numerically singular at these values: a zero pivot in the "
           "column of " +
           detail::variable_name(names, r.singular_variable) + " (too large, above " +
           std::to_string(kDenseLimit) + " variables, to name the dependent equations)";
  if (r.equations == 0) return "Structure sound: no equation and no free variable";
  if (!values) return "Structure sound: " + system + "; no values, no condition estimate";
  if (!finite)
    return "Structure sound: " + system +
           "; a value of the Jacobian is not finite, no condition estimate";
  if (std::isnan(r.condition_estimate))
    return "Structure sound: " + system + "; KLU gave no condition estimate";
  return "Structure sound: " + system + "; condition estimate " +
         detail::figure(r.condition_estimate);
}

}  // namespace

StructuralReport analyse_structure(const Entries &jacobian, const Names &names) {
  detail::Compressed c = detail::compress(jacobian, false, "the Jacobian");
  StructuralReport r;
  r.equations = jacobian.nrows;
  r.variables = jacobian.ncols;
  r.condition_estimate = kNaN;
  const bool values = c.has_values();
  const bool finite =
      std::all_of(c.val.begin(), c.val.end(), [](double v) { return std::isfinite(v); });

  cs_dl a{};
  a.nzmax = std::max<std::int64_t>(static_cast<std::int64_t>(c.idx.size()), 1);
  a.m = r.equations;
  a.n = r.variables;
  a.p = c.ptr.data();
  a.i = c.idx.data();
  a.x = c.val.empty() ? nullptr : c.val.data();
  a.nz = -1;
  if (r.equations > 0 && r.variables > 0) {
    decompose(a, r);
  } else {
    // No equation or no variable: all there is of the other lies in one block.
    for (std::int64_t j = 1; j <= r.variables; ++j) r.under_variables.push_back(j);
    for (std::int64_t i = 1; i <= r.equations; ++i) r.over_equations.push_back(i);
  }
  r.sound = r.equations == r.variables && r.structural_rank == r.variables;
  if (r.sound && r.variables > 0 && values && finite) {
    estimate_condition(a, r);
    const bool doubtful = r.numerically_singular || !(r.condition_estimate <= 1e12);
    if (doubtful && r.variables <= kDenseLimit) dependencies(a, r);
  }
  r.verdict = verdict_of(r, values, finite, names);
  return r;
}

void write_structure(std::ostream &os, const StructuralReport &r, const Names &names) {
  os << "\n Structural analysis " << std::string(59, '-') << "\n\n";
  const std::string condition =
      !std::isnan(r.condition_estimate)
          ? detail::figure(r.condition_estimate) + " (KLU, 1-norm)"
          : (r.numerically_singular ? "none: numerically singular" : "not computed");
  // (a nearly singular system keeps its estimate and is said singular below)
  detail::write_table(os, {{"Figure"}, {"Value", true}},
                      {{"Equations", std::to_string(r.equations)},
                       {"Free variables", std::to_string(r.variables)},
                       {"Structural rank", std::to_string(r.structural_rank)},
                       {"Condition estimate", condition}});
  if (r.numerically_singular && r.dependent_equations.empty())
    os << "\n   KLU met a zero pivot in the column of "
       << detail::variable_name(names, r.singular_variable)
       << ": at these values the equations do not determine it independently of the others.\n";

  const auto block = [&](const char *title, const std::vector<std::int64_t> &eqs,
                         const std::vector<std::int64_t> &vars, const std::string &advice) {
    os << "\n " << title << ": "
       << detail::count_of(static_cast<std::int64_t>(eqs.size()), "equation", "equations") << " in "
       << detail::count_of(static_cast<std::int64_t>(vars.size()), "variable", "variables")
       << ".\n";
    os << "   " << advice << "\n";
    std::vector<std::vector<std::string>> rows;
    for (const std::int64_t i : eqs)
      rows.push_back({"equation", std::to_string(i), detail::equation_name(names, i)});
    for (const std::int64_t j : vars)
      rows.push_back({"variable", std::to_string(j), detail::variable_name(names, j)});
    detail::write_table(os, {{"Kind"}, {"Number", true}, {"Name"}}, rows);
  };
  if (r.numerically_singular && !r.dependent_equations.empty()) {
    os << "\n Numerically dependent equations (numerical rank " << r.numerical_rank << " of "
       << r.variables << ", by a singular value decomposition of the scaled Jacobian):\n";
    os << "   A combination of these equations vanishes at these values: one of them is redundant "
          "or conflicts\n"
          "   with the others here; the variables are those they leave undetermined.\n";
    std::vector<std::vector<std::string>> rows;
    for (const std::int64_t i : r.dependent_equations)
      rows.push_back({"equation", std::to_string(i), detail::equation_name(names, i)});
    for (const std::int64_t j : r.undetermined_variables)
      rows.push_back({"variable", std::to_string(j), detail::variable_name(names, j)});
    detail::write_table(os, {{"Kind"}, {"Number", true}, {"Name"}}, rows);
  }
  if (!r.under_variables.empty()) {
    const auto extra =
        static_cast<std::int64_t>(r.under_variables.size() - r.under_equations.size());
    block("Under-determined block", r.under_equations, r.under_variables,
          "More variables than equations: fix " +
              detail::count_of(extra, "of these variables", "of these variables") + ", or add " +
              detail::count_of(extra, "equation", "equations") + " in them.");
  }
  if (!r.over_equations.empty()) {
    const auto extra = static_cast<std::int64_t>(r.over_equations.size() - r.over_variables.size());
    block("Over-determined block", r.over_equations, r.over_variables,
          "More equations than variables: " +
              detail::count_of(extra, "of these equations is", "of these equations are") +
              " redundant or conflicting; remove " + (extra == 1 ? "it" : "them") + ", or free " +
              detail::count_of(extra, "variable", "variables") + " that they should determine.");
  }
  os << "\n " << r.verdict << "\n";
}

}  // namespace u3run
