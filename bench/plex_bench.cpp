// plex_bench.cpp: small beads (1 to 16 words) allocated, located and
// released through the plex, side by side with the same pattern on the C
// heap and with one std::vector per bead, so that the results read as
// ratios.  Each pattern runs with release in allocation order and in random
// order, for ten thousand and for a million beads: while the work of an
// operation does not grow with the number of beads, the plex's time per
// bead keeps its ratio to the heap's (both slow down alike as the beads
// outgrow the caches).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>

#include "u3host.hpp"

namespace {

constexpr std::size_t kMaxBeads = 1000000;

const std::vector<std::int64_t> &sizes() {
  static const std::vector<std::int64_t> v = [] {
    std::mt19937_64 rng(20240611);
    std::uniform_int_distribution<std::int64_t> size(1, 16);
    std::vector<std::int64_t> w(kMaxBeads);
    for (auto &s : w) s = size(rng);
    return w;
  }();
  return v;
}

// Arg 1: the number of beads.
std::size_t bead_count(const benchmark::State &state) { return static_cast<std::size_t>(state.range(1)); }

// The order of release of the first N beads: arg 0 is 0 for allocation
// order, 1 for a random order.
std::vector<std::size_t> release_order(const benchmark::State &state) {
  std::vector<std::size_t> o(bead_count(state));
  std::iota(o.begin(), o.end(), std::size_t{0});
  if (state.range(0) == 1) {
    std::mt19937_64 rng(20240611 + o.size());
    std::shuffle(o.begin(), o.end(), rng);
  }
  return o;
}

void plex_beads(benchmark::State &state) {
  const auto &sizes = ::sizes();
  const auto order = release_order(state);
  const std::size_t count = order.size();
  const bool stress = u3host::stress();
  u3host::set_stress(false);
  u3host::reset();
  std::vector<std::int64_t> beads(count);
  auto round = [&] {
    for (std::size_t i = 0; i < count; ++i) {
      std::int64_t loc;
      DMS_ALLOCI(&sizes[i], &beads[i], &loc);
    }
    for (std::size_t i = 0; i < count; ++i) ib0()[DMS_LOCATI(&beads[i])] = static_cast<std::int64_t>(i);
    for (std::size_t i : order) DMS_FREEBD(&beads[i]);
    benchmark::ClobberMemory();
  };
  round();  // the store grows to its size once, outside the timing
  for (auto _ : state) round();
  if (!u3host::guard_faults().empty()) state.SkipWithError("guard faults");
  u3host::reset();
  u3host::set_stress(stress);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}

// The same on the C heap: zeroed blocks, a table of their addresses.
void heap_blocks(benchmark::State &state) {
  const auto &sizes = ::sizes();
  const auto order = release_order(state);
  const std::size_t count = order.size();
  std::vector<std::int64_t *> blocks(count);
  auto round = [&] {
    for (std::size_t i = 0; i < count; ++i)
      blocks[i] = static_cast<std::int64_t *>(std::calloc(static_cast<std::size_t>(sizes[i]), sizeof(std::int64_t)));
    for (std::size_t i = 0; i < count; ++i) blocks[i][0] = static_cast<std::int64_t>(i);
    for (std::size_t i : order) std::free(blocks[i]);
    benchmark::ClobberMemory();
  };
  round();
  for (auto _ : state) round();
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}

// One std::vector<int64_t> per bead.
void vector_per_bead(benchmark::State &state) {
  const auto &sizes = ::sizes();
  const auto order = release_order(state);
  const std::size_t count = order.size();
  std::vector<std::vector<std::int64_t>> beads(count);
  auto round = [&] {
    for (std::size_t i = 0; i < count; ++i) beads[i] = std::vector<std::int64_t>(static_cast<std::size_t>(sizes[i]));
    for (std::size_t i = 0; i < count; ++i) beads[i].data()[0] = static_cast<std::int64_t>(i);
    for (std::size_t i : order) std::vector<std::int64_t>().swap(beads[i]);
    benchmark::ClobberMemory();
  };
  round();
  for (auto _ : state) round();
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}

}  // namespace

void cases(benchmark::internal::Benchmark *b) {
  b->ArgNames({"random_release", "beads"});
  for (std::int64_t random : {0, 1})
    for (std::int64_t n : {std::int64_t{10000}, static_cast<std::int64_t>(kMaxBeads)}) b->Args({random, n});
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(plex_beads)->Apply(cases);
BENCHMARK(heap_blocks)->Apply(cases);
BENCHMARK(vector_per_bead)->Apply(cases);
