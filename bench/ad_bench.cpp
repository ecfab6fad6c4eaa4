// ad_bench.cpp: the AD header's Jacobian (u3run_ad.hpp, compressed forward
// mode in Eigen's fixed-size duals, W groups a pass) against, in the same
// process, on the same model, pattern and grouping:
//   - U3NJAC's grouped forward differences (AdVsNjac),
//   - the hand-written Jacobian (AdVsHand),
//   - ADOL-C's forward vector mode, fov_forward on a tape recorded once
//     before timing, with the same compressed seed matrix, all the groups in
//     one call (AdVsAdolc; only when ADOL-C was found).
// This file is built at -O2, the optimisation that models are built with
// (bench/CMakeLists.txt): the residuals and the header's code in it, the
// hand-written Jacobian too.  The library (U3NJAC) and ADOL-C keep their own.
//
// Two shapes, one residual function each, a template over the scalar that
// every method evaluates (double, u3ad::Deps, the duals, ADOL-C's adouble):
//   - Mixer: 99 inlets and one outlet over 200 components in the
//     component-flow form, 20,300 variables (each stream's 200 flows, total
//     flow, enthalpy, pressure), 203 equations: the overall mass balance,
//     the component balances, the energy balance, the outlet pressure.
//   - Drums: 1,000 flash drums of 5 components, Raoult's law with Antoine
//     vapour pressures (exp) and Watson's heat of vaporisation (pow, that is
//     exp and log), 21 variables and 13 equations each (21,000 and 13,000).
// Each Jacobian is timed whole, its residual evaluations and the reading out
// of its entries included.  Before timing, each method's Jacobian is
// compared with the hand-written one (the duals' and ADOL-C's to a relative
// 1e-12, the differences' to 1e-3), and the benchmark stops with an error if
// one is off.  Counters: both times (ms per Jacobian), "ratio" (the AD
// header's over the other's), the groups, the largest relative error of the
// other's Jacobian against the hand-written one ("max_rel_err") and of the
// AD header's ("ad_max_rel_err"), and the AD header's heap allocations per
// Jacobian.  Argument: W.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "alloc_count.hpp"
#include "side_by_side.hpp"
#include "u3host.hpp"
#include "u3run_ad.hpp"
#include "u3util.h"

#ifdef U3_HAVE_ADOLC
#include <adolc/adolc.h>
#endif

namespace {

// ---- the mixer block ----------------------------------------------------------------
struct Mixer {
  static constexpr std::int64_t kStreams = 100, kComps = 200, kPerStream = kComps + 3;
  static constexpr std::int64_t kNy = kStreams * kPerStream, kNeq = kComps + 3;
  static constexpr short kTag = 1;  // ADOL-C's tape

  // 1-based positions: stream s (0..99, the last the outlet).
  static constexpr std::int64_t fi(std::int64_t s, std::int64_t i) { return s * kPerStream + i + 1; }
  static constexpr std::int64_t ft(std::int64_t s) { return s * kPerStream + kComps + 1; }
  static constexpr std::int64_t h(std::int64_t s) { return s * kPerStream + kComps + 2; }
  static constexpr std::int64_t p(std::int64_t s) { return s * kPerStream + kComps + 3; }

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

  static std::vector<double> start() {
    std::vector<double> x(kNy);
    for (std::int64_t s = 0; s < kStreams; ++s) {
      double sum = 0.0;
      for (std::int64_t i = 0; i < kComps; ++i)
        sum += x[fi(s, i) - 1] = 0.01 + 0.001 * static_cast<double>((s + i) % 17);
      x[ft(s) - 1] = sum;
      x[h(s) - 1] = -2.0e8 + 1.0e6 * static_cast<double>(s % 11);
      x[p(s) - 1] = 1.0e5 + 100.0 * static_cast<double>(s);
    }
    return x;
  }

  // The hand-written Jacobian: its pattern (row by row, columns ascending)
  // and its values in that order.
  static void hand_pattern(std::vector<std::int64_t> &irow, std::vector<std::int64_t> &icol) {
    const auto add = [&](std::int64_t i, std::int64_t j) {
      irow.push_back(i);
      icol.push_back(j);
    };
    for (std::int64_t s = 0; s < kStreams; ++s) add(1, ft(s));
    for (std::int64_t i = 0; i < kComps; ++i)
      for (std::int64_t s = 0; s < kStreams; ++s) add(i + 2, fi(s, i));
    for (std::int64_t s = 0; s < kStreams; ++s) {
      add(kComps + 2, ft(s));
      add(kComps + 2, h(s));
    }
    add(kComps + 3, p(0));
    add(kComps + 3, p(kStreams - 1));
  }
  static void hand(const double x[], double v[]) {
    const std::int64_t out = kStreams - 1;
    std::int64_t k = 0;
    for (std::int64_t s = 0; s < kStreams; ++s) v[k++] = s == out ? -1.0 : 1.0;
    for (std::int64_t i = 0; i < kComps; ++i)
      for (std::int64_t s = 0; s < kStreams; ++s) v[k++] = s == out ? -1.0 : 1.0;
    for (std::int64_t s = 0; s < kStreams; ++s) {
      const double sign = s == out ? -1.0 : 1.0;
      v[k++] = sign * x[h(s) - 1];
      v[k++] = sign * x[ft(s) - 1];
    }
    v[k++] = -1.0;
    v[k++] = 1.0;
  }
};

// ---- the flash drums ----------------------------------------------------------------
// Each drum's variables: the feed's fractions z (5), feed F, temperature T,
// pressure P, duty Q, vapour V, liquid L, the liquid's fractions x (5), the
// vapour's y (5).  Its equations: the component balances F z - V y - L x,
// Raoult's law y P - x exp(A - B / (T + C)), the sums of x and of y less 1,
// the energy balance F hF + Q - V hV - L hL with hL = sum x cp (T - T0) and
// hV = sum y (cp (T - T0) + dH ((Tc - T) / (Tc - Tb))^0.38).
struct Drums {
  static constexpr std::int64_t kDrums = 1000, kNc = 5, kVars = 3 * kNc + 6, kEqs = 2 * kNc + 3;
  static constexpr std::int64_t kNy = kDrums * kVars, kNeq = kDrums * kEqs;
  static constexpr short kTag = 2;
  static constexpr std::int64_t kF = kNc, kT = kNc + 1, kP = kNc + 2, kQ = kNc + 3, kV = kNc + 4,
                                kL = kNc + 5, kX = kNc + 6, kY = 2 * kNc + 6;
  static constexpr double kA[kNc] = {21.0, 20.8, 20.6, 20.9, 21.2};
  static constexpr double kB[kNc] = {2600.0, 2800.0, 3000.0, 3200.0, 3400.0};
  static constexpr double kC[kNc] = {-40.0, -45.0, -50.0, -52.0, -55.0};
  static constexpr double kCp[kNc] = {75.0, 110.0, 140.0, 170.0, 190.0};
  static constexpr double kDh[kNc] = {3.0e4, 3.3e4, 3.6e4, 3.9e4, 4.2e4};
  static constexpr double kTc[kNc] = {510.0, 540.0, 570.0, 600.0, 630.0};
  static constexpr double kTb[kNc] = {310.0, 330.0, 350.0, 370.0, 390.0};
  static constexpr double kT0 = 298.15, kHf = 2.0e3, kWatson = 0.38;

  template <class T>
  void operator()(const T x[], T f[]) const {
    using std::exp;
    using std::pow;
    for (std::int64_t d = 0; d < kDrums; ++d) {
      const T *v = x + d * kVars;
      T *r = f + d * kEqs;
      const T &F = v[kF], &Tk = v[kT], &P = v[kP], &V = v[kV], &L = v[kL];
      const T dt = Tk - kT0;
      T hl = 0.0, hv = 0.0, sx = 0.0, sy = 0.0;
      for (std::int64_t i = 0; i < kNc; ++i) {
        const T &xi = v[kX + i], &yi = v[kY + i];
        r[i] = F * v[i] - V * yi - L * xi;
        const T ps = exp(kA[i] - kB[i] / (Tk + kC[i]));
        r[kNc + i] = yi * P - xi * ps;
        const T w = (kTc[i] - Tk) / (kTc[i] - kTb[i]);
        const T hvap = kDh[i] * pow(w, kWatson);
        const T hli = kCp[i] * dt;
        hl += xi * hli;
        hv += yi * (hli + hvap);
        sx += xi;
        sy += yi;
      }
      r[2 * kNc] = sx - 1.0;
      r[2 * kNc + 1] = sy - 1.0;
      r[2 * kNc + 2] = F * kHf + v[kQ] - V * hv - L * hl;
    }
  }

  static std::vector<double> start() {
    std::vector<double> x(kNy);
    for (std::int64_t d = 0; d < kDrums; ++d) {
      double *v = x.data() + d * kVars;
      const double a = static_cast<double>(d % 13), b = static_cast<double>(d % 7);
      for (std::int64_t i = 0; i < kNc; ++i) {
        v[i] = 0.2 + 0.01 * static_cast<double>((i + d) % 3) - 0.01;
        v[kX + i] = 0.2 + 0.02 * static_cast<double>((i + d) % 5) - 0.04;
        v[kY + i] = 0.2 - 0.02 * static_cast<double>((i + d) % 5) + 0.04;
      }
      v[kF] = 100.0 + a;
      v[kT] = 340.0 + 2.0 * a;
      v[kP] = 1.0e5 + 1.0e3 * b;
      v[kQ] = 1.0e6 + 1.0e4 * b;
      v[kV] = 40.0 + a;
      v[kL] = 60.0;
    }
    return x;
  }

  static void hand_pattern(std::vector<std::int64_t> &irow, std::vector<std::int64_t> &icol) {
    for (std::int64_t d = 0; d < kDrums; ++d) {
      const std::int64_t c = d * kVars + 1, r = d * kEqs + 1;
      const auto add = [&](std::int64_t i, std::int64_t j) {
        irow.push_back(r + i);
        icol.push_back(c + j);
      };
      for (std::int64_t i = 0; i < kNc; ++i)
        for (std::int64_t j : {i, kF, kV, kL, kX + i, kY + i}) add(i, j);
      for (std::int64_t i = 0; i < kNc; ++i)
        for (std::int64_t j : {kT, kP, kX + i, kY + i}) add(kNc + i, j);
      for (std::int64_t i = 0; i < kNc; ++i) add(2 * kNc, kX + i);
      for (std::int64_t i = 0; i < kNc; ++i) add(2 * kNc + 1, kY + i);
      for (std::int64_t j : {kF, kT, kQ, kV, kL}) add(2 * kNc + 2, j);
      for (std::int64_t i = 0; i < kNc; ++i) add(2 * kNc + 2, kX + i);
      for (std::int64_t i = 0; i < kNc; ++i) add(2 * kNc + 2, kY + i);
    }
  }
  static void hand(const double x[], double out[]) {
    double *o = out;
    for (std::int64_t d = 0; d < kDrums; ++d) {
      const double *v = x + d * kVars;
      const double F = v[kF], Tk = v[kT], P = v[kP], V = v[kV], L = v[kL], dt = Tk - kT0;
      double ps[kNc], dps[kNc], hli[kNc], hvi[kNc], dhvi[kNc];
      double hl = 0.0, hv = 0.0, dhl = 0.0, dhv = 0.0;
      for (std::int64_t i = 0; i < kNc; ++i) {
        const double tc = Tk + kC[i];
        ps[i] = std::exp(kA[i] - kB[i] / tc);
        dps[i] = ps[i] * kB[i] / (tc * tc);
        const double span = kTc[i] - kTb[i], w = (kTc[i] - Tk) / span, ww = std::pow(w, kWatson);
        hli[i] = kCp[i] * dt;
        hvi[i] = hli[i] + kDh[i] * ww;
        dhvi[i] = kCp[i] - kDh[i] * kWatson * ww / w / span;
        hl += v[kX + i] * hli[i];
        hv += v[kY + i] * hvi[i];
        dhl += v[kX + i] * kCp[i];
        dhv += v[kY + i] * dhvi[i];
      }
      for (std::int64_t i = 0; i < kNc; ++i) {
        *o++ = F;
        *o++ = v[i];
        *o++ = -v[kY + i];
        *o++ = -v[kX + i];
        *o++ = -L;
        *o++ = -V;
      }
      for (std::int64_t i = 0; i < kNc; ++i) {
        *o++ = -v[kX + i] * dps[i];
        *o++ = v[kY + i];
        *o++ = -ps[i];
        *o++ = P;
      }
      for (std::int64_t i = 0; i < 2 * kNc; ++i) *o++ = 1.0;
      *o++ = kHf;
      *o++ = -V * dhv - L * dhl;
      *o++ = 1.0;
      *o++ = -hv;
      *o++ = -hl;
      for (std::int64_t i = 0; i < kNc; ++i) *o++ = -L * hli[i];
      for (std::int64_t i = 0; i < kNc; ++i) *o++ = -V * hvi[i];
    }
  }
};

// The largest relative difference of V from the reference REF.
double max_rel_err(const std::vector<double> &v, const std::vector<double> &ref) {
  double worst = 0.0;
  for (std::size_t e = 0; e < ref.size(); ++e)
    worst = std::max(worst, std::abs(v[e] - ref[e]) / std::max(std::abs(ref[e]), 1e-300));
  return worst;
}

// One shape made ready for every method: the point, the AD header's pattern,
// groups and plan, U3VGRP's grouping bead for U3NJAC, the hand-written
// Jacobian (its pattern checked equal to the header's), and the AD header's
// values with their error.
template <class Shape, int W>
struct Case {
  std::vector<double> x = Shape::start(), f = std::vector<double>(Shape::kNeq);
  u3ad::Jacobian<W> jac;
  std::int64_t nb = 0;
  std::vector<double> vad, vhand;
  double ad_err = 0.0;
  const char *error = nullptr;

  Case() {
    u3host::set_stress(false);
    u3host::reset();
    if (jac.analyse(Shape{}, Shape::kNeq, Shape::kNy, x.data()) != 0) {
      error = "no pattern or grouping";
      return;
    }
    const u3ad::Pattern &pat = jac.pattern();
    std::vector<std::int64_t> hrow, hcol;
    Shape::hand_pattern(hrow, hcol);
    if (hrow != pat.irow || hcol != pat.icol) {
      error = "the hand-written pattern is not the header's";
      return;
    }
    const std::int64_t nz = pat.nz(), rowoff = 0, ifx = 0;
    const std::vector<std::int64_t> vattr(static_cast<std::size_t>(Shape::kNy), 0);
    std::int64_t ierr = 0;
    U3VGRP(&pat.neq, &pat.ny, &nz, pat.irow.data(), pat.icol.data(), vattr.data(), &rowoff, &ifx, &nb,
           &ierr);
    if (ierr != 0 || nb <= 0) {
      error = "U3VGRP refused";
      return;
    }
    vad.resize(static_cast<std::size_t>(nz));
    vhand.resize(vad.size());
    Shape::hand(x.data(), vhand.data());
    jac.values(Shape{}, x.data(), vad.data());
    ad_err = max_rel_err(vad, vhand);
    if (ad_err > 1e-12) error = "the AD header's Jacobian is off the hand-written one";
  }
  ~Case() {
    if (nb > 0) U3FGRP(&nb);
  }
  Case(const Case &) = delete;
  Case &operator=(const Case &) = delete;

  double ad() {
    return u3bench::seconds([&] { jac.values(Shape{}, x.data(), vad.data()); });
  }
  void counters(benchmark::State &state, double other_err) {
    u3bench::AllocationCount count;
    jac.values(Shape{}, x.data(), vad.data());
    state.counters["ad_allocs"] = static_cast<double>(count.count());
    state.counters["groups"] = static_cast<double>(jac.groups().ngroups);
    state.counters["ad_max_rel_err"] = ad_err;
    state.counters["max_rel_err"] = other_err;
  }
};

// One U3NJAC Jacobian over grouping bead NB, the shape's residuals in doubles.
template <class Shape>
void njac(std::int64_t nb, const std::vector<std::int64_t> &icol, std::vector<double> &x,
          std::vector<double> &f, std::vector<double> &v) {
  static const std::vector<double> xref(static_cast<std::size_t>(Shape::kNy), 1.0), pertol(100, 1.0);
  static const std::vector<std::int64_t> vattr(static_cast<std::size_t>(Shape::kNy), 0);
  const double persiz = 1.0e-6;
  Shape{}(x.data(), f.data());
  std::int64_t icallf = 0, ierr = 0;
  for (;;) {
    U3NJAC(&nb, x.data(), xref.data(), vattr.data(), f.data(), icol.data(), pertol.data(), &persiz,
           v.data(), &icallf, &ierr);
    if (icallf == 2 || ierr != 0) break;
    Shape{}(x.data(), f.data());
  }
}

template <class Shape, int W>
void AdVsNjac(benchmark::State &state) {
  Case<Shape, W> c;
  if (c.error != nullptr) {
    state.SkipWithError(c.error);
    return;
  }
  std::vector<double> vnum(c.vad.size());
  njac<Shape>(c.nb, c.jac.pattern().icol, c.x, c.f, vnum);
  const double err = max_rel_err(vnum, c.vhand);
  if (err > 1e-3) {
    state.SkipWithError("U3NJAC's Jacobian is off the hand-written one");
    return;
  }
  u3bench::side_by_side(state, 1e3, "ad_ms", "njac_ms", 1, [&] { return c.ad(); }, [&] {
    return u3bench::seconds([&] { njac<Shape>(c.nb, c.jac.pattern().icol, c.x, c.f, vnum); });
  });
  c.counters(state, err);
}

template <class Shape, int W>
void AdVsHand(benchmark::State &state) {
  Case<Shape, W> c;
  if (c.error != nullptr) {
    state.SkipWithError(c.error);
    return;
  }
  std::vector<double> vh(c.vad.size());
  u3bench::side_by_side(state, 1e3, "ad_ms", "hand_ms", 1, [&] { return c.ad(); },
                        [&] { return u3bench::seconds([&] { Shape::hand(c.x.data(), vh.data()); }); });
  c.counters(state, 0.0);
}

#ifdef U3_HAVE_ADOLC
// ADOL-C's forward vector mode on the shape's tape: the seed matrix X (NY x
// NGROUPS, column k the sum of group k's unit vectors, as the header seeds
// its directions), one fov_forward call, each entry read from its group's
// direction.
template <class Shape>
struct Adolc {
  const u3ad::Pattern &pat;
  const u3ad::Groups &groups;
  int m = static_cast<int>(Shape::kNeq), n = static_cast<int>(Shape::kNy), p;
  double **seed, **dy;
  std::vector<double> y = std::vector<double>(static_cast<std::size_t>(Shape::kNeq));

  Adolc(const u3ad::Pattern &pt, const u3ad::Groups &g, const std::vector<double> &x)
      : pat(pt), groups(g), p(static_cast<int>(g.ngroups)) {
    trace_on(Shape::kTag);
    {
      std::vector<adouble> ax(static_cast<std::size_t>(n)), af(static_cast<std::size_t>(m));
      for (int j = 0; j < n; ++j) ax[static_cast<std::size_t>(j)] <<= x[static_cast<std::size_t>(j)];
      Shape{}(static_cast<const adouble *>(ax.data()), af.data());
      for (int i = 0; i < m; ++i) af[static_cast<std::size_t>(i)] >>= y[static_cast<std::size_t>(i)];
    }
    trace_off();
    seed = myalloc2(static_cast<std::size_t>(n), static_cast<std::size_t>(p));
    dy = myalloc2(static_cast<std::size_t>(m), static_cast<std::size_t>(p));
    for (int j = 0; j < n; ++j) {
      std::fill(seed[j], seed[j] + p, 0.0);
      const std::int64_t k = g.group_of[static_cast<std::size_t>(j)];
      if (k > 0) seed[j][k - 1] = 1.0;
    }
  }
  ~Adolc() {
    myfree2(seed);
    myfree2(dy);
  }
  Adolc(const Adolc &) = delete;
  Adolc &operator=(const Adolc &) = delete;

  int run(const std::vector<double> &x, std::vector<double> &v) {
    const int rc = fov_forward(Shape::kTag, m, n, p, x.data(), seed, y.data(), dy);
    for (std::size_t e = 0; e < v.size(); ++e)
      v[e] = dy[pat.irow[e] - 1][groups.group_of[static_cast<std::size_t>(pat.icol[e] - 1)] - 1];
    return rc;
  }
};

template <class Shape, int W>
void AdVsAdolc(benchmark::State &state) {
  Case<Shape, W> c;
  if (c.error != nullptr) {
    state.SkipWithError(c.error);
    return;
  }
  Adolc<Shape> tape(c.jac.pattern(), c.jac.groups(), c.x);
  std::vector<double> va(c.vad.size());
  if (tape.run(c.x, va) < 0) {
    state.SkipWithError("fov_forward failed");
    return;
  }
  const double err = max_rel_err(va, c.vhand);
  if (err > 1e-12) {
    state.SkipWithError("ADOL-C's Jacobian is off the hand-written one");
    return;
  }
  u3bench::side_by_side(state, 1e3, "ad_ms", "adolc_ms", 1, [&] { return c.ad(); },
                        [&] { return u3bench::seconds([&] { tape.run(c.x, va); }); });
  c.counters(state, err);
}
#endif

}  // namespace

#define U3_AD_BENCH(FAMILY)                                                                       \
  BENCHMARK_TEMPLATE(FAMILY, Mixer, 4)->UseManualTime()->Unit(benchmark::kMillisecond);          \
  BENCHMARK_TEMPLATE(FAMILY, Mixer, 8)->UseManualTime()->Unit(benchmark::kMillisecond);          \
  BENCHMARK_TEMPLATE(FAMILY, Mixer, 16)->UseManualTime()->Unit(benchmark::kMillisecond);         \
  BENCHMARK_TEMPLATE(FAMILY, Mixer, 32)->UseManualTime()->Unit(benchmark::kMillisecond);         \
  BENCHMARK_TEMPLATE(FAMILY, Drums, 4)->UseManualTime()->Unit(benchmark::kMillisecond);          \
  BENCHMARK_TEMPLATE(FAMILY, Drums, 8)->UseManualTime()->Unit(benchmark::kMillisecond);          \
  BENCHMARK_TEMPLATE(FAMILY, Drums, 16)->UseManualTime()->Unit(benchmark::kMillisecond);         \
  BENCHMARK_TEMPLATE(FAMILY, Drums, 32)->UseManualTime()->Unit(benchmark::kMillisecond)

U3_AD_BENCH(AdVsNjac);
U3_AD_BENCH(AdVsHand);
#ifdef U3_HAVE_ADOLC
U3_AD_BENCH(AdVsAdolc);
#endif
