// eo_transfer_bench.cpp: one substream moved between the engine's storage
// and a material stream's variables (U3_MSTRM_P2X and U3_MSTRM_X2P, in the
// flow and the fraction basis) against a loop written by hand over the
// same words by the same rule, which walks the component map as the
// routines do but checks neither the map nor the stream, in the same
// process.
//
// The stream: 200 components; the map carries every one in order (Arg
// "map" 0) or reversed (1), or every third one not (those without flow),
// the others in order (2).  Each benchmark checks once that both give the
// same X and stream data, then times batches of 100 library
// calls and 100 loop calls in turn and reports both (ns a call), their
// ratio, and the heap allocations of one library call (alloc_count.cpp).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "alloc_count.hpp"
#include "side_by_side.hpp"
#include "u3host_problem.hpp"
#include "u3util.h"

namespace {

using Words = std::vector<std::int64_t>;
using Reals = std::vector<double>;

constexpr std::int64_t kNcomp = 200;

struct Stream {
  std::int64_t block = 0, stream = 0, subpos = 1, ncomp = kNcomp, nfrac = 0;
  Words imap;
  Reals x;

  explicit Stream(std::int64_t map) : imap(kNcomp), x(kNcomp + 5, 0.0) {
    u3host::set_stress(false);
    u3host::reset();
    static const char *const kData[] = {"water",   "methanol", "ethanol",        "benzene",
                                        "toluene", "nitrogen", "oxygen",         "carbon dioxide",
                                        "methane", "propane"};
    std::vector<u3host::ComponentSpec> comps;
    for (int c = 1; c <= kNcomp; ++c) {
      char id[16];
      std::snprintf(id, sizeof id, "C%03d", c);
      comps.push_back({id, kData[(c - 1) % 10]});
    }
    u3host::set_problem_components(comps);
    u3host::MaterialState st;
    st.flows.resize(kNcomp);
    // Map 2's uncarried components without flow: no warnings.
    for (int c = 0; c < kNcomp; ++c)
      st.flows[static_cast<std::size_t>(c)] = map == 2 && c % 3 == 2 ? 0.0 : 0.001 * (1 + c % 7);
    st.t = 320.0;
    st.p = 2.0e5;
    stream = u3host::add_material_stream("S1", st);
    block = u3host::add_block("B1", {"S1"}, {}, 0);
    std::int64_t n = 0;
    for (std::int64_t u = 0; u < kNcomp; ++u) {
      std::int64_t &j = imap[static_cast<std::size_t>(u)];
      if (map == 1) j = kNcomp - u;
      else if (map == 2) j = u % 3 == 2 ? 0 : ++n;
      else j = u + 1;
    }
  }

  // Plex index of the substream's word 1.
  std::int64_t first() const {
    std::int64_t lid = 0, ldat = 0;
    SHS_LOCATS(&stream, &lid, &ldat);
    return ldat + subpos - 1;
  }
};

const Words kTypes = {1};

void lib_p2x(Stream &s, std::int64_t basis) {
  U3_MSTRM_P2X(&s.block, &s.stream, &kTypes[0], &s.subpos, &kTypes[0], &basis, &s.ncomp, &s.nfrac,
               s.imap.data(), s.x.data());
}
void lib_p2x_flow(Stream &s) { lib_p2x(s, 1); }
void lib_p2x_fraction(Stream &s) { lib_p2x(s, 2); }
void lib_x2p_fraction(Stream &s) {
  const std::int64_t basis = 2;
  U3_MSTRM_X2P(&s.block, &s.stream, &kTypes[0], &s.subpos, kTypes.data(), &basis, &s.ncomp,
               &s.nfrac, s.imap.data(), s.x.data());
}

double *words(std::int64_t k) { return reinterpret_cast<double *>(ib0()) + k; }

// The same words as the library's calls, the map read per component.
void loop_p2x_flow(Stream &s) {
  const double *w = words(s.first());
  const std::int64_t nc = s.ncomp;
  std::int64_t n = 0;
  for (std::int64_t u = 0; u < nc; ++u) {
    const std::int64_t j = s.imap[static_cast<std::size_t>(u)];
    if (j > 0) {
      s.x[static_cast<std::size_t>(j - 1)] = w[u];
      ++n;
    }
  }
  double *x = s.x.data() + n;
  x[0] = w[nc];
  x[1] = w[nc + 3] >= DMS_RGLOB[0] || w[nc + 8] >= DMS_RGLOB[0] ? DMS_RGLOB[0]
                                                                 : w[nc + 3] * w[nc + 8];
  x[2] = w[nc + 2];
}

void loop_p2x_fraction(Stream &s) {
  const double *w = words(s.first());
  const std::int64_t nc = s.ncomp;
  double *x = s.x.data();
  const double ft = w[nc];
  x[0] = ft;
  x[1] = w[nc + 1];
  x[2] = w[nc + 2];
  x[3] = w[nc + 3] >= DMS_RGLOB[0] || w[nc + 8] >= DMS_RGLOB[0] ? DMS_RGLOB[0]
                                                                 : w[nc + 3] * w[nc + 8];
  x[4] = w[nc + 7] > 0.0 ? w[nc + 8] / w[nc + 7] : w[nc + 7];
  std::int64_t n = 0;
  double sum = 0.0;
  for (std::int64_t u = 0; u < nc; ++u) {
    const std::int64_t j = s.imap[static_cast<std::size_t>(u)];
    if (j > 0) {
      const double z = w[u] / ft;
      x[j + 4] = z;
      sum += z;
      ++n;
    }
  }
  s.nfrac = n;
  if (sum != 1.0)
    for (std::int64_t k = 0; k < n; ++k) x[5 + k] /= sum;
}

void loop_x2p_fraction(Stream &s) {
  double *w = words(s.first());
  const double *mw = words(DMS_IPOFF1[305]);
  const double missing = DMS_RGLOB[0], tol = DMS_RGLOB[1];
  const std::int64_t nc = s.ncomp;
  const double *x = s.x.data();
  const double f = x[0];
  double sum = 0.0, mass = 0.0;
  for (std::int64_t u = 0; u < nc; ++u) {
    const std::int64_t j = s.imap[static_cast<std::size_t>(u)];
    double fu = 0.0;
    if (j > 0) {
      double z = x[j + 4];
      if (-tol < z && z < 0.0) z = 0.0;
      fu = f * z;
      if (std::fabs(fu) <= tol && w[u] == 0.0) fu = 0.0;
      sum += z;
      mass += mw[u + 1] * z;
    }
    w[u] = fu;
  }
  const double mean = sum > 0.0 ? mass / sum : 1.0;
  w[nc] = f * sum;
  w[nc + 1] = x[1];
  w[nc + 2] = x[2];
  w[nc + 3] = x[3] / mean;
  w[nc + 7] = x[4] > 0.0 ? mean / x[4] : mean;
  w[nc + 8] = mean;
  if (x[0] * mean < tol)
    for (std::int64_t k = 4; k <= 6; ++k) w[nc + k] = missing;
}

using Call = void (*)(Stream &);

// Arg 0: the map (see Stream).
void compare(benchmark::State &state, Call lib, Call loop) {
  constexpr std::int64_t kBatch = 100;
  Stream s(state.range(0));
  lib_p2x_fraction(s);  // a composition in X for the way back
  // Both give the same X and the same stream data.
  auto result = [&s] {
    Reals r = s.x;
    const Reals d = u3host::stream_data(s.stream);
    r.insert(r.end(), d.begin(), d.end());
    return r;
  };
  lib(s);
  const Reals by_lib = result();
  loop(s);
  if (result() != by_lib) state.SkipWithError("the loop's result differs from the library's");
  const u3bench::AllocationCount counting;
  lib(s);
  const auto allocs = static_cast<std::int64_t>(counting.count());
  u3bench::side_by_side(state, 1e9, "library_ns", "loop_ns", kBatch,
                        [&] { return u3bench::batch_seconds(lib, s, kBatch); },
                        [&] { return u3bench::batch_seconds(loop, s, kBatch); });
  if (!u3host::guard_faults().empty()) state.SkipWithError("guard faults");
  state.counters["allocs_per_call"] = static_cast<double>(allocs);
}

void maps(benchmark::internal::Benchmark *b) {
  b->ArgName("map")->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kNanosecond);
}

void EO_P2X_flow(benchmark::State &s) { compare(s, lib_p2x_flow, loop_p2x_flow); }
void EO_P2X_fraction(benchmark::State &s) { compare(s, lib_p2x_fraction, loop_p2x_fraction); }
void EO_X2P_fraction(benchmark::State &s) { compare(s, lib_x2p_fraction, loop_x2p_fraction); }

}  // namespace

BENCHMARK(EO_P2X_flow)->Apply(maps);
BENCHMARK(EO_P2X_fraction)->Apply(maps);
BENCHMARK(EO_X2P_fraction)->Apply(maps);
