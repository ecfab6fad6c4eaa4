// side_by_side.hpp: a library routine and its baseline timed in turn, in one process.
//
//   u3bench::side_by_side(state, 1e3, "library_ms", "baseline_ms", 1,
//                         [&] { return u3bench::seconds([&] { library(p); }); },
//                         [&] { return u3bench::seconds([&] { baseline(p); }); });
#ifndef U3_BENCH_SIDE_BY_SIDE_HPP
#define U3_BENCH_SIDE_BY_SIDE_HPP

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace u3bench {

// Seconds for one run of F(), its writes made to memory.
template <class F>
double seconds(F f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  benchmark::ClobberMemory();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Seconds for N calls of F(ARG), the writes of each made to memory.
template <class F, class Arg>
double batch_seconds(F f, Arg &arg, std::int64_t n) {
  return seconds([&] {
    for (std::int64_t i = 0; i < n; ++i) {
      f(arg);
      benchmark::ClobberMemory();
    }
  });
}

// Each iteration runs LIB() and then BASE(), each returning its seconds for
// CALLS calls; the library's seconds are the iteration's (manual) time.  The
// counters: the time of a call of each, in seconds times SCALE (1e3: ms),
// named LIB_NAME and BASE_NAME, and "ratio", the library's over the
// baseline's.
template <class Lib, class Base>
void side_by_side(benchmark::State &state, double scale, const char *lib_name,
                  const char *base_name, std::int64_t calls, Lib lib, Base base) {
  double tlib = 0.0, tbase = 0.0;
  std::int64_t n = 0;
  for (auto _ : state) {
    const double t = lib();
    state.SetIterationTime(t);
    tlib += t;
    tbase += base();
    n += calls;
  }
  state.counters[lib_name] = scale * tlib / static_cast<double>(n);
  state.counters[base_name] = scale * tbase / static_cast<double>(n);
  state.counters["ratio"] = tlib / tbase;
}

}  // namespace u3bench

#endif  // U3_BENCH_SIDE_BY_SIDE_HPP
