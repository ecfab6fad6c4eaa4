// njac_bench.cpp: U3NJAC's own work for one whole Jacobian against a direct
// grouped forward-difference loop over the same grouping and step rule, in
// the same process.
//
// The pattern: NY = NAE = 20,000, a band of five plus five random couplings
// per row (about 10 entries a row), sorted by row; the grouping is
// U3VGRP's.  The model's residuals are a cheap fixed function (a weighted
// sum over each row's entries), evaluated between the calls the same way
// for both; only the time spent outside the evaluations is counted.  The
// baseline has the grouping's columns and, for every group, the entries it
// credits ready in its own arrays before it is timed; it perturbs by the
// same rule (type code through U3VGPT, PERTOL, XREF, PERSIZ) and divides by
// the step actually taken.  Reported: both times (ms per Jacobian), their
// ratio, the groups, and the heap allocations of one library Jacobian (after
// the first run).  The Time column is the library's.  Run on one pattern,
// and on two of the same sizes in turn (a second seed for the couplings),
// where the library can keep nothing from the run before.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "alloc_count.hpp"
#include "u3host.hpp"
#include "u3util.h"

namespace {

using Words = std::vector<std::int64_t>;
using Reals = std::vector<double>;
using Clock = std::chrono::steady_clock;

constexpr std::int64_t kN = 20000;

struct Problem {
  Words irow, icol, vattr, row_start;
  Reals w, xref, pertol, x0;
  std::int64_t nb = 0, maxgrp = 0;
  double persiz = 1.0e-6;
};

// The engine stand-in made afresh: the problems are made after it.
void fresh_engine() {
  u3host::set_stress(false);
  u3host::reset();
}

Problem make_problem(std::uint64_t seed) {
  Problem p;
  std::mt19937_64 rng(seed);
  p.row_start.push_back(1);
  for (std::int64_t i = 1; i <= kN; ++i) {
    std::set<std::int64_t> cols;
    for (std::int64_t j = std::max<std::int64_t>(1, i - 2); j <= std::min(kN, i + 2); ++j) cols.insert(j);
    while (cols.size() < 10) cols.insert(1 + static_cast<std::int64_t>(rng() % kN));
    for (std::int64_t j : cols) {
      p.irow.push_back(i);
      p.icol.push_back(j);
      p.w.push_back(1.0 + static_cast<double>(rng() % 1000) / 1000.0);
    }
    p.row_start.push_back(static_cast<std::int64_t>(p.irow.size()) + 1);
  }
  p.vattr.assign(kN, 0);
  for (std::int64_t j = 0; j < kN; ++j) {
    const std::int64_t code = j % 7;
    U3VPPT(&p.vattr[static_cast<std::size_t>(j)], &code);
  }
  p.xref.assign(kN, 1.0);
  p.pertol.assign(100, 1.0);
  p.x0.resize(kN);
  for (std::int64_t j = 0; j < kN; ++j) p.x0[static_cast<std::size_t>(j)] = static_cast<double>(j % 13) - 4.0;
  const std::int64_t n = kN, nz = static_cast<std::int64_t>(p.irow.size()), rowoff = 0, ifx = 0;
  std::int64_t ierr = 0;
  U3VGRP(&n, &n, &nz, p.irow.data(), p.icol.data(), p.vattr.data(), &rowoff, &ifx, &p.nb, &ierr);
  p.maxgrp = ib0()[u3host::bead_index(p.nb) + 3];
  return p;
}

// The model: F(i) = sum over row i's entries of w(p) * x(icol(p)).
void evaluate(const Problem &p, const Reals &x, Reals &f) {
  for (std::int64_t i = 0; i < kN; ++i) {
    double s = 0.0;
    for (std::int64_t q = p.row_start[static_cast<std::size_t>(i)] - 1; q < p.row_start[static_cast<std::size_t>(i) + 1] - 1; ++q)
      s += p.w[static_cast<std::size_t>(q)] * x[static_cast<std::size_t>(p.icol[static_cast<std::size_t>(q)] - 1)];
    f[static_cast<std::size_t>(i)] = s;
  }
}

// One library Jacobian: the seconds spent inside U3NJAC.
double library(const Problem &p, Reals &x, Reals &f, Reals &ajac) {
  double t = 0.0;
  std::int64_t icallf = 0, ierr = 0;
  for (;;) {
    const auto t0 = Clock::now();
    U3NJAC(&p.nb, x.data(), p.xref.data(), p.vattr.data(), f.data(), p.icol.data(), p.pertol.data(), &p.persiz,
           ajac.data(), &icallf, &ierr);
    t += std::chrono::duration<double>(Clock::now() - t0).count();
    if (icallf == 2 || ierr != 0) break;
    evaluate(p, x, f);
  }
  return t;
}

// The direct loop's own arrays: each group's columns and credited entries.
struct Direct {
  std::vector<Words> cols;
  struct Hit {
    std::int64_t row, pos, col;
  };
  std::vector<std::vector<Hit>> hits;
  Reals fbase, xbase, step;
};

Direct make_direct(const Problem &p) {
  Direct d;
  const std::int64_t *bead = ib0() + u3host::bead_index(p.nb);
  const std::int64_t *list = ib0() + u3host::bead_index(bead[4]);
  Words group_of(kN + 1, 0);
  d.cols.resize(static_cast<std::size_t>(p.maxgrp));
  for (std::int64_t g = 0, at = 0; g < p.maxgrp; ++g) {
    const std::int64_t n = list[at];
    for (std::int64_t k = 1; k <= n; ++k) {
      d.cols[static_cast<std::size_t>(g)].push_back(list[at + k]);
      group_of[static_cast<std::size_t>(list[at + k])] = g + 1;
    }
    at += n + 1;
  }
  d.hits.resize(static_cast<std::size_t>(p.maxgrp));
  Words seen(static_cast<std::size_t>(p.maxgrp) + 1, 0);
  for (std::int64_t i = 1; i <= kN; ++i)
    for (std::int64_t q = p.row_start[static_cast<std::size_t>(i - 1)]; q < p.row_start[static_cast<std::size_t>(i)]; ++q) {
      const std::int64_t j = p.icol[static_cast<std::size_t>(q - 1)], g = group_of[static_cast<std::size_t>(j)];
      if (g == 0 || seen[static_cast<std::size_t>(g)] == i) continue;
      seen[static_cast<std::size_t>(g)] = i;
      d.hits[static_cast<std::size_t>(g - 1)].push_back({i, q, j});
    }
  d.fbase.resize(kN);
  d.xbase.resize(kN);
  d.step.resize(kN);
  return d;
}

// One direct Jacobian: the seconds spent outside the evaluations.
double baseline(const Problem &p, Direct &d, Reals &x, Reals &f, Reals &ajac) {
  evaluate(p, x, f);
  auto t0 = Clock::now();
  std::copy(f.begin(), f.end(), d.fbase.begin());
  std::copy(x.begin(), x.end(), d.xbase.begin());
  double t = 0.0;
  for (std::int64_t g = 0; g < p.maxgrp; ++g) {
    for (std::int64_t j : d.cols[static_cast<std::size_t>(g)]) {
      std::int64_t code = 0;
      U3VGPT(&p.vattr[static_cast<std::size_t>(j - 1)], &code);
      const double tol = p.pertol[static_cast<std::size_t>(code)] * p.xref[static_cast<std::size_t>(j - 1)];
      double &xj = x[static_cast<std::size_t>(j - 1)];
      xj += p.persiz * (std::fabs(xj) < tol ? tol : xj);
      d.step[static_cast<std::size_t>(j - 1)] = xj - d.xbase[static_cast<std::size_t>(j - 1)];
    }
    t += std::chrono::duration<double>(Clock::now() - t0).count();
    evaluate(p, x, f);
    t0 = Clock::now();
    for (const auto &h : d.hits[static_cast<std::size_t>(g)]) {
      const double s = d.step[static_cast<std::size_t>(h.col - 1)];
      if (s != 0.0)
        ajac[static_cast<std::size_t>(h.pos - 1)] =
            (f[static_cast<std::size_t>(h.row - 1)] - d.fbase[static_cast<std::size_t>(h.row - 1)]) / s;
    }
    for (std::int64_t j : d.cols[static_cast<std::size_t>(g)]) x[static_cast<std::size_t>(j - 1)] = d.xbase[static_cast<std::size_t>(j - 1)];
  }
  std::copy(d.fbase.begin(), d.fbase.end(), f.begin());
  t += std::chrono::duration<double>(Clock::now() - t0).count();
  return t;
}

// Argument 0: one pattern, run after run, as a solver asks for its
// Jacobians.  Argument 1: two patterns of the same sizes taken in turn, so
// that every run of the library finds its groups' entries anew.
void NJAC(benchmark::State &state) {
  fresh_engine();
  const bool alternate = state.range(0) != 0;
  const Problem problems[2] = {make_problem(2024), make_problem(2025)};
  Direct directs[2] = {make_direct(problems[0]), make_direct(problems[1])};
  const auto nz = std::max(problems[0].irow.size(), problems[1].irow.size());
  Reals x = problems[0].x0, f(kN), lib_jac(nz, 0.0), base_jac(nz, 0.0);
  // The first run of the library and the baseline evaluates F at X itself.
  for (int k : {0, 1}) {
    const Problem &p = problems[k];
    evaluate(p, x, f);
    library(p, x, f, lib_jac);
    baseline(p, directs[k], x, f, base_jac);
    if (lib_jac != base_jac || x != p.x0) state.SkipWithError("results differ");
  }
  std::uint64_t allocs = 0;
  {
    evaluate(problems[0], x, f);
    const u3bench::AllocationCount counting;
    library(problems[0], x, f, lib_jac);
    allocs = counting.count();
  }
  double tlib = 0.0, tbase = 0.0;
  std::int64_t calls = 0;
  for (auto _ : state) {
    const int k = alternate ? static_cast<int>(calls % 2) : 0;
    const Problem &p = problems[k];
    evaluate(p, x, f);
    const double t = library(p, x, f, lib_jac);
    state.SetIterationTime(t);
    tlib += t;
    tbase += baseline(p, directs[k], x, f, base_jac);
    ++calls;
  }
  state.counters["library_ms"] = 1e3 * tlib / static_cast<double>(calls);
  state.counters["direct_ms"] = 1e3 * tbase / static_cast<double>(calls);
  state.counters["ratio"] = tlib / tbase;
  state.counters["groups"] = static_cast<double>(problems[0].maxgrp);
  state.counters["allocs_per_jacobian"] = static_cast<double>(allocs);
  for (const Problem &p : problems) {
    std::int64_t nb = p.nb;
    U3FGRP(&nb);
  }
}

}  // namespace

BENCHMARK(NJAC)->ArgName("anew")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
