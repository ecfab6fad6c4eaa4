// grouping_bench.cpp: the number of column groups that the EO framework's
// U3_KPR makes on five patterns, beside the lower bound (the widest row) and
// ColPack's partial distance-2 column colouring under each of its orderings,
// each with its time per call.  Every grouping and colouring is checked
// (no two columns of one group share a row, every column with an entry in
// exactly one group) before its count is reported; a colouring that fails
// the check is reported as an error, not as a count.
//
// The patterns, sorted by row, entries 1-based:
//   band      n = 20,000, columns i-2 .. i+2 of row i;
//   coupled   the same band plus 5 random columns a row (about 10 a row);
//   random    n = 20,000, 10 random columns a row;
//   cascade   an equilibrium cascade of 50 stages of 20 components: per
//             stage x(20), y(20), L, V, T; component balances over the stage
//             and its neighbours' streams, equilibria y = K(T) x, the two
//             summations, and an energy balance over all variables of the
//             stage and of both neighbours (the widest row, 129);
//   balances  the stream-set balances of 100 streams of 200 components:
//             per stream the 200 component flows, FT, H and P; the overall
//             balance, one balance a component, the energy balance over
//             every stream's FT and H (the widest row, 200).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "u3host.h"

#ifdef U3_HAVE_COLPACK
#include <ColPack/ColPackHeaders.h>
#ifdef _OPENMP
#include <omp.h>
#endif
#endif

namespace {

struct Pattern {
  std::int64_t nae = 0, ny = 0;
  std::vector<std::int64_t> irow, icol;
  std::vector<std::vector<std::int64_t>> rows;  // each row's columns, for the check

  void add_row(std::vector<std::int64_t> cols) {
    ++nae;
    for (std::int64_t c : cols) {
      irow.push_back(nae);
      icol.push_back(c);
    }
    rows.push_back(std::move(cols));
  }
  std::int64_t widest() const {
    std::size_t w = 0;
    for (const auto &r : rows) w = std::max(w, r.size());
    return static_cast<std::int64_t>(w);
  }
};

constexpr std::int64_t kN = 20000;

Pattern band(std::int64_t extra, std::int64_t half) {
  Pattern p;
  p.ny = kN;
  std::mt19937_64 rng(20261222);
  std::uniform_int_distribution<std::int64_t> any(1, kN);
  for (std::int64_t i = 1; i <= kN; ++i) {
    std::vector<std::int64_t> cols;
    for (std::int64_t j = std::max<std::int64_t>(1, i - half); j <= std::min(kN, i + half); ++j) cols.push_back(j);
    for (std::int64_t e = 0; e < extra;) {
      std::int64_t c = any(rng);
      if (std::find(cols.begin(), cols.end(), c) != cols.end()) continue;
      cols.push_back(c);
      ++e;
    }
    std::sort(cols.begin(), cols.end());
    p.add_row(std::move(cols));
  }
  return p;
}

Pattern banded() { return band(0, 2); }
Pattern coupled() { return band(5, 2); }
Pattern random_rows() { return band(10, -1); }

Pattern cascade() {
  constexpr std::int64_t stages = 50, comps = 20, per = 2 * comps + 3;
  Pattern p;
  p.ny = stages * per;
  auto x = [&](std::int64_t s, std::int64_t c) { return (s - 1) * per + c; };
  auto y = [&](std::int64_t s, std::int64_t c) { return (s - 1) * per + comps + c; };
  auto L = [&](std::int64_t s) { return (s - 1) * per + 2 * comps + 1; };
  auto V = [&](std::int64_t s) { return (s - 1) * per + 2 * comps + 2; };
  auto T = [&](std::int64_t s) { return (s - 1) * per + 2 * comps + 3; };
  for (std::int64_t s = 1; s <= stages; ++s) {
    for (std::int64_t c = 1; c <= comps; ++c) {  // component balances
      std::vector<std::int64_t> cols{x(s, c), y(s, c), L(s), V(s)};
      if (s > 1) cols.insert(cols.end(), {x(s - 1, c), L(s - 1)});
      if (s < stages) cols.insert(cols.end(), {y(s + 1, c), V(s + 1)});
      std::sort(cols.begin(), cols.end());
      p.add_row(std::move(cols));
    }
    for (std::int64_t c = 1; c <= comps; ++c) p.add_row({x(s, c), y(s, c), T(s)});  // equilibria
    std::vector<std::int64_t> sx, sy, energy;
    for (std::int64_t c = 1; c <= comps; ++c) sx.push_back(x(s, c)), sy.push_back(y(s, c));
    p.add_row(std::move(sx));
    p.add_row(std::move(sy));
    for (std::int64_t t = std::max<std::int64_t>(1, s - 1); t <= std::min(stages, s + 1); ++t)
      for (std::int64_t k = 1; k <= per; ++k) energy.push_back((t - 1) * per + k);
    p.add_row(std::move(energy));
  }
  return p;
}

Pattern balances() {
  constexpr std::int64_t streams = 100, comps = 200, per = comps + 3;
  Pattern p;
  p.ny = streams * per;
  auto kf = [&](std::int64_t s) { return (s - 1) * per + 1; };
  std::vector<std::int64_t> overall, energy;
  for (std::int64_t s = 1; s <= streams; ++s) overall.push_back(kf(s) + comps);
  p.add_row(std::move(overall));
  for (std::int64_t c = 1; c <= comps; ++c) {
    std::vector<std::int64_t> cols;
    for (std::int64_t s = 1; s <= streams; ++s) cols.push_back(kf(s) + c - 1);
    p.add_row(std::move(cols));
  }
  for (std::int64_t s = 1; s <= streams; ++s) energy.insert(energy.end(), {kf(s) + comps, kf(s) + comps + 1});
  p.add_row(std::move(energy));
  return p;
}

// Number of groups of a colouring of the columns (0-based colours, -1 for
// none) when it is valid, -1 otherwise.
std::int64_t checked_count(const Pattern &p, const std::vector<std::int64_t> &colour) {
  std::int64_t groups = 0;
  std::vector<std::int64_t> mark;
  for (const auto &r : p.rows) {
    for (std::int64_t c : r) {
      std::int64_t k = colour[static_cast<std::size_t>(c - 1)];
      if (k < 0) return -1;
      if (static_cast<std::size_t>(k) >= mark.size()) mark.resize(static_cast<std::size_t>(k) + 1, -1);
      if (mark[static_cast<std::size_t>(k)] == &r - p.rows.data()) return -1;
      mark[static_cast<std::size_t>(k)] = &r - p.rows.data();
      groups = std::max(groups, k + 1);
    }
  }
  return groups;
}

void report(benchmark::State &state, const Pattern &p, std::int64_t groups) {
  if (groups < 0) {
    state.SkipWithError("invalid colouring");
    return;
  }
  state.counters["groups"] = static_cast<double>(groups);
  state.counters["lower_bound"] = static_cast<double>(p.widest());
}

void BM_GroupingKpr(benchmark::State &state, Pattern (*make)()) {
  const Pattern p = make();
  const std::int64_t nz = static_cast<std::int64_t>(p.irow.size());
  std::vector<std::int64_t> fixed(static_cast<std::size_t>(nz), 0), igroup(static_cast<std::size_t>(2 * p.ny)),
      ip(static_cast<std::size_t>(p.nae + 1)), w1(static_cast<std::size_t>(p.ny)), w2(static_cast<std::size_t>(p.ny + 1)),
      w3(static_cast<std::size_t>(p.ny)), w4(static_cast<std::size_t>(nz));
  std::int64_t maxgrp = 0;
  U3_SUP2[16] = 2;
  for (auto _ : state) {
    U3_KPR(&p.nae, &p.ny, &nz, p.irow.data(), p.icol.data(), fixed.data(), igroup.data(), &maxgrp, w1.data(),
           ip.data(), w2.data(), w3.data(), w4.data());
    benchmark::DoNotOptimize(igroup.data());
  }
  std::vector<std::int64_t> colour(static_cast<std::size_t>(p.ny), -1);
  std::size_t at = 0;
  bool twice = false;
  for (std::int64_t g = 0; g < maxgrp; ++g) {
    std::int64_t n = igroup[at++];
    for (std::int64_t k = 0; k < n; ++k) {
      std::int64_t c = igroup[at++];
      twice = twice || colour[static_cast<std::size_t>(c - 1)] >= 0;
      colour[static_cast<std::size_t>(c - 1)] = g;
    }
  }
  std::int64_t groups = twice ? -1 : checked_count(p, colour);
  report(state, p, groups == maxgrp ? groups : -1);
}

#ifdef U3_HAVE_COLPACK
void BM_GroupingColPack(benchmark::State &state, Pattern (*make)(), const char *ordering) {
  const Pattern p = make();
  // The row-compressed form ColPack reads: word 0 the count, then 0-based columns.
  std::vector<std::vector<unsigned int>> words;
  for (const auto &r : p.rows) {
    std::vector<unsigned int> w{static_cast<unsigned int>(r.size())};
    for (std::int64_t c : r) w.push_back(static_cast<unsigned int>(c - 1));
    words.push_back(std::move(w));
  }
  std::vector<unsigned int *> rows;
  for (auto &w : words) rows.push_back(w.data());
  const int nrows = static_cast<int>(p.nae), ncols = static_cast<int>(p.ny);  // the variadic list reads int
  std::vector<int> colours;
#ifdef _OPENMP
  // ColPack's colourings on one thread: its parallel paths give more colours
  // (and are reported to be unstable).
  omp_set_num_threads(1);
#endif
  for (auto _ : state) {
    ColPack::BipartiteGraphPartialColoringInterface g(SRC_MEM_ADOLC, rows.data(), nrows, ncols);
    g.PartialDistanceTwoColoring(ordering, "COLUMN_PARTIAL_DISTANCE_TWO");
    g.GetRightVertexColors(colours);
    benchmark::DoNotOptimize(colours.data());
  }
  std::vector<std::int64_t> colour(static_cast<std::size_t>(p.ny), -1);
  bool sized = colours.size() >= colour.size();
  for (std::size_t c = 0; sized && c < colour.size(); ++c) colour[c] = colours[c];
  report(state, p, sized ? checked_count(p, colour) : -1);
}
#endif

struct Named {
  const char *name;
  Pattern (*make)();
};
const Named kPatterns[] = {{"band", banded},     {"coupled", coupled},  {"random", random_rows},
                           {"cascade", cascade}, {"balances", balances}};

const bool registered = [] {
  for (const Named &n : kPatterns) {
    benchmark::RegisterBenchmark((std::string("BM_GroupingKpr/") + n.name).c_str(), BM_GroupingKpr, n.make)
        ->Unit(benchmark::kMillisecond);
#ifdef U3_HAVE_COLPACK
    for (const char *o : {"NATURAL", "LARGEST_FIRST", "SMALLEST_LAST", "INCIDENCE_DEGREE", "RANDOM"})
      benchmark::RegisterBenchmark((std::string("BM_GroupingColPack/") + n.name + "/" + o).c_str(),
                                   BM_GroupingColPack, n.make, o)
          ->Unit(benchmark::kMillisecond);
#endif
  }
  return true;
}();

}  // namespace
