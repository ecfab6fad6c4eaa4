// plex_bench.cpp: a million small beads (1 to 16 words) allocated, located
// and released through the plex, side by side with the same pattern on the
// C heap and with one std::vector per bead, so that the results read as
// ratios.  Each pattern runs with release in allocation order and in random
// order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>

#include "u3host.hpp"

namespace {

constexpr std::size_t kBeads = 1000000;

struct Pattern {
  std::vector<std::int64_t> sizes;        // words of bead i
  std::vector<std::size_t> random_order;  // a permutation of 0..kBeads-1
};

const Pattern &pattern() {
  static const Pattern p = [] {
    Pattern q;
    std::mt19937_64 rng(20240611);
    std::uniform_int_distribution<std::int64_t> size(1, 16);
    q.sizes.resize(kBeads);
    for (auto &s : q.sizes) s = size(rng);
    q.random_order.resize(kBeads);
    std::iota(q.random_order.begin(), q.random_order.end(), std::size_t{0});
    std::shuffle(q.random_order.begin(), q.random_order.end(), rng);
    return q;
  }();
  return p;
}

// The order of release: arg 0 in allocation order, 1 random.
std::vector<std::size_t> release_order(const benchmark::State &state) {
  if (state.range(0) == 1) return pattern().random_order;
  std::vector<std::size_t> o(kBeads);
  std::iota(o.begin(), o.end(), std::size_t{0});
  return o;
}

void plex_beads(benchmark::State &state) {
  const auto &sizes = pattern().sizes;
  const auto order = release_order(state);
  const bool stress = u3host::stress();
  u3host::set_stress(false);
  u3host::reset();
  std::vector<std::int64_t> beads(kBeads);
  auto round = [&] {
    for (std::size_t i = 0; i < kBeads; ++i) {
      std::int64_t loc;
      DMS_ALLOCI(&sizes[i], &beads[i], &loc);
    }
    for (std::size_t i = 0; i < kBeads; ++i) ib0()[DMS_LOCATI(&beads[i])] = static_cast<std::int64_t>(i);
    for (std::size_t i : order) DMS_FREEBD(&beads[i]);
    benchmark::ClobberMemory();
  };
  round();  // the store grows to its size once, outside the timing
  for (auto _ : state) round();
  if (!u3host::guard_faults().empty()) state.SkipWithError("guard faults");
  u3host::reset();
  u3host::set_stress(stress);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBeads));
}

// The same on the C heap: zeroed blocks, a table of their addresses.
void heap_blocks(benchmark::State &state) {
  const auto &sizes = pattern().sizes;
  const auto order = release_order(state);
  std::vector<std::int64_t *> blocks(kBeads);
  auto round = [&] {
    for (std::size_t i = 0; i < kBeads; ++i)
      blocks[i] = static_cast<std::int64_t *>(std::calloc(static_cast<std::size_t>(sizes[i]), sizeof(std::int64_t)));
    for (std::size_t i = 0; i < kBeads; ++i) blocks[i][0] = static_cast<std::int64_t>(i);
    for (std::size_t i : order) std::free(blocks[i]);
    benchmark::ClobberMemory();
  };
  round();
  for (auto _ : state) round();
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBeads));
}

// One std::vector<int64_t> per bead.
void vector_per_bead(benchmark::State &state) {
  const auto &sizes = pattern().sizes;
  const auto order = release_order(state);
  std::vector<std::vector<std::int64_t>> beads(kBeads);
  auto round = [&] {
    for (std::size_t i = 0; i < kBeads; ++i) beads[i] = std::vector<std::int64_t>(static_cast<std::size_t>(sizes[i]));
    for (std::size_t i = 0; i < kBeads; ++i) beads[i].data()[0] = static_cast<std::int64_t>(i);
    for (std::size_t i : order) std::vector<std::int64_t>().swap(beads[i]);
    benchmark::ClobberMemory();
  };
  round();
  for (auto _ : state) round();
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBeads));
}

}  // namespace

BENCHMARK(plex_beads)->ArgName("random_release")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(heap_blocks)->ArgName("random_release")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(vector_per_bead)->ArgName("random_release")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
