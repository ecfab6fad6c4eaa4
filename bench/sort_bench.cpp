// sort_bench.cpp: U3_KB03B on 10^6 64-bit keys against std::stable_sort over
// (key, position) pairs that gives the same keys and permutation, in the
// same process.
//
// Inputs: random keys, sorted, reversed, all equal, and 16 distinct values.
// Each run copies the input into the arrays (outside the timing), then times
// the library's sort and the baseline in alternating calls; the baseline
// fills its pairs from the keys, sorts them and writes keys and positions
// back, so that both end with the same two arrays.  The library's list has
// room for one entry per key.  Reported: both times (ms a call), their
// ratio, and the heap allocations of one library call.  The Time column is
// the library's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "alloc_count.hpp"
#include "side_by_side.hpp"
#include "u3util.h"

namespace {

using Words = std::vector<std::int64_t>;
constexpr std::int64_t kKeys = 1000000;

enum Input { random_keys, sorted, reversed, all_equal, few_distinct };
const char *const kInputNames[] = {"random", "sorted", "reversed", "all equal", "16 distinct"};

Words input(std::int64_t kind) {
  Words k(kKeys);
  std::mt19937_64 rng(12345);
  for (std::int64_t i = 0; i < kKeys; ++i) {
    auto &w = k[static_cast<std::size_t>(i)];
    switch (kind) {
      case random_keys: w = static_cast<std::int64_t>(rng()); break;
      case sorted: w = 3 * i - kKeys; break;
      case reversed: w = kKeys - 3 * i; break;
      case all_equal: w = 77; break;
      default: w = static_cast<std::int64_t>(rng() % 16) * 1000003; break;
    }
  }
  return k;
}

struct Arrays {
  Words keys, perm, stack;
  std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
};

void library(Arrays &a) {
  const std::int64_t n = kKeys, nstack = kKeys;
  U3_KB03B(a.keys.data(), &n, &nstack, a.perm.data(), a.stack.data());
}

void baseline(Arrays &a) {
  for (std::int64_t i = 0; i < kKeys; ++i)
    a.pairs[static_cast<std::size_t>(i)] = {a.keys[static_cast<std::size_t>(i)], i + 1};
  std::stable_sort(a.pairs.begin(), a.pairs.end(),
                   [](const auto &x, const auto &y) { return x.first < y.first; });
  for (std::size_t i = 0; i < a.pairs.size(); ++i) {
    a.keys[i] = a.pairs[i].first;
    a.perm[i] = a.pairs[i].second;
  }
}

double timed(void (*f)(Arrays &), Arrays &a, const Words &in) {
  std::copy(in.begin(), in.end(), a.keys.begin());
  return u3bench::seconds([&] { f(a); });
}

void KB03B(benchmark::State &state) {
  const Words in = input(state.range(0));
  Arrays a{Words(kKeys), Words(kKeys), Words(kKeys), {}};
  a.pairs.resize(kKeys);
  std::copy(in.begin(), in.end(), a.keys.begin());
  const u3bench::AllocationCount counting;
  library(a);
  const auto allocs = static_cast<double>(counting.count());
  const Words lib_keys = a.keys, lib_perm = a.perm;
  std::copy(in.begin(), in.end(), a.keys.begin());
  baseline(a);
  if (a.keys != lib_keys || a.perm != lib_perm) state.SkipWithError("results differ");

  u3bench::side_by_side(
      state, 1e3, "library_ms", "stable_sort_ms", 1, [&] { return timed(library, a, in); },
      [&] { return timed(baseline, a, in); });
  state.counters["allocs_per_call"] = allocs;
  state.SetLabel(kInputNames[state.range(0)]);
}

}  // namespace

BENCHMARK(KB03B)
    ->ArgName("input")
    ->DenseRange(random_keys, few_distinct)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
