// Transfers of streams whose subset is the whole component list in order,
// whose flows move as one run: word for word what the per-component loops
// write for the same streams.  The same block goes once over the whole
// list and once by a road that takes the per-component loops to the same
// words: the same map with two entries swapped (and x's variables swapped
// to match on the way back), or a subset without the one component that
// flows nowhere.  One stream each way and the block each way, both forms,
// plain and under relocation stress, flashed or not.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fixture.hpp"
#include "streams/msidx.hpp"
#include "streams/subset_maps.hpp"
#include "u3frame.hpp"
#include "u3host_problem.hpp"

namespace {

using u3test::id2;
using Words = std::vector<std::int64_t>;
using Reals = std::vector<double>;

constexpr std::int64_t kDesc = 16;
// Twenty components: the per-component loops move blocks of eight
// components at their own positions at once, so a gap or a swap falls in
// one block and leaves others whole, and four are left over.
constexpr std::int64_t kNcomp = 20;
constexpr std::int64_t kGap = 12;               // flows in no stream
constexpr std::int64_t kSwapA = 2, kSwapB = 5;  // the entries swapped in the map
constexpr std::int64_t kNmin = 3, kNqin = 1, kNmout = 2, kNqout = 0;
const Words kConven = {1};
constexpr double kUntouched = -777.0;

std::size_t at(std::int64_t k) { return static_cast<std::size_t>(k - 1); }

// Every word's bits: -0.0 and 0.0 differ, NaN equals itself.
std::vector<std::uint64_t> bits(const Reals &v) {
  std::vector<std::uint64_t> b;
  for (double d : v) b.push_back(std::bit_cast<std::uint64_t>(d));
  return b;
}

// The road to the per-component loops.
enum class Road { whole, swapped, gap };

struct RoadCase {
  const char *what;
  Road road;
};
const RoadCase kRoads[] = {{"the map with two entries swapped", Road::swapped},
                           {"a subset without the component that does not flow", Road::gap}};

// What a row changes of the plain run.
struct RunCase {
  const char *what;
  bool stress = false;
  bool x_in_plex = false;
  std::int64_t kode = 0;
};
const RunCase kRuns[] = {
    {"plain"},
    {"under stress", true},
    {"under stress, x in a bead", true, true},
    {"under stress, flashed", true, false, 1},
    {"flashed, x in a bead", false, true, 1},
};

class WholeList : public u3test::EngineTest {
 protected:
  // BODY(form, run, road) for each form, run and road, each from a fresh
  // engine, under stress where the run says.
  template <class Body>
  void each_case(Body body) {
    for (const std::int64_t form : {0, 1}) {
      for (const RunCase &r : kRuns) {
        for (const RoadCase &road : kRoads) {
          SCOPED_TRACE(std::string(form == 0 ? "component-flow form, " : "fraction form, ") +
                       r.what + ", " + road.what);
          SetUp();
          const u3test::StressScope stress(r.stress);
          body(form, r, road);
        }
      }
    }
  }

  std::vector<std::int64_t> streams;  // FEED1, FEED2, FEED3, PROD1, PROD2

  void SetUp() override {
    EngineTest::SetUp();
    streams.clear();
    static const char *const kData[] = {"water", "methanol", "ethanol", "benzene", "toluene",
                                        "nitrogen"};
    std::vector<u3host::ComponentSpec> comps;
    for (std::int64_t c = 1; c <= kNcomp; ++c)
      comps.push_back({"C" + std::to_string(c), kData[(c - 1) % 6]});
    u3host::set_problem_components(comps);
    // Flows whose sums round differently in another order (tenths, thirds,
    // 1e-17 beside 1); component kGap flows nowhere, and one component of
    // the subset has none in PROD1.
    const struct {
      const char *id;
      double scale, t, p;
    } s[] = {{"FEED1", 1.0, 300.0, 2.0e5},
             {"FEED2", 2.5, 320.0, 1.5e5},
             {"FEED3", 0.3, 310.0, 1.7e5},
             {"PROD1", 1.1, 350.0, 1.0e5},
             {"PROD2", 0.01, 340.0, 1.2e5}};
    for (const auto &m : s) {
      Reals flows(kNcomp);
      for (std::int64_t c = 1; c <= kNcomp; ++c)
        flows[at(c)] = c % 5 == 0 ? 1.0e-17 : m.scale * (0.1 * static_cast<double>(c) + 1.0 / 3.0);
      flows[at(kGap)] = 0.0;
      if (std::string_view(m.id) == "PROD1") flows[at(7)] = 0.0;
      streams.push_back(u3host::add_material_stream(m.id, {flows, m.t, m.p}));
    }
    u3host::add_info_stream("Q1", u3host::StreamClass::heat, 2.0e6);
    U3_MSIDX_MB_CREATE(id2("MISSING").data());
  }

  struct Block {
    std::int64_t form = 0, nzc = 0, ny = 0;
    Words descmin = Words(kNmin * kDesc), descqin = Words(kNqin * kDesc),
          descmout = Words(kNmout * kDesc), descqout = Words(kDesc);
    const std::int64_t *din(int k) const { return descmin.data() + (k - 1) * kDesc; }
    const std::int64_t *dout(int k) const { return descmout.data() + (k - 1) * kDesc; }
    bool fraction() const { return form != 0; }
    std::int64_t stream_ny() const { return nzc + (fraction() ? 5 : 3); }
  };

  // The block's descriptors over the whole list, or by ROAD, with KODE.
  Block build(std::int64_t form, Road road, std::int64_t kode) {
    Block b;
    b.form = form;
    U3_SET_EOFORM(&form);
    Words subset;
    for (std::int64_t c = 1; c <= kNcomp; ++c)
      if (road != Road::gap || c != kGap) subset.push_back(c);
    b.nzc = static_cast<std::int64_t>(subset.size());
    const std::int64_t nmin = kNmin, nqin = kNqin, nmout = kNmout, nqout = kNqout, nsubst = 1;
    Words idmin = id2("FEED1"), idmout = id2("PROD1");
    for (const auto &[ids, id] : {std::pair{&idmin, "FEED2"}, std::pair{&idmin, "FEED3"},
                                  std::pair{&idmout, "PROD2"}}) {
      const Words w = id2(id);
      ids->insert(ids->end(), w.begin(), w.end());
    }
    std::int64_t ierr = -9;
    U3SDESC1(&nmin, &nqin, &nmout, &nqout, &nsubst, kConven.data(), &b.nzc, subset.data(),
             idmin.data(), id2("Q1").data(), idmout.data(), nullptr, b.descmin.data(),
             b.descqin.data(), b.descmout.data(), b.descqout.data(), &ierr);
    EXPECT_EQ(ierr, 0);
    for (int k = 0; k < kNmin; ++k) U3_MSTRM_SET_KODE(b.descmin.data() + k * kDesc, &kode);
    for (int k = 0; k < kNmout; ++k) U3_MSTRM_SET_KODE(b.descmout.data() + k * kDesc, &kode);
    if (road == Road::swapped) {
      const std::int64_t m = u3::msidx::map_index(1);
      std::swap(u3::IB(m + kSwapA - 1), u3::IB(m + kSwapB - 1));
    }
    b.ny = (kNmin + kNmout) * b.stream_ny() + kNqin;
    // The road taken is the one meant.
    const u3::msidx::SubsetMap map = u3::msidx::descriptor_map(b.din(1));
    EXPECT_EQ(u3::is_whole_list(map, b.nzc, kNcomp), road == Road::whole);
    return b;
  }

  // Words of a whole-list block's per-variable array as ROAD lays them:
  // the gap's variable of each material stream left out; on the way BACK,
  // the swapped components' variables exchanged (into x the flows go in
  // the order of the component list, whatever the map's positions say).
  static Reals as_road(const Block &whole, const Reals &a, Road road, bool back = false) {
    Reals out;
    std::int64_t k = 1;
    auto material = [&] {
      const std::int64_t comp1 = k + (whole.fraction() ? 5 : 0);  // component 1's variable
      Reals s(a.begin() + (k - 1), a.begin() + (k - 1) + whole.stream_ny());
      if (road == Road::swapped && back)
        std::swap(s[at(comp1 - k + kSwapA)], s[at(comp1 - k + kSwapB)]);
      if (road == Road::gap) s.erase(s.begin() + (comp1 - k + kGap - 1));
      out.insert(out.end(), s.begin(), s.end());
      k += whole.stream_ny();
    };
    for (int i = 0; i < kNmin; ++i) material();
    out.push_back(a[at(k++)]);  // Q1
    for (int i = 0; i < kNmout; ++i) material();
    EXPECT_EQ(k - 1, whole.ny);
    return out;
  }
  static Words as_road(const Block &whole, const Words &a, Road road) {
    Reals r(a.size());
    std::memcpy(r.data(), a.data(), a.size() * sizeof(double));
    const Reals t = as_road(whole, r, road);
    Words w(t.size());
    std::memcpy(w.data(), t.data(), t.size() * sizeof(double));
    return w;
  }

  struct Arrays {
    Reals x, lb, ub, sbnd, scl;
    Words vattr;
  };

  // The engine's vectors of the block's streams, one group after another.
  Reals vectors(int first, int n) const {
    Reals v;
    for (int k = first; k < first + n; ++k) {
      const Reals s = u3host::stream_data(streams[static_cast<std::size_t>(k)]);
      v.insert(v.end(), s.begin(), s.end());
    }
    return v;
  }

  // U3SPTX of the block, with x in a bead of the plex when X_IN_PLEX.
  Arrays sptx(const Block &b, bool x_in_plex) {
    Arrays a{Reals(b.ny, kUntouched), Reals(b.ny, kUntouched), Reals(b.ny, kUntouched),
             Reals(b.ny, kUntouched), Reals(b.ny, kUntouched), Words(b.ny, 0)};
    const Reals svmin = vectors(0, kNmin), svmout = vectors(kNmin, kNmout), qvin = {2.0e6};
    const std::int64_t nmin = kNmin, nqin = kNqin, nmout = kNmout, nqout = kNqout, nsubst = 1,
                       subpos = 1, nofix = 0, lsvec = u3host::lsvec();
    const double fscl = 2.0, hscl = 1.0e6, pscl = 1.0e5, unused = 0.0;
    std::int64_t xbead = 0, loc = 0;
    if (x_in_plex) DMS_ALLOCI(&b.ny, &xbead, &loc);
    double *x = x_in_plex ? reinterpret_cast<double *>(ib0() + loc) : a.x.data();
    U3SPTX(&nmin, &nqin, &nmout, &nqout, b.descmin.data(), b.descqin.data(), b.descmout.data(),
           b.descqout.data(), svmin.data(), qvin.data(), svmout.data(), nullptr, &nsubst,
           &subpos, kConven.data(), &lsvec, &fscl, &hscl, &pscl, &unused, &nofix, x, a.lb.data(),
           a.ub.data(), a.sbnd.data(), a.vattr.data(), a.scl.data());
    if (x_in_plex) {
      std::memcpy(a.x.data(), ib0() + DMS_LOCATI(&xbead), sizeof(double) * a.x.size());
      DMS_FREEBD(&xbead);
    }
    return a;
  }

  struct Back {
    Reals svmin, svmout, qvin;
  };

  // U3SXTP of the block from X, with x in a bead of the plex when X_IN_PLEX.
  Back sxtp(const Block &b, const Reals &x, bool x_in_plex) {
    // The engine's vectors: the words the flash reads but the transfer does
    // not write.
    Back o{vectors(0, kNmin), vectors(kNmin, kNmout), Reals(kNqin, kUntouched)};
    const std::int64_t nmin = kNmin, nqin = kNqin, nmout = kNmout, nqout = kNqout, nsubst = 1,
                       subpos = 1, flopt = 0, lsvec = u3host::lsvec();
    std::int64_t xbead = 0, loc = 0;
    if (x_in_plex) {
      DMS_ALLOCI(&b.ny, &xbead, &loc);
      std::memcpy(ib0() + loc, x.data(), sizeof(double) * x.size());
    }
    const double *xa = x_in_plex ? reinterpret_cast<const double *>(ib0() + loc) : x.data();
    U3SXTP(&nmin, &nqin, &nmout, &nqout, b.descmin.data(), b.descqin.data(), b.descmout.data(),
           b.descqout.data(), &nsubst, &subpos, kConven.data(), &lsvec, &flopt, xa,
           o.svmin.data(), o.qvin.data(), o.svmout.data(), nullptr);
    if (x_in_plex) DMS_FREEBD(&xbead);
    return o;
  }

  // X with every material stream's component variables changed, so that
  // the way back does not merely restore the stored flows.
  static Reals moved(const Block &b, Reals x) {
    for (const std::int64_t *d : {b.din(1), b.din(2), b.din(3), b.dout(1), b.dout(2)})
      for (std::int64_t i = 1; i <= b.nzc; ++i) {
        const std::int64_t k = d[0] + (b.fraction() ? 4 + i : i - 1);
        x[at(k)] *= 1.0 + 0.013 * static_cast<double>(i);
      }
    return x;
  }
};

TEST_F(WholeList, BlockTransfersAsThePerComponentLoops) {
  each_case([&](std::int64_t form, const RunCase &r, const RoadCase &road) {
    const Block whole = build(form, Road::whole, r.kode);
    const Arrays in_whole = sptx(whole, r.x_in_plex);
    const Reals x_back = moved(whole, in_whole.x);
    const Back back_whole = sxtp(whole, x_back, r.x_in_plex);
    const auto printed_whole = u3host::printed();
    u3host::clear_logs();

    const Block other = build(form, road.road, r.kode);
    const Arrays in_other = sptx(other, r.x_in_plex);
    EXPECT_EQ(bits(in_other.x), bits(as_road(whole, in_whole.x, road.road)));
    EXPECT_EQ(bits(in_other.lb), bits(as_road(whole, in_whole.lb, road.road)));
    EXPECT_EQ(bits(in_other.ub), bits(as_road(whole, in_whole.ub, road.road)));
    EXPECT_EQ(bits(in_other.sbnd), bits(as_road(whole, in_whole.sbnd, road.road)));
    EXPECT_EQ(bits(in_other.scl), bits(as_road(whole, in_whole.scl, road.road)));
    EXPECT_EQ(in_other.vattr, as_road(whole, in_whole.vattr, road.road));

    const Back back_other =
        sxtp(other, as_road(whole, x_back, road.road, true), r.x_in_plex);
    EXPECT_EQ(bits(back_other.svmin), bits(back_whole.svmin));
    EXPECT_EQ(bits(back_other.svmout), bits(back_whole.svmout));
    EXPECT_EQ(bits(back_other.qvin), bits(back_whole.qvin));
    EXPECT_EQ(u3host::printed(), printed_whole);  // the flashes' own, if any
  });
}

// One stream each way, its vector the stream's own data in the plex under
// stress, where the flash (KODE 1) moves it.
TEST_F(WholeList, OneStreamAsThePerComponentLoops) {
  each_case([&](std::int64_t form, const RunCase &r, const RoadCase &road) {
    const std::int64_t feed2 = streams[1], nsubst = 1, subpos = 1, flopt = 0;
    const Reals stored = u3host::stream_data(feed2);
    // Into x from the engine's own data, back into it.
    auto into_x = [&](const Block &b) {
      u3host::set_stream_data(feed2, stored);
      Reals x(b.ny, kUntouched);
      std::int64_t lid = 0, ldat = 0;
      SHS_LOCATS(&feed2, &lid, &ldat);
      const double *sv =
          r.stress ? reinterpret_cast<const double *>(ib0() + ldat) : stored.data();
      U3_MSTRM_PLX2X(b.din(2), sv, &nsubst, &subpos, kConven.data(), x.data());
      return x;
    };
    auto back = [&](const Block &b, const Reals &x) {
      u3host::set_stream_data(feed2, stored);
      Reals sv = stored;
      std::int64_t lid = 0, ldat = 0;
      SHS_LOCATS(&feed2, &lid, &ldat);
      double *v = r.stress ? reinterpret_cast<double *>(ib0() + ldat) : sv.data();
      U3_MSTRM_X2PLX(b.din(2), v, &nsubst, &subpos, kConven.data(), x.data(), &flopt);
      return r.stress ? u3host::stream_data(feed2) : sv;
    };

    const Block whole = build(form, Road::whole, r.kode);
    const Reals x_whole = into_x(whole);
    const Reals x_back = moved(whole, x_whole);
    const Reals sv_whole = back(whole, x_back);
    const auto printed_whole = u3host::printed();
    u3host::clear_logs();

    const Block other = build(form, road.road, r.kode);
    EXPECT_EQ(bits(into_x(other)), bits(as_road(whole, x_whole, road.road)));
    EXPECT_EQ(bits(back(other, as_road(whole, x_back, road.road, true))), bits(sv_whole));
    EXPECT_EQ(u3host::printed(), printed_whole);  // the flash's own, if any
  });
}

// One stream into x where x and the vector share one array, x from
// several words before the vector to within its state: what the transfer
// writes is what its steps give taken literally, every state word read
// first, then each flow read just before its variable is written, in
// ascending order, then the state's variables written.
TEST_F(WholeList, OneStreamIntoXThatOverlapsItsVector) {
  for (const std::int64_t form : {0, 1}) {
    SetUp();
    const Block b = build(form, Road::whole, 0);
    const Reals stored = u3host::stream_data(streams[1]);
    const std::int64_t nsubst = 1, subpos = 1, pad = 40;
    const std::int64_t shifts[] = {-30, -3, -1, 0, 1, 2, kNcomp - 1, kNcomp + 4};
    for (const std::int64_t shift : shifts) {
      SCOPED_TRACE((form == 0 ? "component-flow form, x at vector word " :
                                "fraction form, x at vector word ") + std::to_string(shift + 1));
      Reals a(stored.size() + 2 * pad, kUntouched);
      std::copy(stored.begin(), stored.end(), a.begin() + pad);
      Reals want = a;
      const std::size_t v0 = pad, x0 = static_cast<std::size_t>(pad + shift);
      // The steps, one word at a time.
      const double *sv = want.data() + v0, *st = sv + kNcomp;
      double *xw = want.data() + x0;
      const double ft = st[DMS_SV_FT], t = st[DMS_SV_T], p = st[DMS_SV_P];
      const double h = st[DMS_SV_HMASS] * st[DMS_SV_MW];
      const double v = st[DMS_SV_RHO] != 0.0 ? st[DMS_SV_MW] / st[DMS_SV_RHO] : 0.0;
      std::int64_t k = b.fraction() ? 5 : 0;
      for (std::int64_t c = 0; c < kNcomp; ++c)
        xw[k++] = b.fraction() && ft != 0.0 ? sv[c] / ft : sv[c];
      if (b.fraction()) {
        xw[0] = ft, xw[1] = t, xw[2] = p, xw[3] = h, xw[4] = v;
      } else {
        xw[k] = ft, xw[k + 1] = h, xw[k + 2] = p;
      }
      Block one = b;
      one.descmin[0] = 1;  // the stream's variables from x(1)
      U3_MSTRM_PLX2X(one.din(1), a.data() + v0, &nsubst, &subpos, kConven.data(), a.data() + x0);
      EXPECT_EQ(bits(a), bits(want));
    }
  }
}

// The second inlet handed to the engine's own transfer, which allocates
// (under stress the plex moves): the inlet after it reads its subset's map
// where the map is now, not where the first one found it.
int handed_calls = 0;
void allocating_x2plx_2(void *, void *, void *, void *, void *, void *, void *, void *, void *,
                        void *) {
  ++handed_calls;
  const std::int64_t n = 8;
  std::int64_t ibead = 0, loc = 0;
  DMS_ALLOCI(&n, &ibead, &loc);
  DMS_FREEBD(&ibead);
}

TEST_F(WholeList, StreamHandedToTheEngineBetweenOthers) {
  for (const std::int64_t form : {0, 1}) {
    for (const Road road : {Road::whole, Road::gap}) {
      SCOPED_TRACE(std::string(form == 0 ? "component-flow form" : "fraction form") +
                   (road == Road::whole ? ", the whole list" : ", a subset with a gap"));
      SetUp();
      const u3test::StressScope stress(true);
      u3host::register_function("XKUSER3", "U3_MSTRM_X2PLX_2",
                                reinterpret_cast<void *>(&allocating_x2plx_2));
      Block b = build(form, road, 0);
      const Arrays in = sptx(b, false);
      const Reals x = moved(b, in.x);
      const Back plain = sxtp(b, x, false);
      // FEED2 belongs to a block: its vector is the engine's to write.
      const Words blk = id2("B1");
      b.descmin[kDesc + 8] = blk[0];
      b.descmin[kDesc + 9] = blk[1];
      handed_calls = 0;
      const Back handed = sxtp(b, x, false);
      EXPECT_EQ(handed_calls, 1);
      const std::int64_t lsvec = u3host::lsvec();
      auto vector = [&](const Reals &v, int k) {
        return bits(Reals(v.begin() + k * lsvec, v.begin() + (k + 1) * lsvec));
      };
      EXPECT_EQ(vector(handed.svmin, 0), vector(plain.svmin, 0));
      EXPECT_EQ(vector(handed.svmin, 1), bits(vectors(1, 1)));
      EXPECT_EQ(vector(handed.svmin, 2), vector(plain.svmin, 2));
      EXPECT_EQ(bits(handed.svmout), bits(plain.svmout));
    }
  }
}

// More components than the library compares in one block of words: the map's
// entries beyond it are tested too.
TEST_F(WholeList, LongComponentList) {
  constexpr std::int64_t n = 1030;
  std::vector<u3host::ComponentSpec> comps;
  for (std::int64_t c = 1; c <= n; ++c) comps.push_back({"C" + std::to_string(c), "water"});
  u3host::set_problem_components(comps);
  Words list(n);
  for (std::int64_t c = 1; c <= n; ++c) list[at(c)] = c;
  struct Case {
    const char *what;
    std::vector<std::pair<std::int64_t, std::int64_t>> entries;  // (component, position) written
    bool whole;
  };
  const std::vector<Case> cases = {
      {"in order", {}, true},
      {"two entries swapped early", {{3, 4}, {4, 3}}, false},
      {"two entries swapped beyond 1024", {{1028, 1029}, {1029, 1028}}, false},
      {"the last component outside", {{n, -1}}, false},
      {"the first component outside", {{1, -1}}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    u3::msidx::reset();
    ASSERT_EQ(u3::msidx::register_subset(n, list.data()).ierr, 0);
    const std::int64_t m = u3::msidx::map_index(1);
    for (const auto &[comp, pos] : c.entries) u3::IB(m + comp - 1) = pos;
    Words desc(kDesc, 0);
    desc[6] = n;  // NZC
    desc[7] = 1;  // IMSIDX
    EXPECT_EQ(u3::is_whole_list(u3::msidx::descriptor_map(desc.data()), n, n), c.whole);
    // A descriptor of fewer components is never the whole list.
    EXPECT_FALSE(u3::is_whole_list(u3::msidx::descriptor_map(desc.data()), n - 1, n));
  }
}

}  // namespace
