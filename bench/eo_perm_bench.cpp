// eo_perm_bench.cpp: the permutations of a compressed EO problem of 20,000
// variables, 20,000 equations and 100,000 Jacobian entries (a band of five a
// row), against a hand-written baseline in the same process.
//
// One call of the library: ZQ_U3PERM_VAR_CREATE, _EQN_CREATE, _JAC_CREATE,
// then _JAC_COPY_APPLY_ROW and _COL, the records and arrays released after
// the timing.  The baseline makes the same two-ended walks and the mapped
// rows and columns into arrays allocated before the timing, testing the
// attribute bits in place (the stand-in's fixed bit, the equation word's
// bits 0-3) where the library asks the EO framework.  Both give the same
// permutations and mapped arrays, checked once.  Reported: both times (ms a
// call), their ratio and the heap allocations of one library call after the
// first.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "alloc_count.hpp"
#include "side_by_side.hpp"
#include "u3host.hpp"
#include "u3util.h"

namespace {

using Words = std::vector<std::int64_t>;
constexpr std::int64_t kN = 20000, kBand = 5, kNjac = kN * kBand;

struct Problem {
  Words vattr, eattr, irow, icol;
};

Problem problem() {
  Problem p;
  std::mt19937_64 rng(523);
  p.vattr.assign(kN, 0);
  p.eattr.assign(kN, 0);
  for (auto &v : p.vattr)
    if (rng() % 10 == 0) U3FXV(&v);
  for (auto &e : p.eattr) {
    const auto r = rng() % 100;
    e = r < 5 ? 1 : r < 8 ? 5 << 1 : static_cast<std::int64_t>(r % 5) << 1;
  }
  for (std::int64_t i = 1; i <= kN; ++i)
    for (std::int64_t k = 0; k < kBand; ++k) {
      p.irow.push_back(i);
      p.icol.push_back((i + k * 37 - 1) % kN + 1);
    }
  return p;
}

// What both ends give: the three permutations and the mapped rows and columns.
struct Result {
  Words pvar, peqn, pjac, rows, cols;
  std::int64_t ncvar = 0, nceqn = 0, ncjac = 0;
  bool operator==(const Result &) const = default;
};

// ---- the library -----------------------------------------------------------------

struct Made {
  std::int64_t pvar = 0, peqn = 0, pjac = 0, rows = 0, cols = 0;
  std::int64_t ncvar = 0, nceqn = 0, ncjac = 0;
};

Made library(const Problem &p) {
  Made m;
  const std::int64_t n = kN, njac = kNjac;
  ZQ_U3PERM_VAR_CREATE(p.vattr.data(), &n, &m.pvar, &m.ncvar);
  ZQ_U3PERM_EQN_CREATE(p.eattr.data(), &n, &m.peqn, &m.nceqn);
  ZQ_U3PERM_JAC_CREATE(p.eattr.data(), p.vattr.data(), p.irow.data(), p.icol.data(), &njac,
                       &m.pjac, &m.ncjac);
  ZQ_U3PERM_JAC_COPY_APPLY_ROW(&m.pjac, &m.peqn, p.irow.data(), &m.rows);
  ZQ_U3PERM_JAC_COPY_APPLY_COL(&m.pjac, &m.pvar, p.icol.data(), &m.cols);
  return m;
}

void release(const Made &m) {
  for (const std::int64_t loc : {m.pvar, m.peqn, m.pjac, m.rows, m.cols}) RTO_IFREE(&loc);
}

Result result_of(const Made &m) {
  auto words = [](std::int64_t loc, std::int64_t from, std::int64_t n) {
    return Words(ib0() + loc + from, ib0() + loc + from + n);
  };
  return {words(m.pvar, 1, kN),   words(m.peqn, 1, kN), words(m.pjac, 1, kNjac),
          words(m.rows, 0, kNjac), words(m.cols, 0, kNjac), m.ncvar, m.nceqn, m.ncjac};
}

// ---- the baseline ----------------------------------------------------------------

template <class Keep>
std::int64_t walk(Words &p, std::int64_t n, Keep keep) {
  std::int64_t dropped = 0;
  for (std::int64_t j = 1, t = n; j <= t; ++j) {
    if (keep(j)) {
      p[j - 1] = j;
      continue;
    }
    ++dropped;
    std::int64_t partner = j;
    while (t > j) {
      const std::int64_t c = t--;
      if (keep(c)) {
        partner = c;
        break;
      }
      ++dropped;
      p[c - 1] = c;
    }
    p[j - 1] = partner;
    p[partner - 1] = j;
  }
  return n - dropped;
}

void mapped(const Words &pjac, std::int64_t nc, const Words &q, const Words &idx, Words &out) {
  for (std::size_t k = 0; k < out.size(); ++k) out[k] = q[idx[k] - 1];
  for (std::int64_t k = nc + 1; k <= static_cast<std::int64_t>(out.size()); ++k) {
    const std::int64_t pk = pjac[k - 1];
    if (pk != k) std::swap(out[k - 1], out[pk - 1]);
  }
}

void baseline(const Problem &p, Result &r) {
  auto fixed = [&](std::int64_t j) { return (p.vattr[j - 1] & u3host::kAttrFixed) != 0; };
  auto kept_eqn = [&](std::int64_t i) {
    const std::int64_t e = p.eattr[i - 1];
    return (e & 1) == 0 && ((e >> 1) & 7) != 5;
  };
  r.ncvar = walk(r.pvar, kN, [&](std::int64_t j) { return !fixed(j); });
  r.nceqn = walk(r.peqn, kN, kept_eqn);
  r.ncjac = walk(r.pjac, kNjac, [&](std::int64_t k) {
    return kept_eqn(p.irow[k - 1]) && !fixed(p.icol[k - 1]);
  });
  mapped(r.pjac, r.ncjac, r.peqn, p.irow, r.rows);
  mapped(r.pjac, r.ncjac, r.pvar, p.icol, r.cols);
}

void EoPermutations(benchmark::State &state) {
  u3host::reset();
  const Problem p = problem();
  Result base{Words(kN), Words(kN), Words(kNjac), Words(kNjac), Words(kNjac)};
  baseline(p, base);
  Made m = library(p);
  if (result_of(m) != base) state.SkipWithError("results differ");
  release(m);
  {
    // After the first call: the library's own memory has grown to the size.
    const u3bench::AllocationCount counting;
    m = library(p);
    state.counters["allocs_per_call"] = static_cast<double>(counting.count());
  }
  release(m);

  u3bench::side_by_side(
      state, 1e3, "library_ms", "baseline_ms", 1,
      [&] {
        const double t = u3bench::seconds([&] { m = library(p); });
        release(m);
        return t;
      },
      [&] { return u3bench::seconds([&] { baseline(p, base); }); });
}

}  // namespace

BENCHMARK(EoPermutations)->UseManualTime()->Unit(benchmark::kMillisecond);
