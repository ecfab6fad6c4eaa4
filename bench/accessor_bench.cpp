// accessor_bench.cpp: the per-call cost of the library's smallest exports.
//
// A model reads its streams one word at a time through the accessors, so
// that their entry is on the model's hot path.  Over 100 material streams of
// 20 components (component-flow form) and 20 heat streams, one round reads
// every stream's positions and values through U3_MSTRM_KFT, _KH, _KP, _KFI,
// _FT, _H, _P, _FI, _NZC and U3_ISTRM_KF, _F, and writes its bounds and
// scales through U3_MSTRM_LB, _SCL and U3_ISTRM_LB (calls into the library's
// core).  Side by side, a loop computes the same from the descriptor words
// directly, in the same process; the ratio is the library's time to the
// loop's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "engine_setup.hpp"
#include "u3util.h"

namespace {

constexpr std::int64_t kStreams = 100, kHeat = 20, kComps = 20, kDesc = 16;

struct Block {
  std::vector<std::int64_t> dm, dq, none{0};
  std::int64_t ny = 0;
  std::vector<double> x, lb, scl;
  double sum = 0.0;
  std::int64_t isum = 0;

  Block() {
    u3bench::fresh_engine(kComps);
    const std::vector<std::int64_t> idm = u3bench::numbered_ids('F', kStreams);
    const std::vector<std::int64_t> idq = u3bench::numbered_ids('Q', kHeat);
    dm.assign(kDesc * kStreams, 0);
    dq.assign(kDesc * kHeat, 0);
    const std::int64_t nm = kStreams, nq = kHeat, zero = 0, ns = 1, sub = 1;
    U3SDESC(&nm, &nq, &zero, &zero, &ns, &sub, idm.data(), idq.data(), none.data(), none.data(),
            dm.data(), dq.data(), none.data(), none.data());
    U3SNY(&nm, &nq, &zero, &zero, dm.data(), dq.data(), none.data(), none.data(), &ny);
    std::mt19937_64 rng(20270102);
    std::uniform_real_distribution<double> v(0.1, 10.0);
    x.resize(static_cast<std::size_t>(ny));
    for (double &e : x) e = v(rng);
    lb.assign(x.size(), 0.0);
    scl.assign(x.size(), 0.0);
  }

  const std::int64_t *mdesc(std::int64_t s) const { return dm.data() + s * kDesc; }
  const std::int64_t *qdesc(std::int64_t s) const { return dq.data() + s * kDesc; }

  void library() {
    const double flb = 0.0, hlb = -1e10, plb = 100.0, fs = 1.0, hs = 1e6, ps = 1e5, qlb = -1e9;
    double s = 0.0;
    std::int64_t k = 0;
    for (std::int64_t m = 0; m < kStreams; ++m) {
      const std::int64_t *d = mdesc(m);
      std::int64_t nzc = 0;
      U3_MSTRM_NZC(d, &nzc);
      k += U3_MSTRM_KFT(d) + U3_MSTRM_KH(d) + U3_MSTRM_KP(d);
      s += U3_MSTRM_FT(d, x.data()) + U3_MSTRM_H(d, x.data()) + U3_MSTRM_P(d, x.data());
      for (std::int64_t i = 1; i <= nzc; ++i) {
        k += U3_MSTRM_KFI(d, &i);
        s += U3_MSTRM_FI(d, x.data(), &i);
      }
      U3_MSTRM_LB(d, &flb, &hlb, &plb, lb.data());
      U3_MSTRM_SCL(d, &fs, &hs, &ps, scl.data());
    }
    for (std::int64_t q = 0; q < kHeat; ++q) {
      const std::int64_t *d = qdesc(q);
      k += U3_ISTRM_KF(d);
      s += U3_ISTRM_F(d, x.data());
      U3_ISTRM_LB(d, &qlb, lb.data());
    }
    sum = s;
    isum = k;
  }

  // The same from the descriptor words: KF word 1, NZC word 7 (form 0).
  void hand() {
    const double flb = 0.0, hlb = -1e10, plb = 100.0, fs = 1.0, hs = 1e6, ps = 1e5, qlb = -1e9;
    const double *xv = x.data() - 1;
    double *l = lb.data() - 1, *c = scl.data() - 1;
    double s = 0.0;
    std::int64_t k = 0;
    for (std::int64_t m = 0; m < kStreams; ++m) {
      const std::int64_t *d = mdesc(m);
      const std::int64_t kf = d[0], nzc = d[6];
      const std::int64_t kft = kf + nzc, kh = kft + 1, kp = kft + 2;
      k += kft + kh + kp;
      s += xv[kft] + xv[kh] + xv[kp];
      for (std::int64_t i = 1; i <= nzc; ++i) {
        k += kf + i - 1;
        s += xv[kf + i - 1];
        l[kf + i - 1] = flb;
        c[kf + i - 1] = fs;
      }
      l[kft] = flb, l[kh] = hlb, l[kp] = plb;
      c[kft] = fs, c[kh] = hs, c[kp] = ps;
    }
    for (std::int64_t q = 0; q < kHeat; ++q) {
      const std::int64_t kf = qdesc(q)[0];
      k += kf;
      s += xv[kf];
      l[kf] = qlb;
    }
    sum = s;
    isum = k;
  }
};

Block &block() {
  static Block b;
  return b;
}

template <void (Block::*Run)()>
void accessors(benchmark::State &state) {
  Block &b = block();
  for (auto _ : state) {
    (b.*Run)();
    benchmark::DoNotOptimize(b.sum);
    benchmark::DoNotOptimize(b.isum);
    benchmark::ClobberMemory();
  }
}

void accessors_library(benchmark::State &state) { accessors<&Block::library>(state); }
void accessors_hand_loop(benchmark::State &state) { accessors<&Block::hand>(state); }

// Both in turn, many rounds each, so that they see the same machine state.
void accessors_side_by_side(benchmark::State &state) {
  Block &b = block();
  using clock = std::chrono::steady_clock;
  clock::duration lib{}, hand{};
  for (auto _ : state) {
    for (int k = 0; k < 50; ++k) {
      const auto t0 = clock::now();
      b.library();
      benchmark::DoNotOptimize(b.sum);
      benchmark::ClobberMemory();
      const auto t1 = clock::now();
      b.hand();
      benchmark::DoNotOptimize(b.sum);
      benchmark::ClobberMemory();
      const auto t2 = clock::now();
      lib += t1 - t0;
      hand += t2 - t1;
    }
  }
  state.counters["ratio"] = static_cast<double>(lib.count()) / static_cast<double>(hand.count());
}

}  // namespace

BENCHMARK(accessors_library)->Unit(benchmark::kMicrosecond);
BENCHMARK(accessors_hand_loop)->Unit(benchmark::kMicrosecond);
BENCHMARK(accessors_side_by_side)->Unit(benchmark::kMillisecond);
