// ad_bench.cpp: the AD header's Jacobian (u3run_ad.hpp, compressed forward
// mode in Eigen's fixed-size duals, W groups a pass) against U3NJAC's grouped
// forward differences on the same model, pattern and grouping, in the same
// process.
//
// The model: a mixer block of 99 inlets and one outlet over 200 components in
// the component-flow form, 20,300 variables (each stream's 200 flows, total
// flow, enthalpy, pressure), 203 equations: the overall mass balance, the
// component balances, the energy balance, the outlet pressure.  One residual
// function, a template, serves both: in doubles for U3NJAC, in duals for the
// header.  Each Jacobian is timed whole, its residual evaluations included.
// Reported: both times (ms per Jacobian), their ratio (AD over U3NJAC), the
// groups, and the largest relative difference of the two Jacobians (the
// differences' own error).  Argument: W.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "u3host.hpp"
#include "u3run_ad.hpp"
#include "u3util.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::int64_t kStreams = 100, kComps = 200, kPerStream = kComps + 3;
constexpr std::int64_t kNy = kStreams * kPerStream, kNeq = kComps + 3;

// 1-based positions: stream s (0..99, the last the outlet).
constexpr std::int64_t fi(std::int64_t s, std::int64_t i) { return s * kPerStream + i + 1; }
constexpr std::int64_t ft(std::int64_t s) { return s * kPerStream + kComps + 1; }
constexpr std::int64_t h(std::int64_t s) { return s * kPerStream + kComps + 2; }
constexpr std::int64_t p(std::int64_t s) { return s * kPerStream + kComps + 3; }

struct Mixer {
  template <class T>
  void operator()(const T x[], T f[]) const {
    const std::int64_t out = kStreams - 1;
    std::int64_t n = 0;
    T in = 0.0;
    for (std::int64_t s = 0; s < out; ++s) in += x[ft(s) - 1];
    f[n++] = in - x[ft(out) - 1];
    for (std::int64_t i = 0; i < kComps; ++i) {
      T c = 0.0;
      for (std::int64_t s = 0; s < out; ++s) c += x[fi(s, i) - 1];
      f[n++] = c - x[fi(out, i) - 1];
    }
    T e = 0.0;
    for (std::int64_t s = 0; s < out; ++s) e += x[ft(s) - 1] * x[h(s) - 1];
    f[n++] = e - x[ft(out) - 1] * x[h(out) - 1];
    f[n++] = x[p(out) - 1] - x[p(0) - 1];
  }
};

std::vector<double> start() {
  std::vector<double> x(kNy);
  for (std::int64_t s = 0; s < kStreams; ++s) {
    double sum = 0.0;
    for (std::int64_t i = 0; i < kComps; ++i) sum += x[fi(s, i) - 1] = 0.01 + 0.001 * static_cast<double>((s + i) % 17);
    x[ft(s) - 1] = sum;
    x[h(s) - 1] = -2.0e8 + 1.0e6 * static_cast<double>(s % 11);
    x[p(s) - 1] = 1.0e5 + 100.0 * static_cast<double>(s);
  }
  return x;
}

// One U3NJAC Jacobian over grouping bead NB, its evaluations included.
double njac(std::int64_t nb, const std::vector<std::int64_t> &icol, std::vector<double> &x,
            std::vector<double> &f, std::vector<double> &v) {
  static const std::vector<double> xref(kNy, 1.0), pertol(100, 1.0);
  static const std::vector<std::int64_t> vattr(kNy, 0);
  const double persiz = 1.0e-6;
  const auto t0 = Clock::now();
  Mixer{}(x.data(), f.data());
  std::int64_t icallf = 0, ierr = 0;
  for (;;) {
    U3NJAC(&nb, x.data(), xref.data(), vattr.data(), f.data(), icol.data(), pertol.data(), &persiz, v.data(),
           &icallf, &ierr);
    if (icallf == 2 || ierr != 0) break;
    Mixer{}(x.data(), f.data());
  }
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

template <int W>
void AD(benchmark::State &state) {
  u3host::set_stress(false);
  u3host::reset();
  std::vector<double> x = start(), f(kNeq);
  u3ad::Jacobian<W> jac;
  if (jac.analyse(Mixer{}, kNeq, kNy, x.data()) != 0) {
    state.SkipWithError("no pattern or grouping");
    return;
  }
  const u3ad::Pattern &pat = jac.pattern();
  const std::int64_t nz = pat.nz(), rowoff = 0, ifx = 0;
  const std::vector<std::int64_t> vattr(kNy, 0);
  std::int64_t nb = 0, ierr = 0;
  U3VGRP(&pat.neq, &pat.ny, &nz, pat.irow.data(), pat.icol.data(), vattr.data(), &rowoff, &ifx, &nb, &ierr);
  std::vector<double> vad(static_cast<std::size_t>(nz)), vnum(vad.size());
  double tad = 0.0, tnum = 0.0;
  std::int64_t calls = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    jac.values(Mixer{}, x.data(), vad.data());
    const double t = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(t);
    tad += t;
    tnum += njac(nb, pat.icol, x, f, vnum);
    ++calls;
  }
  double worst = 0.0;
  for (std::size_t e = 0; e < vad.size(); ++e)
    worst = std::max(worst, std::abs(vnum[e] - vad[e]) / std::max(std::abs(vad[e]), 1e-300));
  state.counters["ad_ms"] = 1e3 * tad / static_cast<double>(calls);
  state.counters["njac_ms"] = 1e3 * tnum / static_cast<double>(calls);
  state.counters["ratio"] = tad / tnum;
  state.counters["groups"] = static_cast<double>(jac.groups().ngroups);
  state.counters["njac_max_rel_err"] = worst;
  U3FGRP(&nb);
}

}  // namespace

BENCHMARK_TEMPLATE(AD, 4)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(AD, 8)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(AD, 16)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(AD, 32)->UseManualTime()->Unit(benchmark::kMillisecond);
