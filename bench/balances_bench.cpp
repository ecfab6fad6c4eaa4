// balances_bench.cpp: U3SRES + U3SPAT + U3SJAC over a block of 50 inlet and
// 50 outlet material streams of 200 components in the component-flow form,
// with the overall, all 200 component and the energy balance, side by side
// with a hand-written loop that computes the same residuals, pattern and
// values straight from the same x and the streams' positions.  Each reports
// its heap allocations per call; the side-by-side run reports the ratio of
// the library's time to the loop's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "alloc_count.hpp"
#include "engine_setup.hpp"
#include "u3util.h"

namespace {

constexpr std::int64_t kStreams = 50, kComps = 200, kDesc = 16;

struct Block {
  std::int64_t nmin = kStreams, nqin = 0, nmout = kStreams, nqout = 0;
  std::vector<std::int64_t> dmin, dmout, none{0};
  std::vector<std::int64_t> icbal;
  std::int64_t ncbal = kComps, ny = 0, nf = 0, nz = 0;
  u3_logical lovbal = -1;
  std::vector<double> x, resid, vjac;
  std::vector<std::int64_t> irow, icol;
  // The hand-written loop's positions: each stream's first variable.
  std::vector<std::int64_t> kfin, kfout;

  Block() {
    u3bench::fresh_engine(kComps);
    const std::vector<std::int64_t> idin = u3bench::numbered_ids('F', kStreams);
    const std::vector<std::int64_t> idout = u3bench::numbered_ids('P', kStreams);
    dmin.assign(kDesc * kStreams, 0);
    dmout.assign(kDesc * kStreams, 0);
    const std::int64_t ns = 1, sub = 1;
    U3SDESC(&nmin, &nqin, &nmout, &nqout, &ns, &sub, idin.data(), none.data(), idout.data(),
            none.data(), dmin.data(), none.data(), dmout.data(), none.data());
    for (std::int64_t c = 1; c <= kComps; ++c) icbal.push_back(c);
    U3SNY(&nmin, &nqin, &nmout, &nqout, dmin.data(), none.data(), dmout.data(), none.data(), &ny);
    U3SNF(&nmin, &nqin, &nmout, &nqout, &ncbal, &lovbal, &nf);
    U3SNNZ(&nmin, &nqin, &nmout, &nqout, &ncbal, &lovbal, &nz);
    std::mt19937_64 rng(20240611);
    std::uniform_real_distribution<double> v(0.1, 10.0);
    x.resize(static_cast<std::size_t>(ny));
    for (double &e : x) e = v(rng);
    resid.resize(static_cast<std::size_t>(nf));
    vjac.resize(static_cast<std::size_t>(nz));
    irow.resize(static_cast<std::size_t>(nz));
    icol.resize(static_cast<std::size_t>(nz));
    for (std::int64_t s = 0; s < kStreams; ++s) {
      kfin.push_back(dmin[static_cast<std::size_t>(s * kDesc)]);
      kfout.push_back(dmout[static_cast<std::size_t>(s * kDesc)]);
    }
  }

  void library() {
    std::int64_t neq = 0, njac = 0;
    U3SRES(&nmin, &nqin, &nmout, &nqout, dmin.data(), none.data(), dmout.data(), none.data(),
           &ncbal, icbal.data(), &lovbal, x.data(), &neq, resid.data());
    neq = 0;
    U3SPAT(&nmin, &nqin, &nmout, &nqout, dmin.data(), none.data(), dmout.data(), none.data(),
           &ncbal, icbal.data(), &lovbal, &neq, &njac, irow.data(), icol.data());
    njac = 0;
    U3SJAC(&nmin, &nqin, &nmout, &nqout, dmin.data(), none.data(), dmout.data(), none.data(),
           &ncbal, icbal.data(), &lovbal, x.data(), &njac, vjac.data());
  }

  // The same three facets, straight from x and the positions: component c
  // is at position c of every stream (the subset is all components).
  void hand() {
    const double *xv = x.data() - 1;
    double *r = resid.data() - 1, *v = vjac.data() - 1;
    std::int64_t *ir = irow.data() - 1, *ic = icol.data() - 1;
    std::int64_t neq = 0, nj = 0;
    const auto entry = [&](std::int64_t col, double val) {
      ++nj;
      ir[nj] = neq;
      ic[nj] = col;
      v[nj] = val;
    };
    double in = 0, out = 0;
    ++neq;
    for (std::int64_t kf : kfin) {
      in += xv[kf + kComps];
      entry(kf + kComps, 1.0);
    }
    for (std::int64_t kf : kfout) {
      out += xv[kf + kComps];
      entry(kf + kComps, -1.0);
    }
    r[neq] = in - out;
    for (std::int64_t c = 1; c <= kComps; ++c) {
      ++neq;
      in = out = 0;
      for (std::int64_t kf : kfin) {
        in += xv[kf + c - 1];
        entry(kf + c - 1, 1.0);
      }
      for (std::int64_t kf : kfout) {
        out += xv[kf + c - 1];
        entry(kf + c - 1, -1.0);
      }
      r[neq] = in - out;
    }
    ++neq;
    in = out = 0;
    for (std::int64_t kf : kfin) {
      const double ft = xv[kf + kComps], h = xv[kf + kComps + 1];
      in += ft * h;
      entry(kf + kComps, h);
      entry(kf + kComps + 1, ft);
    }
    for (std::int64_t kf : kfout) {
      const double ft = xv[kf + kComps], h = xv[kf + kComps + 1];
      out += ft * h;
      entry(kf + kComps, -h);
      entry(kf + kComps + 1, -ft);
    }
    r[neq] = in - out;
  }
};

Block &block() {
  static Block b;
  return b;
}

template <void (Block::*Run)()>
void balances(benchmark::State &state) {
  Block &b = block();
  const std::uint64_t before = u3bench::allocations();
  std::int64_t calls = 0;
  for (auto _ : state) {
    (b.*Run)();
    benchmark::DoNotOptimize(b.resid.data());
    benchmark::DoNotOptimize(b.vjac.data());
    benchmark::ClobberMemory();
    ++calls;
  }
  state.counters["allocs_per_call"] =
      static_cast<double>(u3bench::allocations() - before) / static_cast<double>(calls);
  state.counters["entries"] = static_cast<double>(b.nz);
}

void library_balances(benchmark::State &state) { balances<&Block::library>(state); }
void hand_written_loop(benchmark::State &state) { balances<&Block::hand>(state); }

// Both in turn, many rounds each, so that they see the same machine state.
void side_by_side(benchmark::State &state) {
  Block &b = block();
  using clock = std::chrono::steady_clock;
  clock::duration lib{}, hand{};
  const std::uint64_t before = u3bench::allocations();
  std::int64_t calls = 0;
  for (auto _ : state) {
    for (int k = 0; k < 20; ++k) {
      const auto t0 = clock::now();
      b.library();
      benchmark::ClobberMemory();
      const auto t1 = clock::now();
      b.hand();
      benchmark::ClobberMemory();
      const auto t2 = clock::now();
      lib += t1 - t0;
      hand += t2 - t1;
      ++calls;
    }
  }
  state.counters["ratio"] = static_cast<double>(lib.count()) / static_cast<double>(hand.count());
  state.counters["allocs_per_call"] =
      static_cast<double>(u3bench::allocations() - before) / static_cast<double>(calls);
}

}  // namespace

BENCHMARK(library_balances)->Unit(benchmark::kMicrosecond);
BENCHMARK(hand_written_loop)->Unit(benchmark::kMicrosecond);
BENCHMARK(side_by_side)->Unit(benchmark::kMillisecond);
