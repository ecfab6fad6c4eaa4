// analysis_bench.cpp: the workbench's analysis module against direct baselines, in the same
// process, on a 20,000 x 20,000 Jacobian of about 200,000 entries (a band of five and five
// couplings a row within 100 columns of the diagonal, diagonally dominant), given in a shuffled
// order as a model's entries may come.
//
// - compare_derivatives, one point: the numerical Jacobian is the analytic one with one entry
//   in 1,000 off by 10 %, one in 2,000 moved to another column, and a relative noise of 1e-9;
//   against a plain sort-and-merge loop: (row, column, value) triplets, std::sort, one merge.
// - analyse_structure on the pattern with its first row emptied (structurally deficient: the
//   Dulmage-Mendelsohn blocks), against cs_dl_compress (with cs_dl_dupl) and cs_dl_dmperm
//   called directly.
// - analyse_structure on the sound matrix with its values (rank, then KLU's condition
//   estimate), against the same, a double cs_dl_transpose to sort each column as KLU gets
//   them from the module, and klu_l_analyze / factor / condest.
// Each pair is checked once to give the same result. Reported: both times (ms a call), their
// ratio, and the heap allocations (through operator new: CSparse and KLU allocate with malloc)
// of one module call. The Time column is the module's.
#include <benchmark/benchmark.h>
#include <suitesparse/cs.h>
#include <suitesparse/klu.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <set>
#include <vector>

#include "alloc_count.hpp"
#include "side_by_side.hpp"
#include "analysis.hpp"

namespace {

constexpr std::int64_t kN = 20000;

struct Case {
  u3run::Entries analytic, numeric, deficient;
};

Case make_case() {
  Case c;
  std::mt19937_64 rng(2024);
  std::vector<std::int64_t> row, col;
  std::vector<double> val;
  for (std::int64_t i = 1; i <= kN; ++i) {
    std::set<std::int64_t> cols;
    for (std::int64_t j = std::max<std::int64_t>(1, i - 2); j <= std::min(kN, i + 2); ++j) cols.insert(j);
    while (cols.size() < 10) {
      const std::int64_t j = i - 100 + static_cast<std::int64_t>(rng() % 201);
      if (j >= 1 && j <= kN) cols.insert(j);
    }
    for (const std::int64_t j : cols) {
      row.push_back(i);
      col.push_back(j);
      val.push_back(j == i ? 20.0 : static_cast<double>(rng() % 2001) / 1000.0 - 1.0);
    }
  }
  std::vector<std::size_t> order(row.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::shuffle(order.begin(), order.end(), rng);
  u3run::Entries &a = c.analytic, &n = c.numeric, &d = c.deficient;
  a.nrows = a.ncols = n.nrows = n.ncols = d.nrows = d.ncols = kN;
  std::uniform_real_distribution<double> noise(-1e-9, 1e-9);
  for (const std::size_t k : order) {
    a.row.push_back(row[k]);
    a.col.push_back(col[k]);
    a.val.push_back(val[k]);
    const std::uint64_t r = rng();
    n.row.push_back(row[k]);
    n.col.push_back(r % 2000 == 0 ? static_cast<std::int64_t>(rng() % kN) + 1 : col[k]);
    n.val.push_back(val[k] * (r % 1000 == 1 ? 1.1 : 1.0 + noise(rng)));
    if (row[k] != 1) {
      d.row.push_back(row[k]);
      d.col.push_back(col[k]);
    }
  }
  return c;
}

// ---- baselines ------------------------------------------------------------------------------

struct Triplet {
  std::int64_t r, c;
  double v;
};

std::vector<Triplet> sorted(const u3run::Entries &e) {
  std::vector<Triplet> t(e.row.size());
  for (std::size_t k = 0; k < t.size(); ++k) t[k] = {e.row[k], e.col[k], e.val[k]};
  std::sort(t.begin(), t.end(), [](const Triplet &x, const Triplet &y) { return x.r != y.r ? x.r < y.r : x.c < y.c; });
  return t;
}

u3run::PointCheck sort_and_merge(const u3run::PointJacobians &p, double tolerance) {
  // The workbench's rule with ztol 1: an entry differs when |num - ana| is not below
  // tolerance * max(|ana|, 1); an analytic entry that the numerical pattern lacks is judged
  // against 0, and is sound (valued 0) when it does not differ.
  const auto error = [](double ana, double num) {
    const double d = std::abs(num - ana);
    return d == 0 ? 0.0 : d / std::max(std::abs(ana), 1.0);
  };
  const auto differs = [tolerance](double ana, double num) {
    return !(std::abs(num - ana) < tolerance * std::max(std::abs(ana), 1.0));
  };
  const std::vector<Triplet> a = sorted(p.analytic), n = sorted(p.numeric);
  u3run::PointCheck c;
  c.label = p.label;
  long double diff2 = 0, norm2 = 0;
  const auto judged = [&](const Triplet &t, double num) {
    const double rel = error(t.v, num);
    if (rel > c.largest_relative || c.largest_row == 0) {
      c.largest_relative = rel;
      c.largest_row = t.r;
      c.largest_col = t.c;
    }
    return differs(t.v, num);
  };
  std::size_t x = 0, y = 0;
  while (x < a.size() || y < n.size()) {
    const bool in_a = x < a.size(), in_n = y < n.size();
    if (in_a && (!in_n || a[x].r < n[y].r || (a[x].r == n[y].r && a[x].c < n[y].c))) {
      diff2 += static_cast<long double>(a[x].v) * a[x].v;
      norm2 += static_cast<long double>(a[x].v) * a[x].v;
      (judged(a[x], 0.0) ? c.only_analytic : c.analytic_zero).emplace_back(a[x].r, a[x].c);
      ++x;
    } else if (!in_a || n[y].r < a[x].r || (n[y].r == a[x].r && n[y].c < a[x].c)) {
      c.only_numeric.emplace_back(n[y].r, n[y].c);
      diff2 += static_cast<long double>(n[y].v) * n[y].v;
      ++y;
    } else {
      const double ana = a[x].v, num = n[y].v;
      const long double d = static_cast<long double>(num) - ana;
      diff2 += d * d;
      norm2 += static_cast<long double>(ana) * ana;
      if (judged(a[x], num)) c.differing.push_back({a[x].r, a[x].c, ana, num, error(ana, num)});
      ++x, ++y;
    }
  }
  c.frobenius_ratio = static_cast<double>(std::sqrt(diff2) / std::sqrt(norm2));
  return c;
}

struct Direct {
  std::int64_t rank = 0;
  std::vector<std::int64_t> under_eqs, over_eqs;
  double condest = 0;
};

std::vector<std::int64_t> block(const cs_long_t *perm, cs_long_t from, cs_long_t to) {
  std::vector<std::int64_t> v(perm + from, perm + to);
  for (std::int64_t &k : v) ++k;
  std::sort(v.begin(), v.end());
  return v;
}

Direct direct(const u3run::Entries &e, bool condition) {
  // With values always: cs_dl_dupl sums them.
  cs_dl *t = cs_dl_spalloc(e.nrows, e.ncols, static_cast<cs_long_t>(e.row.size()), 1, 1);
  for (std::size_t k = 0; k < e.row.size(); ++k) cs_dl_entry(t, e.row[k] - 1, e.col[k] - 1, e.val.empty() ? 1.0 : e.val[k]);
  cs_dl *a = cs_dl_compress(t);
  cs_dl_spfree(t);
  cs_dl_dupl(a);
  if (condition) {
    // Rows ascending within each column, as the module hands them to KLU (its fill-reducing
    // ordering depends on their order): transposed twice.
    cs_dl *at = cs_dl_transpose(a, 1);
    cs_dl_spfree(a);
    a = cs_dl_transpose(at, 1);
    cs_dl_spfree(at);
  }
  Direct r;
  cs_dld *d = cs_dl_dmperm(a, 0);
  r.rank = d->rr[3];
  r.under_eqs = block(d->p, d->rr[0], d->rr[1]);
  r.over_eqs = block(d->p, d->rr[2], d->rr[4]);
  cs_dl_dfree(d);
  if (condition) {
    klu_l_common common;
    klu_l_defaults(&common);
    klu_l_symbolic *s = klu_l_analyze(a->n, a->p, a->i, &common);
    klu_l_numeric *n = klu_l_factor(a->p, a->i, a->x, s, &common);
    klu_l_condest(a->p, a->x, s, n, &common);
    r.condest = common.condest;
    klu_l_free_numeric(&n, &common);
    klu_l_free_symbolic(&s, &common);
  }
  cs_dl_spfree(a);
  return r;
}

// ---- the pairs ------------------------------------------------------------------------------

template <class Module, class Baseline>
void side_by_side(benchmark::State &state, Module module, Baseline baseline, const char *baseline_name) {
  {
    const u3bench::AllocationCount counting;
    module();
    state.counters["allocs_per_call"] = static_cast<double>(counting.count());
  }
  u3bench::side_by_side(
      state, 1e3, "module_ms", baseline_name, 1, [&] { return u3bench::seconds(module); },
      [&] { return u3bench::seconds(baseline); });
}

bool same(const u3run::PointCheck &x, const u3run::PointCheck &y) {
  if (x.differing.size() != y.differing.size() || x.only_analytic != y.only_analytic ||
      x.only_numeric != y.only_numeric || x.analytic_zero != y.analytic_zero || x.largest_row != y.largest_row || x.largest_col != y.largest_col ||
      std::abs(x.frobenius_ratio - y.frobenius_ratio) > 1e-9 * y.frobenius_ratio)
    return false;
  for (std::size_t k = 0; k < x.differing.size(); ++k)
    if (x.differing[k].row != y.differing[k].row || x.differing[k].col != y.differing[k].col ||
        x.differing[k].relative != y.differing[k].relative)
      return false;
  return true;
}

void analysis_compare_derivatives(benchmark::State &state) {
  const Case c = make_case();
  const std::vector<u3run::PointJacobians> points = {{"base", c.analytic, c.numeric}};
  const u3run::DerivativeCheck d = u3run::compare_derivatives(points, 1e-6);
  if (!same(d.points[0], sort_and_merge(points[0], 1e-6))) state.SkipWithError("the results differ");
  side_by_side(
      state, [&] { benchmark::DoNotOptimize(u3run::compare_derivatives(points, 1e-6)); },
      [&] { benchmark::DoNotOptimize(sort_and_merge(points[0], 1e-6)); }, "sort_merge_ms");
  state.counters["differing"] = static_cast<double>(d.points[0].differing.size());
  state.counters["one_sided"] =
      static_cast<double>(d.points[0].only_analytic.size() + d.points[0].only_numeric.size());
}

void analysis_structure(benchmark::State &state, bool sound) {
  const Case c = make_case();
  const u3run::Entries &e = sound ? c.analytic : c.deficient;
  const u3run::StructuralReport r = u3run::analyse_structure(e);
  const Direct b = direct(e, sound);
  if (r.structural_rank != b.rank || r.under_equations != b.under_eqs || r.over_equations != b.over_eqs ||
      (sound && std::abs(r.condition_estimate - b.condest) > 1e-9 * b.condest))
    state.SkipWithError("the results differ");
  side_by_side(
      state, [&] { benchmark::DoNotOptimize(u3run::analyse_structure(e)); },
      [&] { benchmark::DoNotOptimize(direct(e, sound)); }, sound ? "csparse_klu_ms" : "csparse_ms");
  state.counters["rank"] = static_cast<double>(r.structural_rank);
}

void analysis_structure_deficient(benchmark::State &state) { analysis_structure(state, false); }
void analysis_structure_sound(benchmark::State &state) { analysis_structure(state, true); }

}  // namespace

BENCHMARK(analysis_compare_derivatives)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(analysis_structure_deficient)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(analysis_structure_sound)->UseManualTime()->Unit(benchmark::kMillisecond);
