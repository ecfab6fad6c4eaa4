// transfer_bench.cpp: the transfers between the engine's stream vectors and
// x (U3_MSTRM_PLX2X, U3_MSTRM_X2PLX, U3SPTX, U3SXTP without a flash) against
// two loops written by hand over the same arrays, reading and writing the
// same words, in the same process: one that tests the position map per
// component, and (the *_runs benchmarks) one that moves the subset's runs of
// consecutive components in one copy each.  Before timing, each pair is run
// once from the same arrays and must leave every word the same.
//
// The block: 50 inlet and 50 outlet material streams of 200 components,
// every component in the subset.  Each benchmark times the library's call
// and the hand-written loop in alternating batches and reports both (µs a
// call), their ratio, and the heap allocations of one library call (a
// counting operator new of the benchmark binary, alloc_count.cpp, sees
// every allocation of the process, the library's included).  Its Time column is the library's for
// one batch: 100 calls for one stream, one call for the block.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "alloc_count.hpp"
#include "side_by_side.hpp"
#include "u3host_problem.hpp"
#include "u3util.h"

namespace {

using Words = std::vector<std::int64_t>;
using Reals = std::vector<double>;

constexpr std::int64_t kDesc = 16;
constexpr std::int64_t kNcomp = 200;
constexpr std::int64_t kStreams = 50;  // inlets, and as many outlets
const std::int64_t kConven[1] = {1};

// Two packed words of an ID of at most 8 characters.
void pack_id(const std::string &id, std::int64_t *w) {
  char b[16];
  std::fill(b, b + 16, ' ');
  for (std::size_t i = 0; i < id.size() && i < 8; ++i) b[(i / 4) * 8 + i % 4] = id[i];
  std::copy(b, b + 8, reinterpret_cast<char *>(&w[0]));
  std::copy(b + 8, b + 16, reinterpret_cast<char *>(&w[1]));
}

std::string numbered(const char *stem, int k) {
  char b[16];
  std::snprintf(b, sizeof b, "%s%03d", stem, k);
  return b;
}

// The block stated to the engine, its descriptors built in FORM, the
// stream vectors copied out of the engine and the arrays of x.
struct Block {
  std::int64_t form = 0;
  std::int64_t lsvec = 0, ny = 0;
  Words descmin, descmout;
  Reals svmin, svmout;
  Reals x, lb, ub, sbnd, scl;
  Words vattr;

  explicit Block(std::int64_t f) : form(f) {
    u3host::set_stress(false);
    u3host::reset();
    static const char *const kData[] = {"water",   "methanol", "ethanol",        "benzene",
                                        "toluene", "nitrogen", "oxygen",         "carbon dioxide",
                                        "methane", "propane"};
    std::vector<u3host::ComponentSpec> comps;
    for (int c = 1; c <= kNcomp; ++c) comps.push_back({numbered("C", c), kData[(c - 1) % 10]});
    u3host::set_problem_components(comps);
    U3_MSIDX_MIDXBD[0] = 0;
    Words cg(2);
    pack_id("MISSING", cg.data());
    U3_MSIDX_MB_CREATE(cg.data());
    lsvec = u3host::lsvec();

    Words idmin(2 * kStreams), idmout(2 * kStreams);
    for (int k = 1; k <= kStreams; ++k) {
      u3host::MaterialState st;
      st.flows.resize(kNcomp);
      for (int c = 0; c < kNcomp; ++c) st.flows[static_cast<std::size_t>(c)] = 0.001 * (1 + (c + k) % 7);
      st.t = 300.0 + k;
      st.p = 1.0e5 + 1000.0 * k;
      for (int side = 0; side < 2; ++side) {
        const std::string id = numbered(side == 0 ? "F" : "P", k);
        Reals &sv = side == 0 ? svmin : svmout;
        const Reals v = u3host::stream_data(u3host::add_material_stream(id, st));
        sv.insert(sv.end(), v.begin(), v.end());
        pack_id(id, (side == 0 ? idmin : idmout).data() + 2 * (k - 1));
      }
    }

    U3_SET_EOFORM(&form);
    Words subset(kNcomp);
    for (int c = 0; c < kNcomp; ++c) subset[static_cast<std::size_t>(c)] = c + 1;
    const std::int64_t nm = kStreams, zero = 0, nsubst = 1, nz = kNcomp;
    descmin.assign(kStreams * kDesc, 0);
    descmout.assign(kStreams * kDesc, 0);
    Words none(kDesc, 0);
    std::int64_t ierr = -9;
    U3SDESC1(&nm, &zero, &nm, &zero, &nsubst, kConven, &nz, subset.data(), idmin.data(),
             none.data(), idmout.data(), none.data(), descmin.data(), none.data(),
             descmout.data(), none.data(), &ierr);
    if (ierr != 0) {
      std::fprintf(stderr, "U3SDESC1 failed: IERR %lld\n", static_cast<long long>(ierr));
      std::exit(1);
    }
    // No flash on the way back.
    const std::int64_t kode = 0;
    for (int k = 0; k < kStreams; ++k) {
      U3_MSTRM_SET_KODE(descmin.data() + k * kDesc, &kode);
      U3_MSTRM_SET_KODE(descmout.data() + k * kDesc, &kode);
    }
    ny = 2 * kStreams * (kNcomp + (is_fraction() ? 5 : 3));
    x.assign(static_cast<std::size_t>(ny), 0.0);
    lb = ub = sbnd = scl = x;
    vattr.assign(static_cast<std::size_t>(ny), 0);
  }

  bool is_fraction() const { return form >= 1 && form <= 3; }
};

// ---- the library's calls ----------------------------------------------------------

const std::int64_t kOne = 1, kZero = 0;
constexpr double kFscl = 1.0, kHscl = 1.0e6, kPscl = 1.0e5;

void lib_plx2x(Block &b) {
  U3_MSTRM_PLX2X(b.descmin.data(), b.svmin.data(), &kOne, &kOne, kConven, b.x.data());
}

void lib_x2plx(Block &b) {
  U3_MSTRM_X2PLX(b.descmin.data(), b.svmin.data(), &kOne, &kOne, kConven, b.x.data(), &kZero);
}

void lib_sptx(Block &b) {
  const std::int64_t nm = kStreams;
  const double fscl = kFscl, hscl = kHscl, pscl = kPscl, unused = 0.0;
  U3SPTX(&nm, &kZero, &nm, &kZero, b.descmin.data(), nullptr, b.descmout.data(), nullptr,
         b.svmin.data(), nullptr, b.svmout.data(), nullptr, &kOne, &kOne, kConven, &b.lsvec,
         &fscl, &hscl, &pscl, &unused, &kZero, b.x.data(), b.lb.data(), b.ub.data(),
         b.sbnd.data(), b.vattr.data(), b.scl.data());
}

void lib_sxtp(Block &b) {
  const std::int64_t nm = kStreams;
  U3SXTP(&nm, &kZero, &nm, &kZero, b.descmin.data(), nullptr, b.descmout.data(), nullptr,
         &kOne, &kOne, kConven, &b.lsvec, &kZero, b.x.data(), b.svmin.data(), nullptr,
         b.svmout.data(), nullptr);
}

// ---- the same, written by hand ---------------------------------------------------------
//
// ONE(descriptor, stream vector) for every inlet of the block, then every outlet.
template <class One>
void each_stream(Block &b, One one) {
  for (int k = 0; k < kStreams; ++k)
    one(b.descmin.data() + k * kDesc, b.svmin.data() + k * b.lsvec);
  for (int k = 0; k < kStreams; ++k)
    one(b.descmout.data() + k * kDesc, b.svmout.data() + k * b.lsvec);
}

// What a model developer writes: the position map of the block's subset
// found once from the MSIDX bead (word 5 the slot table, word 2s of it the
// map of slot s), the plex's base taken once for the call, and plain loops
// over the words.  Substreams start at word 1.

// Plex index of the map's entry of component 1, for the subset of DESC.
std::int64_t plain_map(const std::int64_t *desc) {
  std::int64_t *ib = ib0();
  const std::int64_t msidx = DMS_LOCATI(&U3_MSIDX_MIDXBD[0]);
  const std::int64_t table = DMS_LOCATI(&ib[msidx + 4]);
  return DMS_LOCATI(&ib[table + 2 * desc[7] - 1]) + 1;
}

// The state's words S into x: FT T P H V at XS (the fraction form), or FT H P
// at XS (after the component flows).
void fraction_state(const double *s, double *xs) {
  const double ft = s[DMS_SV_FT], mw = s[DMS_SV_MW], rho = s[DMS_SV_RHO];
  xs[0] = ft;
  xs[1] = s[DMS_SV_T];
  xs[2] = s[DMS_SV_P];
  xs[3] = s[DMS_SV_HMASS] * mw;
  xs[4] = rho != 0.0 ? mw / rho : 0.0;
}
void flow_state(const double *s, double *xs) {
  xs[0] = s[DMS_SV_FT];
  xs[1] = s[DMS_SV_HMASS] * s[DMS_SV_MW];
  xs[2] = s[DMS_SV_P];
}

void plain_plx2x_one(const std::int64_t *desc, const std::int64_t *map, const double *sv,
                     double *x) {
  const std::int64_t kf = desc[0], form = desc[10];
  const double *s = sv + kNcomp;  // the state's words
  const double ft = s[DMS_SV_FT];
  double *xs = x + kf - 1;
  if (form >= 1 && form <= 3) {
    std::int64_t j = 5;
    for (std::int64_t c = 0; c < kNcomp; ++c)
      if (map[c] > 0) xs[j++] = ft != 0.0 ? sv[c] / ft : sv[c];
    fraction_state(s, xs);
  } else {
    std::int64_t j = 0;
    for (std::int64_t c = 0; c < kNcomp; ++c)
      if (map[c] > 0) xs[j++] = sv[c];
    flow_state(s, xs + j);
  }
}

void plain_x2plx_one(const std::int64_t *desc, const std::int64_t *map, const double *mwc,
                     double *sv, const double *x) {
  const std::int64_t kf = desc[0], form = desc[10];
  const bool frac = form >= 1 && form <= 3;
  const double *xs = x + kf - 1;
  double *s = sv + kNcomp;
  double fsum = 0.0, msum = 0.0;
  for (std::int64_t c = 0; c < kNcomp; ++c) {
    const std::int64_t j = map[c];
    double f = 0.0;
    if (j > 0) f = frac ? xs[0] * xs[j + 4] : xs[j - 1];
    sv[c] = f;
    fsum += f;
    msum += f * mwc[c];
  }
  s[DMS_SV_FT] = fsum;
  s[DMS_SV_P] = frac ? xs[2] : xs[kNcomp + 2];
  const double h = frac ? xs[3] : xs[kNcomp + 1];
  s[DMS_SV_HMASS] = h / (fsum > 0.0 ? msum / fsum : 1.0);
}

// The molecular weights of components 1.. in the engine's table.
const double *plain_mw() {
  return reinterpret_cast<const double *>(ib0()) + DMS_IPOFF1[305] + 1;
}

void loop_plx2x(Block &b) {
  const std::int64_t *map = ib0() + plain_map(b.descmin.data());
  plain_plx2x_one(b.descmin.data(), map, b.svmin.data(), b.x.data());
}

void loop_x2plx(Block &b) {
  const std::int64_t *map = ib0() + plain_map(b.descmin.data());
  plain_x2plx_one(b.descmin.data(), map, plain_mw(), b.svmin.data(), b.x.data());
}

// Bounds, step bounds, scales and types of one stream; its variables fixed
// when FIX.  The attribute words go through the EO framework.
void plain_settings(const std::int64_t *desc, const double *bnd, bool fix, Block &b) {
  const std::int64_t kf = desc[0], form = desc[10];
  const bool frac = form >= 1 && form <= 3;
  const std::int64_t ny = kNcomp + (frac ? 5 : 3);
  double *lb = b.lb.data() + kf - 1, *ub = b.ub.data() + kf - 1, *sb = b.sbnd.data() + kf - 1,
         *sc = b.scl.data() + kf - 1;
  std::int64_t *va = b.vattr.data() + kf - 1;
  const std::int64_t flow = 11, hmol = 6, pres = 20, temp = 22, vmol = 43, frac_code = 85;
  if (frac) {
    for (std::int64_t k = 0; k < ny; ++k) {
      lb[k] = -1.0e20;
      ub[k] = 1.0e20;
      sb[k] = 2.0e20;
      sc[k] = 1.0;
    }
    U3VPPT(&va[0], &flow);
    U3VPPT(&va[1], &temp);
    U3VPPT(&va[2], &pres);
    U3VPPT(&va[3], &hmol);
    U3VPPT(&va[4], &vmol);
    for (std::int64_t k = 5; k < ny; ++k) U3VPPT(&va[k], &frac_code);
  } else {
    // BND: flb, hlb, plb, fub, hub, pub, fsb, hsb, psb.
    for (std::int64_t k = 0; k <= kNcomp; ++k) {
      lb[k] = bnd[0];
      ub[k] = bnd[3];
      sb[k] = bnd[6];
      sc[k] = kFscl;
      U3VPPT(&va[k], &flow);
    }
    lb[kNcomp + 1] = bnd[1];
    ub[kNcomp + 1] = bnd[4];
    sb[kNcomp + 1] = bnd[7];
    sc[kNcomp + 1] = kHscl;
    U3VPPT(&va[kNcomp + 1], &hmol);
    lb[kNcomp + 2] = bnd[2];
    ub[kNcomp + 2] = bnd[5];
    sb[kNcomp + 2] = bnd[8];
    sc[kNcomp + 2] = kPscl;
    U3VPPT(&va[kNcomp + 2], &pres);
  }
  if (fix)
    for (std::int64_t k = 0; k < ny; ++k) U3FXV(&va[k]);
}

void plain_block_settings(Block &b);

void loop_sptx(Block &b) {
  const std::int64_t *map = ib0() + plain_map(b.descmin.data());
  each_stream(b, [&](const std::int64_t *d, double *sv) {
    plain_plx2x_one(d, map, sv, b.x.data());
  });
  plain_block_settings(b);
}

// The settings of every stream of the block, from the inlets in x.
void plain_block_settings(Block &b) {
  // Default bounds from the inlets' total flow and highest pressure.
  const bool frac = b.is_fraction();
  double sumf = 0.0, pmax = 0.0;
  for (int k = 0; k < kStreams; ++k) {
    const std::int64_t kf = b.descmin[static_cast<std::size_t>(k * kDesc)];
    sumf += b.x[static_cast<std::size_t>(kf - 1 + (frac ? 0 : kNcomp))];
    pmax = std::max(pmax, b.x[static_cast<std::size_t>(kf - 1 + (frac ? 2 : kNcomp + 2))]);
  }
  const double pub = 1000.0 * pmax;
  const double bnd[9] = {0.0,          -1000.0 * kHscl, 100.0 / kPscl,
                         1000.0 * sumf, 1000.0 * kHscl,  pub,
                         0.5 * sumf,   0.1 * kHscl,     1.0e-6 * pub};
  for (int k = 0; k < kStreams; ++k) plain_settings(b.descmin.data() + k * kDesc, bnd, true, b);
  for (int k = 0; k < kStreams; ++k) plain_settings(b.descmout.data() + k * kDesc, bnd, false, b);
}

void loop_sxtp(Block &b) {
  const std::int64_t *map = ib0() + plain_map(b.descmin.data());
  const double *mw = plain_mw();
  each_stream(b, [&](const std::int64_t *d, double *sv) {
    plain_x2plx_one(d, map, mw, sv, b.x.data());
  });
}

// ---- the runs of the subset, written by hand ---------------------------------------------
//
// The tightest loop a developer writes who knows that a subset list is
// ascending: the list found from the MSIDX bead (word 2s-1 of the slot
// table), its components taken as runs of consecutive indices, and each
// run's flows moved in one std::copy (divided by the total flow in the
// fraction form, multiplied by it on the way back).  A list of NCOMP
// components is the whole component list, one run, known from its count
// alone.  The same words as the loops above, the same bounds and the same
// type and fixed-flag calls through the framework.

// The subset list of DESC's slot: its count at [-1], the indices from [0].
const std::int64_t *plain_list(const std::int64_t *desc) {
  std::int64_t *ib = ib0();
  const std::int64_t msidx = DMS_LOCATI(&U3_MSIDX_MIDXBD[0]);
  const std::int64_t table = DMS_LOCATI(&ib[msidx + 4]);
  return ib0() + DMS_LOCATI(&ib[table + 2 * desc[7] - 2]) + 1;
}

// Calls RUN(c, j, n) for each run of the list: N components from
// component C (0-based), taking the component variables from J on.
template <class Run>
void each_run(const std::int64_t *list, Run run) {
  const std::int64_t nz = list[-1];
  if (nz == kNcomp) {
    run(std::int64_t{0}, std::int64_t{0}, kNcomp);
    return;
  }
  for (std::int64_t j = 0; j < nz;) {
    std::int64_t n = 1;
    while (j + n < nz && list[j + n] == list[j] + n) ++n;
    run(list[j] - 1, j, n);
    j += n;
  }
}

void runs_plx2x_one(const std::int64_t *desc, const std::int64_t *list, const double *sv,
                    double *x) {
  const std::int64_t kf = desc[0], form = desc[10], nz = list[-1];
  const double *s = sv + kNcomp;  // the state's words
  const double ft = s[DMS_SV_FT];
  double *xs = x + kf - 1;
  if (form >= 1 && form <= 3) {
    double *to = xs + 5;
    if (ft != 0.0)
      each_run(list, [&](std::int64_t c, std::int64_t j, std::int64_t n) {
        for (std::int64_t i = 0; i < n; ++i) to[j + i] = sv[c + i] / ft;
      });
    else
      each_run(list, [&](std::int64_t c, std::int64_t j, std::int64_t n) {
        std::copy(sv + c, sv + c + n, to + j);
      });
    fraction_state(s, xs);
  } else {
    each_run(list, [&](std::int64_t c, std::int64_t j, std::int64_t n) {
      std::copy(sv + c, sv + c + n, xs + j);
    });
    flow_state(s, xs + nz);
  }
}

// The flows written run by run, 0 between the runs, and summed as they are
// written, in the order of the component list: the sums' rounding is the
// library's.
void runs_x2plx_one(const std::int64_t *desc, const std::int64_t *list, const double *mwc,
                    double *sv, const double *x) {
  const std::int64_t kf = desc[0], form = desc[10], nz = list[-1];
  const bool frac = form >= 1 && form <= 3;
  const double *xs = x + kf - 1;
  double fsum = 0.0, msum = 0.0;
  std::int64_t next = 0;  // the first component not yet written
  auto zeros = [&](std::int64_t end) {
    for (; next < end; ++next) {
      sv[next] = 0.0;
      fsum += 0.0;
      msum += 0.0 * mwc[next];
    }
  };
  auto put = [&](const double *from, double ft, std::int64_t c, std::int64_t n) {
    for (std::int64_t i = 0; i < n; ++i) {
      const double f = ft * from[i];
      sv[c + i] = f;
      fsum += f;
      msum += f * mwc[c + i];
    }
  };
  if (frac) {
    each_run(list, [&](std::int64_t c, std::int64_t j, std::int64_t n) {
      zeros(c);
      put(xs + 5 + j, xs[0], c, n);
      next = c + n;
    });
  } else {
    each_run(list, [&](std::int64_t c, std::int64_t j, std::int64_t n) {
      zeros(c);
      for (std::int64_t i = 0; i < n; ++i) {
        const double f = xs[j + i];
        sv[c + i] = f;
        fsum += f;
        msum += f * mwc[c + i];
      }
      next = c + n;
    });
  }
  zeros(kNcomp);
  double *s = sv + kNcomp;
  s[DMS_SV_FT] = fsum;
  s[DMS_SV_P] = frac ? xs[2] : xs[nz + 2];
  const double h = frac ? xs[3] : xs[nz + 1];
  s[DMS_SV_HMASS] = h / (fsum > 0.0 ? msum / fsum : 1.0);
}

void runs_plx2x(Block &b) {
  runs_plx2x_one(b.descmin.data(), plain_list(b.descmin.data()), b.svmin.data(), b.x.data());
}

void runs_x2plx(Block &b) {
  runs_x2plx_one(b.descmin.data(), plain_list(b.descmin.data()), plain_mw(), b.svmin.data(),
                 b.x.data());
}

void runs_sptx(Block &b) {
  const std::int64_t *list = plain_list(b.descmin.data());
  each_stream(b, [&](const std::int64_t *d, double *sv) {
    runs_plx2x_one(d, list, sv, b.x.data());
  });
  plain_block_settings(b);
}

void runs_sxtp(Block &b) {
  const std::int64_t *list = plain_list(b.descmin.data());
  const double *mw = plain_mw();
  each_stream(b, [&](const std::int64_t *d, double *sv) {
    runs_x2plx_one(d, list, mw, sv, b.x.data());
  });
}

// ---- the runs -------------------------------------------------------------------------------

using Call = void (*)(Block &);

// Whether LIB and LOOP, each from the same arrays, leave every array of the
// block the same, word for word.
bool same_words(Block &b, Call lib, Call loop) {
  const Block start = b;
  lib(b);
  const Block after_lib = b;
  b = start;
  loop(b);
  auto same = [](const auto &u, const auto &v) {
    return u.size() == v.size() &&
           std::memcmp(u.data(), v.data(), u.size() * sizeof(u[0])) == 0;
  };
  return same(b.x, after_lib.x) && same(b.lb, after_lib.lb) && same(b.ub, after_lib.ub) &&
         same(b.sbnd, after_lib.sbnd) && same(b.scl, after_lib.scl) &&
         same(b.vattr, after_lib.vattr) && same(b.svmin, after_lib.svmin) &&
         same(b.svmout, after_lib.svmout);
}

// Arg 0: the stream form.  The library and the loop run in alternating
// batches of BATCH calls; the library's batches are the benchmark's time.
void compare(benchmark::State &state, Call lib, Call loop, std::int64_t batch) {
  Block b(state.range(0));
  lib(b);  // every lazy first-time cost outside the count and the timing
  loop(b);
  if (!same_words(b, lib, loop)) {
    state.SkipWithError("the library and the loop write different words");
    return;
  }
  const u3bench::AllocationCount counting;
  lib(b);
  const auto allocs = static_cast<std::int64_t>(counting.count());

  u3bench::side_by_side(state, 1e6, "library_us", "loop_us", batch,
                        [&] { return u3bench::batch_seconds(lib, b, batch); },
                        [&] { return u3bench::batch_seconds(loop, b, batch); });
  if (!u3host::guard_faults().empty()) state.SkipWithError("guard faults");
  state.counters["allocs_per_call"] = static_cast<double>(allocs);
  state.SetLabel(b.is_fraction() ? "fraction form" : "component-flow form");
}

void forms(benchmark::internal::Benchmark *b) {
  b->ArgName("form")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
}

void one_stream(benchmark::internal::Benchmark *b) {
  forms(b);
  b->Unit(benchmark::kNanosecond);
}

// One stream: batches of 100 calls; a block: one call.
void MSTRM_PLX2X(benchmark::State &s) { compare(s, lib_plx2x, loop_plx2x, 100); }
void MSTRM_X2PLX(benchmark::State &s) { compare(s, lib_x2plx, loop_x2plx, 100); }
void SPTX(benchmark::State &s) { compare(s, lib_sptx, loop_sptx, 1); }
void SXTP_kode0(benchmark::State &s) { compare(s, lib_sxtp, loop_sxtp, 1); }
// The same against the runs of the subset.
void MSTRM_PLX2X_runs(benchmark::State &s) { compare(s, lib_plx2x, runs_plx2x, 100); }
void MSTRM_X2PLX_runs(benchmark::State &s) { compare(s, lib_x2plx, runs_x2plx, 100); }
void SPTX_runs(benchmark::State &s) { compare(s, lib_sptx, runs_sptx, 1); }
void SXTP_kode0_runs(benchmark::State &s) { compare(s, lib_sxtp, runs_sxtp, 1); }

}  // namespace

BENCHMARK(MSTRM_PLX2X)->Apply(one_stream);
BENCHMARK(MSTRM_X2PLX)->Apply(one_stream);
BENCHMARK(SPTX)->Apply(forms);
BENCHMARK(SXTP_kode0)->Apply(forms);
BENCHMARK(MSTRM_PLX2X_runs)->Apply(one_stream);
BENCHMARK(MSTRM_X2PLX_runs)->Apply(one_stream);
BENCHMARK(SPTX_runs)->Apply(forms);
BENCHMARK(SXTP_kode0_runs)->Apply(forms);
