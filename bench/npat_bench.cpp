// npat_bench.cpp: one whole numerical pattern run of U3NPAT at NY = NAE =
// 5,000, side by side with a direct loop that perturbs one column at a time
// by the same step rule, compares every residual with the base residuals
// and sorts the entries by row.  The model's evaluation (a cheap fixed
// function, about three entries per column) is the same for both and is
// taken out of the times: only the calls of U3NPAT, and the direct loop's
// own work, are timed.  Reports the ratio of the two and the heap
// allocations of one library run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "alloc_count.hpp"
#include "u3host.hpp"
#include "u3util.h"

namespace {

constexpr std::int64_t kN = 5000;
using clock_type = std::chrono::steady_clock;

struct Problem {
  std::int64_t nae = kN, ny = kN;
  std::vector<double> x, xref, f, pertol;
  std::vector<std::int64_t> vattr, irow, icol;
  double persiz = 1.0e-6, zertol = 1.0e-12, zmvtol = 0.01;
  std::int64_t imovez = 1, rowoff = 0, nnz = 0;

  Problem()
      : x(kN), xref(kN, 1.0), f(kN), pertol(100, 1.0), vattr(kN, 0),
        // Room for the model's entries (at most three a row), not NAE * NY.
        irow(static_cast<std::size_t>(4 * kN)), icol(irow.size()) {
    u3host::set_stress(false);
    u3host::reset();
    for (std::int64_t j = 0; j < kN; ++j) {
      x[static_cast<std::size_t>(j)] = 1.0 + 0.001 * static_cast<double>(j);
      const std::int64_t code = j % 7;
      U3VPPT(&vattr[static_cast<std::size_t>(j)], &code);
    }
    for (std::size_t k = 0; k < pertol.size(); ++k) pertol[k] = 1.0 + 0.01 * static_cast<double>(k);
  }

  // The model: row i depends on x(i), x(i + 1) and x(7 i + 3), cyclically.
  static void evaluate(const std::vector<double> &xv, std::vector<double> &fv) {
    const std::size_t n = xv.size();
    for (std::size_t i = 0; i < n; ++i)
      fv[i] = xv[i] + 0.5 * xv[(i + 1) % n] * xv[i] + 0.25 * xv[(7 * i + 3) % n];
  }

  // One whole run of U3NPAT; the time spent inside its calls.
  clock_type::duration library() {
    clock_type::duration t{};
    std::int64_t icallf = 0, ierr = 0;
    while (icallf != 2 && ierr == 0) {
      const auto t0 = clock_type::now();
      U3NPAT(&nae, &ny, x.data(), xref.data(), vattr.data(), f.data(), &nnz, irow.data(),
             icol.data(), pertol.data(), &persiz, &zertol, &imovez, &zmvtol, &rowoff, &icallf,
             &ierr);
      t += clock_type::now() - t0;
      if (icallf != 2) evaluate(x, f);
    }
    return t;
  }

  // The same pattern straight: one column at a time, then sorted by row.
  // Like the library's calls, one timed stretch per evaluation: the column
  // just evaluated is compared and restored, the next one perturbed.
  clock_type::duration direct() {
    clock_type::duration t{};
    auto t0 = clock_type::now();
    if (imovez == 1)
      for (double &v : x)
        if (v == 0.0) v = zmvtol;
    const std::vector<double> base = x;
    t += clock_type::now() - t0;
    evaluate(x, f);
    t0 = clock_type::now();
    const std::vector<double> f0 = f;
    std::vector<std::pair<std::int64_t, std::int64_t>> e;
    e.reserve(irow.size());
    const auto perturb = [&](std::size_t j) {
      std::int64_t code = 0;
      U3VGPT(&vattr[j], &code);
      const double tj = pertol[static_cast<std::size_t>(code)] * xref[j];
      x[j] += tj > std::fabs(x[j]) ? persiz * tj : persiz * x[j];
    };
    perturb(0);
    t += clock_type::now() - t0;
    for (std::int64_t j = 0; j < ny; ++j) {
      evaluate(x, f);
      t0 = clock_type::now();
      const auto uj = static_cast<std::size_t>(j);
      x[uj] = base[uj];
      for (std::int64_t i = 0; i < nae; ++i)
        if (std::fabs(f[static_cast<std::size_t>(i)] - f0[static_cast<std::size_t>(i)]) > zertol)
          e.emplace_back(rowoff + i + 1, j + 1);
      if (j + 1 < ny) perturb(uj + 1);
      t += clock_type::now() - t0;
    }
    t0 = clock_type::now();
    std::stable_sort(e.begin(), e.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    nnz = static_cast<std::int64_t>(e.size());
    for (std::size_t k = 0; k < e.size(); ++k) {
      irow[k] = e[k].first;
      icol[k] = e[k].second;
    }
    t += clock_type::now() - t0;
    return t;
  }
};

Problem &problem() {
  static Problem p;
  return p;
}

void npat_library_run(benchmark::State &state) {
  Problem &p = problem();
  std::uint64_t allocs = 0;
  std::int64_t runs = 0;
  for (auto _ : state) {
    const u3bench::AllocationCount a;
    const auto t = p.library();
    allocs += a.count();
    ++runs;
    state.SetIterationTime(std::chrono::duration<double>(t).count());
  }
  state.counters["allocs_per_run"] = static_cast<double>(allocs) / static_cast<double>(runs);
  state.counters["entries"] = static_cast<double>(p.nnz);
}

void npat_direct_loop(benchmark::State &state) {
  Problem &p = problem();
  for (auto _ : state) {
    const auto t = p.direct();
    state.SetIterationTime(std::chrono::duration<double>(t).count());
  }
  state.counters["entries"] = static_cast<double>(p.nnz);
}

// Both in turn, so that they see the same machine state; the library's
// pattern checked against the direct one.
void npat_side_by_side(benchmark::State &state) {
  Problem &p = problem();
  clock_type::duration lib{}, direct{};
  std::uint64_t allocs = 0;
  std::int64_t runs = 0;
  for (auto _ : state) {
    const u3bench::AllocationCount a;
    lib += p.library();
    allocs += a.count();
    const std::vector<std::int64_t> r(p.irow.begin(), p.irow.begin() + p.nnz),
        c(p.icol.begin(), p.icol.begin() + p.nnz);
    direct += p.direct();
    if (!std::equal(r.begin(), r.end(), p.irow.begin()) ||
        !std::equal(c.begin(), c.end(), p.icol.begin()))
      state.SkipWithError("the library's pattern differs from the direct loop's");
    ++runs;
  }
  state.counters["ratio"] = static_cast<double>(lib.count()) / static_cast<double>(direct.count());
  state.counters["allocs_per_run"] = static_cast<double>(allocs) / static_cast<double>(runs);
}

}  // namespace

BENCHMARK(npat_library_run)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(npat_direct_loop)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(npat_side_by_side)->Unit(benchmark::kMillisecond);
