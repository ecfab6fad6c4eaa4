// names_bench.cpp: the names of a block's stream variables (U3SVL) and of
// its stream-set equations (U3SEL), per name, against a direct formatter
// written here that puts the same packed words straight from the IDs into
// the same list.  The block has 50 inlet and 50 outlet material streams
// over 200 components; the names have 8 words.  Each run checks that both
// wrote the same words, and reports beside the time per name the ratio of
// the library's time to the formatter's and the heap allocations per call.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "alloc_count.hpp"
#include "u3host.hpp"
#include "u3util.h"

namespace {

using Words = std::vector<std::int64_t>;
using Clock = std::chrono::steady_clock;

constexpr std::int64_t kStreams = 50;  // inlet, and as many outlet
constexpr std::int64_t kComps = 200;
constexpr std::int64_t kNword = 8;
constexpr std::size_t kDesc = 16;
constexpr std::int64_t kBlank = 0x2020202020202020LL;

// Two packed words of an ID of up to 8 characters.
std::array<std::int64_t, 2> id2(std::string_view s) {
  std::array<std::int64_t, 2> w{kBlank, kBlank};
  std::memcpy(w.data(), s.data(), std::min<std::size_t>(4, s.size()));
  if (s.size() > 4) std::memcpy(&w[1], s.data() + 4, std::min<std::size_t>(4, s.size() - 4));
  return w;
}

std::string numbered(const char *stem, std::int64_t k, int digits) {
  char b[16];
  std::snprintf(b, sizeof b, "%s%0*lld", stem, digits, static_cast<long long>(k));
  return b;
}

// The block: components CMP001..CMP200, inlets Feed01..Feed50 (lower case,
// which the names upper-case), outlets PROD01..PROD50, block "b 1".
struct Block {
  std::array<std::int64_t, 2> blkid = id2("b 1");
  Words idmin, idmout, dmin, dmout;
  std::int64_t form;

  explicit Block(std::int64_t eoform) : form(eoform) {
    u3host::reset();
    std::memset(U3_U3EOOPT, 0, sizeof U3_U3EOOPT);
    std::memset(U3_MSIDX_MIDXBD, 0, sizeof U3_MSIDX_MIDXBD);
    std::vector<std::string> comps;
    for (std::int64_t k = 1; k <= kComps; ++k) comps.push_back(numbered("CMP", k, 3));
    u3host::set_components(comps);
    U3_SET_EOFORM(&form);
    U3_MSIDX_MB_CREATE(id2("ALL").data());
    for (std::int64_t s = 1; s <= kStreams; ++s) {
      for (auto w : id2(numbered("Feed", s, 2))) idmin.push_back(w);
      for (auto w : id2(numbered("PROD", s, 2))) idmout.push_back(w);
    }
    dmin.assign(kDesc * kStreams, 0);
    dmout.assign(kDesc * kStreams, 0);
    const std::int64_t n = kStreams, none = 0, ns = 1, sub = 1;
    U3SDESC(&n, &none, &n, &none, &ns, &sub, idmin.data(), nullptr, idmout.data(), nullptr,
            dmin.data(), nullptr, dmout.data(), nullptr);
  }
  ~Block() {
    U3_MSIDX_MB_DESTROY();
    u3host::reset();
  }
  // Variables of one stream.
  std::int64_t per_stream() const { return form == 0 ? kComps + 3 : kComps + 5; }
  std::int64_t variables() const { return 2 * kStreams * per_stream(); }
};

// ---- the direct formatter ------------------------------------------------------

// The characters of an ID's two words with every blank dropped; their number.
std::size_t compact(const std::int64_t id[2], char *out) {
  char c[8];
  std::memcpy(c, &id[0], 4);
  std::memcpy(c + 4, &id[1], 4);
  std::size_t n = 0;
  for (char ch : c)
    if (ch != ' ') out[n++] = ch;
  return n;
}

void upper(char *s, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (s[i] >= 'a' && s[i] <= 'z') s[i] = static_cast<char>(s[i] - 'a' + 'A');
}

// One name of kNword words from its text: four characters, four blanks.
void put(const char *text, std::size_t n, std::int64_t *out) {
  char b[4 * kNword];
  std::memset(b, ' ', sizeof b);
  std::memcpy(b, text, std::min(n, sizeof b));
  for (std::int64_t w = 0; w < kNword; ++w) {
    std::int64_t word = kBlank;
    std::memcpy(&word, b + 4 * w, 4);
    out[w] = word;
  }
}

// The compacted ID of component K, from the engine's ID table.
std::size_t component(std::int64_t k, char *out) {
  const std::int64_t *ib = ib0();
  const std::int64_t off = DMS_IPOFF4[1];
  const std::int64_t w[2] = {ib[off + 2 * k - 1], ib[off + 2 * k]};
  return compact(w, out);
}

// Every stream variable name of the block, in the order of x.
void direct_svl(const Block &b, std::int64_t *vnames) {
  char text[64];
  char blk[8];
  const std::size_t nb = compact(b.blkid.data(), blk);
  std::int64_t pos = 0;
  auto name = [&](std::size_t n) { put(text, n, vnames + kNword * pos++); };
  auto tail = [&](std::size_t at, std::string_view s) {
    std::memcpy(text + at, s.data(), s.size());
    return at + s.size();
  };
  for (const Words *ids : {&b.idmin, &b.idmout}) {
    const Words &id = *ids;
    for (std::int64_t s = 0; s < kStreams; ++s) {
      std::memcpy(text, blk, nb);
      std::size_t p = nb;
      text[p++] = '.';
      p += compact(&id[2 * s], text + p);
      upper(text, p);
      p = tail(p, ".STR.");
      if (b.form == 0) {
        for (std::int64_t k = 1; k <= kComps; ++k) name(tail(p + component(k, text + p), ".FLOW"));
        for (auto q : {"FLOW", "ENTH", "PRES"}) name(tail(p, q));
      } else {
        for (auto q : {"FLOW", "TEMP", "PRES", "ENTH", "MVOL"}) name(tail(p, q));
        for (std::int64_t k = 1; k <= kComps; ++k) name(p + component(k, text + p));
      }
    }
  }
}

// The stream-set equation names: overall, each component, energy.
void direct_sel(const Block &b, std::int64_t *enames) {
  char text[64];
  std::size_t p = compact(b.blkid.data(), text);
  upper(text, p);
  std::memcpy(text + p, ".STREQN_", 8);
  p += 8;
  std::int64_t pos = 0;
  auto name = [&](std::size_t n) { put(text, n, enames + kNword * pos++); };
  std::memcpy(text + p, "OVERBAL", 7);
  name(p + 7);
  std::memcpy(text + p, "COMPBAL_", 8);
  for (std::int64_t k = 1; k <= kComps; ++k) name(p + 8 + component(k, text + p + 8));
  std::memcpy(text + p, "ENERBAL", 7);
  name(p + 7);
}

// ---- the runs --------------------------------------------------------------------

// Runs LIBRARY under the benchmark's loop, then DIRECT as many times, and
// reports the time per name, the ratio of the two and the library's
// allocations per call.
template <class Lib, class Direct>
void compare(benchmark::State &state, std::int64_t names, Lib library, Direct direct) {
  u3bench::AllocationCount allocs;
  const auto t0 = Clock::now();
  for (auto _ : state) {
    library();
    benchmark::ClobberMemory();
  }
  const auto t1 = Clock::now();
  const std::uint64_t made = allocs.count();
  const auto iterations = state.iterations();
  const auto t2 = Clock::now();
  for (benchmark::IterationCount i = 0; i < iterations; ++i) {
    direct();
    benchmark::ClobberMemory();
  }
  const auto t3 = Clock::now();
  const double lib = std::chrono::duration<double, std::nano>(t1 - t0).count();
  const double dir = std::chrono::duration<double, std::nano>(t3 - t2).count();
  const double calls = static_cast<double>(iterations);
  state.counters["ns_per_name"] = lib / calls / static_cast<double>(names);
  state.counters["direct_ns_per_name"] = dir / calls / static_cast<double>(names);
  state.counters["ratio"] = lib / dir;
  state.counters["allocs_per_call"] = static_cast<double>(made) / calls;
  state.SetItemsProcessed(iterations * names);
}

// Arg 0: the EO stream form (0 component flows, 1 fractions).
void svl_names(benchmark::State &state) {
  Block b(state.range(0));
  const std::int64_t n = b.variables(), none = 0, nw = kNword;
  Words lib(static_cast<std::size_t>(n * kNword), 0), dir(lib.size(), 0);
  auto library = [&] {
    U3SVL(&kStreams, &none, &kStreams, &none, b.dmin.data(), nullptr, b.dmout.data(), nullptr,
          b.blkid.data(), &nw, lib.data());
  };
  auto direct = [&] { direct_svl(b, dir.data()); };
  library();
  direct();
  if (lib != dir) {
    state.SkipWithError("U3SVL and the direct formatter differ");
    return;
  }
  compare(state, n, library, direct);
}

void sel_names(benchmark::State &state) {
  Block b(0);
  const std::int64_t n = kComps + 2, none = 0, nw = kNword, ncbal = kComps;
  const u3_logical overall = -1;
  Words icbal;
  for (std::int64_t k = 1; k <= kComps; ++k) icbal.push_back(k);
  Words lib(static_cast<std::size_t>(n * kNword), 0), dir(lib.size(), 0);
  auto library = [&] {
    std::int64_t neq = 0;
    U3SEL(&kStreams, &none, &kStreams, &none, b.blkid.data(), &ncbal, icbal.data(), &overall,
          &nw, &neq, lib.data());
  };
  auto direct = [&] { direct_sel(b, dir.data()); };
  library();
  direct();
  if (lib != dir) {
    state.SkipWithError("U3SEL and the direct formatter differ");
    return;
  }
  compare(state, n, library, direct);
}

}  // namespace

BENCHMARK(svl_names)->ArgName("eoform")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(sel_names)->Unit(benchmark::kMicrosecond);
