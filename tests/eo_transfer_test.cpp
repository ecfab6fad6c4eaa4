// EO stream-vector transfer by substream: one substream of a stream in the
// engine's storage into a material stream's variables and back, in the flow
// and the fraction basis, through both entries of each direction (the plain
// one and the one given the substream's index); heat and work stream
// values; a stream copied onto another in x; the warning for flow in a
// component that the vector does not carry.
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "eo/substream_site.hpp"
#include "fixture.hpp"
#include "u3host_problem.hpp"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;
using u3test::pad;
using Words = std::vector<std::int64_t>;
using Reals = std::vector<double>;

constexpr double kU = -777.0;   // a value no transfer writes
constexpr double kM = 1.0e35;   // the stand-in's missing value
constexpr std::int64_t kBlockKdiag = 5;
constexpr std::int64_t kFar = 1000;  // a start word that the substream index must not pick

// A substream of three components as stored before a transfer back:
// flows, total flow, T, P, mass enthalpy, three further properties,
// density, molecular weight.
const Reals kStored = {0.3, 0.4, 0.3, 1.0, 300.0, 1.0e5, -7.0, 5.5, 6.5, 7.5, 800.0, 30.0};

enum class Entry { plain, given_index };
const Entry kEntries[] = {Entry::plain, Entry::given_index};
const char *entry_name(Entry e) { return e == Entry::plain ? "plain" : "given substream index"; }

std::vector<std::string> lines80(const std::vector<std::string> &lines) {
  std::vector<std::string> out;
  for (const auto &l : lines) out.push_back(pad(l, 80));
  return out;
}

// The lines of the warning for component CID of stream S1 of block B1.
std::vector<std::string> uncarried_warning(const std::string &cid) {
  return lines80({"      IN STREAM S1 OF BLOCK B1, THE FLOW OF COMPONENT " + cid,
                  "      IS NOT ZERO EVEN THOUGH " + cid + " IS NOT A NON-ZERO COMPONENT.",
                  "      (Error code: U3_MSTRM_HAS_ZCFLOW-00001)"});
}

// The gate was asked once, for the library's facility at LEVEL and KDIAG.
void expect_one_gate_call(std::int64_t level, std::int64_t kdiag) {
  ASSERT_EQ(u3host::gate_calls().size(), 1u);
  const u3host::GateCall &g = u3host::gate_calls()[0];
  EXPECT_EQ(g.name, "U3ERRR  ");
  EXPECT_EQ(g.args[0], level);
  EXPECT_EQ(g.args[2], kdiag);
}

class EoTransfer : public u3test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    u3host::set_problem_components({{"WATER", "water"}, {"MEOH", "methanol"}, {"ETOH", "ethanol"}});
    s1_ = u3host::add_material_stream("S1", {{0.0, 0.0, 0.0}, 300.0, 1.0e5});
    block_ = u3host::add_block("B1", {"S1"}, {}, kBlockKdiag);
  }

  // S1's data: WORDS from word SUBPOS on, kU everywhere else.
  void store(const Reals &words, std::int64_t subpos = 1) {
    Reals d(static_cast<std::size_t>(u3host::lsvec()), kU);
    std::copy(words.begin(), words.end(), d.begin() + subpos - 1);
    u3host::set_stream_data(s1_, d);
  }
  // N words of S1's data from word SUBPOS on.
  Reals stored(std::size_t n, std::int64_t subpos = 1) const {
    const Reals d = u3host::stream_data(s1_);
    return Reals(d.begin() + subpos - 1, d.begin() + subpos - 1 + static_cast<std::ptrdiff_t>(n));
  }

  void p2x(Entry e, std::int64_t basis, const Words &imap, Reals &x, std::int64_t &nfrac,
           std::int64_t subpos = 1) {
    const std::int64_t nsubst = 2, ncomp = static_cast<std::int64_t>(imap.size());
    const Words subtype = {1, 1};
    if (e == Entry::plain) {
      U3_MSTRM_P2X(&block_, &s1_, &nsubst, &subpos, subtype.data(), &basis, &ncomp, &nfrac,
                   imap.data(), x.data());
    } else {
      const Words starts = {kFar, subpos};
      const std::int64_t isub = 2;
      U3_MSTRM_P2X_GIVENSUBSIDX(&block_, &s1_, &nsubst, starts.data(), subtype.data(), &basis,
                                &ncomp, &nfrac, imap.data(), x.data(), &isub);
    }
  }

  // The given-index entry has the other type code as its first element, so
  // that reading the wrong one shows.
  void x2p(Entry e, std::int64_t basis, std::int64_t type, const Words &imap, const Reals &x,
           std::int64_t ktpzero = 1, std::int64_t subpos = 1) {
    const std::int64_t nsubst = 2, ncomp = static_cast<std::int64_t>(imap.size()), nfrac = -7;
    if (e == Entry::plain) {
      U3_MSTRM_X2P(&block_, &s1_, &nsubst, &subpos, &type, &basis, &ncomp, &nfrac, imap.data(),
                   x.data());
    } else {
      const Words starts = {kFar, subpos}, types = {type == 3 ? 1 : 3, type};
      const std::int64_t isub = 2;
      U3_MSTRM_X2P_GIVENSUBSIDX(&block_, &s1_, &nsubst, starts.data(), types.data(), &basis,
                                &ncomp, &nfrac, imap.data(), x.data(), &isub, &ktpzero);
    }
  }

  std::int64_t s1_ = 0, block_ = 0;
};

// ---- plex to vector -------------------------------------------------------------

struct P2xCase {
  const char *what;
  std::int64_t basis;
  Words imap;
  Reals flows;
  double ft, hm, rho, mw;
  Reals want;              // x from position 1; kU beyond
  std::int64_t want_nfrac; // -7: left as it was
  std::string warned;      // the component warned of, or none
};

TEST_F(EoTransfer, SubstreamIntoVector) {
  const double t = 300.0, p = 2.0e5;
  const std::vector<P2xCase> cases = {
      {"flow basis, every component carried", 1, {1, 2, 3}, {0.5, 1.0, 0.5}, 2.0, -1.0e6, 500.0,
       25.0, {0.5, 1.0, 0.5, 2.0, -2.5e7, 2.0e5}, -7, ""},
      {"flow basis, a component not carried, without flow", 1, {2, 0, 1}, {0.5, 0.0, 1.5}, 2.0,
       -1.0e6, 500.0, 25.0, {1.5, 0.5, 2.0, -2.5e7, 2.0e5}, -7, ""},
      {"flow basis, an uncarried flow at the zero threshold", 1, {2, 0, 1}, {0.5, 1.0e-12, 1.5},
       2.0, -1.0e6, 500.0, 25.0, {1.5, 0.5, 2.0, -2.5e7, 2.0e5}, -7, ""},
      {"flow basis, an uncarried flow above the threshold: warned, dropped", 1, {2, 0, 1},
       {0.5, 2.0e-12, 1.5}, 2.0, -1.0e6, 500.0, 25.0, {1.5, 0.5, 2.0, -2.5e7, 2.0e5}, -7, "MEOH"},
      {"flow basis, mass enthalpy missing", 1, {1, 2, 3}, {0.5, 1.0, 0.5}, 2.0, kM, 500.0, 25.0,
       {0.5, 1.0, 0.5, 2.0, kM, 2.0e5}, -7, ""},
      {"flow basis, mass enthalpy above the missing value", 1, {1, 2, 3}, {0.5, 1.0, 0.5}, 2.0,
       2.0e35, 500.0, 25.0, {0.5, 1.0, 0.5, 2.0, kM, 2.0e5}, -7, ""},
      {"flow basis, molecular weight missing", 1, {1, 2, 3}, {0.5, 1.0, 0.5}, 2.0, -1.0e6, 500.0,
       kM, {0.5, 1.0, 0.5, 2.0, kM, 2.0e5}, -7, ""},
      {"fraction basis", 2, {1, 2, 3}, {0.5, 1.0, 0.5}, 2.0, -1.0e6, 500.0, 25.0,
       {2.0, t, p, -2.5e7, 0.05, 0.25, 0.5, 0.25}, 3, ""},
      {"fraction basis, map out of order", 2, {3, 1, 2}, {0.5, 1.0, 0.5}, 2.0, -1.0e6, 500.0,
       25.0, {2.0, t, p, -2.5e7, 0.05, 0.5, 0.25, 0.25}, 3, ""},
      {"fraction basis, zero flow: equal fractions", 2, {1, 2, 3}, {0.0, 0.0, 0.0}, 0.0, -1.0e6,
       500.0, 25.0, {0.0, t, p, -2.5e7, 0.05, 1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0}, 3, ""},
      {"fraction basis, total flow at 1e-12: equal fractions", 2, {1, 2, 3}, {1.0e-12, 0.0, 0.0},
       1.0e-12, -1.0e6, 500.0, 25.0, {1.0e-12, t, p, -2.5e7, 0.05, 1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0},
       3, ""},
      {"fraction basis, zero flow, one component carried: exactly 1", 2, {0, 1, 0},
       {0.0, 0.0, 0.0}, 0.0, -1.0e6, 500.0, 25.0, {0.0, t, p, -2.5e7, 0.05, 1.0}, 1, ""},
      {"fraction basis, flow in an uncarried component: renormalised", 2, {1, 2, 0},
       {0.5, 1.0, 0.5}, 2.0, -1.0e6, 500.0, 25.0, {2.0, t, p, -2.5e7, 0.05, 1.0 / 3.0, 2.0 / 3.0},
       2, "ETOH"},
      {"fraction basis, flow only in the uncarried component: equal fractions, not 0 / 0", 2,
       {1, 2, 0}, {0.0, 0.0, 1.0}, 1.0, -1.0e6, 500.0, 25.0, {1.0, t, p, -2.5e7, 0.05, 0.5, 0.5},
       2, "ETOH"},
      // The fractions 0.1 / FT, 0.2 / FT, 0.3 / FT of FT = 0.1 + 0.2 + 0.3 sum to
      // one ulp below 1: divided by their sum, not taken as they stand.
      {"fraction basis, fractions one ulp from a sum of 1: divided", 2, {1, 2, 3},
       {0.1, 0.2, 0.3}, 0.6000000000000001, -1.0e6, 500.0, 25.0,
       {0.6000000000000001, t, p, -2.5e7, 0.05, 0.16666666666666669, 0.33333333333333337,
        0.49999999999999994},
       3, ""},
      {"fraction basis, nothing carried", 2, {0, 0, 0}, {0.0, 0.0, 0.0}, 0.0, -1.0e6, 500.0, 25.0,
       {0.0, t, p, -2.5e7, 0.05}, 0, ""},
      {"fraction basis, density 0: molar volume 0", 2, {1, 2, 3}, {0.5, 1.0, 0.5}, 2.0, -1.0e6,
       0.0, 25.0, {2.0, t, p, -2.5e7, 0.0, 0.25, 0.5, 0.25}, 3, ""},
      {"fraction basis, negative density: the density itself", 2, {1, 2, 3}, {0.5, 1.0, 0.5}, 2.0,
       -1.0e6, -3.0, 25.0, {2.0, t, p, -2.5e7, -3.0, 0.25, 0.5, 0.25}, 3, ""},
      {"fraction basis, mass enthalpy missing", 2, {1, 2, 3}, {0.5, 1.0, 0.5}, 2.0, kM, 500.0,
       25.0, {2.0, t, p, kM, 0.05, 0.25, 0.5, 0.25}, 3, ""},
      {"fraction basis, molecular weight missing", 2, {1, 2, 3}, {0.5, 1.0, 0.5}, 2.0, -1.0e6,
       500.0, kM, {2.0, t, p, kM, 2.0e32, 0.25, 0.5, 0.25}, 3, ""},
  };
  for (const Entry e : kEntries) {
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(entry_name(e)) + ": " + c.what);
      u3host::clear_logs();
      Reals sub = c.flows;
      sub.insert(sub.end(), {c.ft, t, p, c.hm, 5.5, 6.5, 7.5, c.rho, c.mw});
      store(sub);
      Reals x(10, kU), want(10, kU);
      std::copy(c.want.begin(), c.want.end(), want.begin());
      std::int64_t nfrac = -7;
      p2x(e, c.basis, c.imap, x, nfrac);
      EXPECT_EQ(x, want);
      EXPECT_EQ(nfrac, c.want_nfrac);
      EXPECT_EQ(stored(sub.size()), sub);
      if (c.warned.empty()) {
        EXPECT_TRUE(u3host::gate_calls().empty());
      } else {
        expect_one_gate_call(3, kBlockKdiag);
        ASSERT_EQ(u3host::printed().size(), 1u);
        EXPECT_EQ(u3host::printed()[0], uncarried_warning(c.warned));
      }
    }
  }
}

// The words of a substream that does not start at word 1 of the stream's
// data, and of a substream of fewer components than the problem has.
TEST_F(EoTransfer, SubstreamAtALaterStartWord) {
  const Reals sub = {0.25, 0.75, 1.0, 300.0, 2.0e5, -1.0e6, 5.5, 6.5, 7.5, 500.0, 25.0};
  for (const Entry e : kEntries) {
    SCOPED_TRACE(entry_name(e));
    store(sub, 3);
    Reals x(8, kU);
    std::int64_t nfrac = -7;
    p2x(e, 2, {1, 2}, x, nfrac, 3);
    EXPECT_EQ(x, (Reals{1.0, 300.0, 2.0e5, -2.5e7, 0.05, 0.25, 0.75, kU}));
    EXPECT_EQ(nfrac, 2);

    // Back in the flow basis, a weight of 1: the flows and their sum.
    x2p(e, 1, 3, {1, 2}, {0.5, 1.5, 99.0, -3.0e7, 4.0e5}, 1, 3);
    const Reals d = u3host::stream_data(s1_);
    EXPECT_EQ(d, (Reals{kU, kU, 0.5, 1.5, 2.0, 300.0, 4.0e5, -3.0e7, 5.5, 6.5, 7.5, 500.0, 1.0,
                        kU, kU}));
  }
}

// ---- the component map ---------------------------------------------------------------

// The places of a map as the transfers check them before moving anything:
// maps of every realistic size, in order or not, and maps of many more
// components, with a place given twice at each boundary of a power of two
// (where a check that works by windows of places would begin a new one).
TEST(EoComponentMap, PlacesChecked) {
  using u3::eo::Places;
  // Places N..1 over N components, then element K (from 1) given place P.
  auto reversed = [](std::int64_t n, std::size_t k = 0, std::int64_t p = 0) {
    Words m(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < m.size(); ++i) m[i] = n - static_cast<std::int64_t>(i);
    if (k > 0) m[k - 1] = p;
    return m;
  };
  auto in_order = [](std::int64_t n) {
    Words m(static_cast<std::size_t>(n));
    std::iota(m.begin(), m.end(), std::int64_t{1});
    return m;
  };
  // M with element K (from 1) given place P.
  auto with = [](Words m, std::size_t k, std::int64_t p) {
    m[k - 1] = p;
    return m;
  };
  struct Case {
    std::string what;
    Words imap;
    Places want;
    std::int64_t carried;
  };
  std::vector<Case> cases = {
      {"no components", {}, Places::dense, 0},
      {"nothing carried", {0, -3, 0}, Places::dense, 0},
      {"in order", {1, 0, 2, -1, 3}, Places::dense, 3},
      {"out of order", {3, 0, 1, 2}, Places::dense, 3},
      {"a place twice", {1, 1, 2}, Places::repeated, 3},
      {"in order, then a place twice", {1, 2, 3, 3, 4}, Places::repeated, 5},
      {"a place twice, an uncarried component between", {2, 0, 2, 1}, Places::repeated, 3},
      {"a place beyond the carried", {1, 2, 4}, Places::beyond, 3},
      {"in order, then a place beyond", {1, 2, 3, 5}, Places::beyond, 4},
      {"a place beyond the carried, another twice", {3, 3, 0}, Places::beyond, 2},
      {"a place far beyond the components", {1, std::int64_t{1} << 40}, Places::beyond, 2},
      {"70000 components in order", in_order(70000), Places::dense, 70000},
      {"70000 components reversed", reversed(70000), Places::dense, 70000},
      {"100 components in order, one uncarried", with(in_order(100), 40, 0), Places::beyond, 99},
      {"70000 components in order, the last place twice", with(in_order(70000), 70000, 69999),
       Places::repeated, 70000},
      {"40000 components, one uncarried and a place beyond", reversed(40000, 2, 0),
       Places::beyond, 39999},
      {"40000 components reversed, then one uncarried at the lowest integer",
       [&] {
         Words m = reversed(40000);
         m.push_back(INT64_MIN);
         return m;
       }(),
       Places::dense, 40000},
  };
  // Place 1 (the last element) given place P instead: P twice.
  for (std::int64_t p = 2; p <= 65536; p *= 2)
    for (std::int64_t at : {p, p + 1})
      cases.push_back({"70000 components reversed, place " + std::to_string(at) + " twice",
                       reversed(70000, 70000, at), Places::repeated, 70000});
  cases.push_back({"70000 components reversed, place 70000 twice", reversed(70000, 70000, 70000),
                   Places::repeated, 70000});
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    std::int64_t carried = -1;
    EXPECT_EQ(u3::eo::check_places(c.imap.data(), static_cast<std::int64_t>(c.imap.size()),
                                   carried),
              c.want);
    EXPECT_EQ(carried, c.carried);
  }
}

// ---- vector to plex ---------------------------------------------------------------

struct X2pCase {
  const char *what;
  std::int64_t basis, type;
  Words imap;
  Reals x;
  Reals want;  // the substream's 12 words after
};

TEST_F(EoTransfer, VectorIntoSubstream) {
  const std::vector<X2pCase> cases = {
      // The vector's total flow is not read: the flows' sum is stored.
      {"flow basis", 1, 1, {1, 2, 3}, {0.5, 1.0, 0.5, 99.0, -4.0e7, 3.0e5},
       {0.5, 1.0, 0.5, 2.0, 300.0, 3.0e5, -1248397.5646884507, 5.5, 6.5, 7.5, 800.0, 32.041075}},
      {"flow basis, a component not carried: flow 0", 1, 1, {1, 0, 2},
       {0.5, 0.5, 99.0, -4.0e7, 3.0e5},
       {0.5, 0.0, 0.5, 1.0, 300.0, 3.0e5, -1248355.6815007732, 5.5, 6.5, 7.5, 800.0, 32.04215}},
      {"flow basis, type 3: weight 1, the molar enthalpy as it stands", 1, 3, {1, 2, 3},
       {0.5, 1.0, 0.5, 99.0, -4.0e7, 3.0e5},
       {0.5, 1.0, 0.5, 2.0, 300.0, 3.0e5, -4.0e7, 5.5, 6.5, 7.5, 800.0, 1.0}},
      {"flow basis, negative total: weight 1", 1, 1, {1, 2, 3},
       {-0.5, 0.25, 0.125, 99.0, -4.0e7, 3.0e5},
       {-0.5, 0.25, 0.125, -0.125, 300.0, 3.0e5, -4.0e7, 5.5, 6.5, 7.5, 800.0, 1.0}},
      {"fraction basis", 2, 1, {1, 2, 3}, {2.0, 310.0, 3.0e5, -4.0e7, 0.5, 0.25, 0.5, 0.25},
       {0.5, 1.0, 0.5, 2.0, 310.0, 3.0e5, -1248397.5646884507, 5.5, 6.5, 7.5, 64.08215,
        32.041075}},
      {"fraction basis, a component not carried: flow 0", 2, 1, {1, 0, 2},
       {2.0, 310.0, 3.0e5, -4.0e7, 0.5, 0.25, 0.75},
       {0.5, 0.0, 1.5, 2.0, 310.0, 3.0e5, -1024181.5669081815, 5.5, 6.5, 7.5, 78.11115,
        39.055575}},
      {"fraction basis, type 3: weight 1, total E times the fraction sum", 2, 3, {1, 2, 3},
       {2.0, 310.0, 3.0e5, -4.0e7, 0.5, 0.25, 0.5, 0.5},
       {0.5, 1.0, 1.0, 2.5, 310.0, 3.0e5, -4.0e7, 5.5, 6.5, 7.5, 2.0, 1.0}},
      // Fractions that sum to 0 or less give no mean: the weight is 1, as
      // for type 3, not W / S.
      {"fraction basis, fractions summing to 0: weight 1", 2, 1, {1, 2, 3},
       {2.0, 310.0, 3.0e5, -4.0e7, 0.5, 0.25, -0.25, 0.0},
       {0.5, -0.5, 0.0, 0.0, 310.0, 3.0e5, -4.0e7, 5.5, 6.5, 7.5, 2.0, 1.0}},
      {"fraction basis, fractions summing below 0: weight 1", 2, 1, {1, 2, 3},
       {2.0, 310.0, 3.0e5, -4.0e7, 0.5, 0.25, -0.5, 0.0},
       {0.5, -1.0, 0.0, -0.5, 310.0, 3.0e5, -4.0e7, 5.5, 6.5, 7.5, 2.0, 1.0}},
      {"fraction basis, molar volume 0: the weight as density", 2, 3, {1, 2, 3},
       {2.0, 310.0, 3.0e5, -4.0e7, 0.0, 0.25, 0.5, 0.25},
       {0.5, 1.0, 0.5, 2.0, 310.0, 3.0e5, -4.0e7, 5.5, 6.5, 7.5, 1.0, 1.0}},
      {"fraction basis, negative molar volume: the weight as density", 2, 1, {1, 2, 3},
       {2.0, 310.0, 3.0e5, -4.0e7, -1.0, 0.25, 0.5, 0.25},
       {0.5, 1.0, 0.5, 2.0, 310.0, 3.0e5, -1248397.5646884507, 5.5, 6.5, 7.5, 32.041075,
        32.041075}},
  };
  for (const Entry e : kEntries) {
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(entry_name(e)) + ": " + c.what);
      store(kStored);
      CaptureStdout();
      x2p(e, c.basis, c.type, c.imap, c.x);
      EXPECT_EQ(GetCapturedStdout(), "");
      EXPECT_EQ(stored(12), c.want);
      EXPECT_TRUE(u3host::gate_calls().empty());
    }
  }
}

// The fraction basis near zero flow, with a flow tolerance of 1e-4.
struct ToleranceCase {
  const char *what;
  Reals stored_flows;
  double stored_ft;
  Reals x;
  Reals want;
};

TEST_F(EoTransfer, FractionBasisWithinTheFlowTolerance) {
  u3host::set_flow_tolerance(1.0e-4);
  const Reals st = {0.3, 0.4, 0.3};
  const double h = -1248397.5646884507, rho = 64.08215, mw = 32.041075;
  const std::vector<ToleranceCase> cases = {
      {"F at minus half the tolerance: no flow, T and P kept", st, 1.0,
       {-5.0e-5, 310.0, 3.0e5, -4.0e7, 0.5, 0.25, 0.5, 0.25},
       {0.0, 0.0, 0.0, 0.0, 310.0, 3.0e5, kM, kM, kM, kM, kM, kM}},
      {"F at plus half the tolerance, a stored total: a flow of that size", st, 1.0,
       {5.0e-5, 310.0, 3.0e5, -4.0e7, 0.5, 0.25, 0.5, 0.25},
       {1.25e-05, 2.5e-05, 1.25e-05, 5.0e-5, 310.0, 3.0e5, h, 5.5, 6.5, 7.5, rho, mw}},
      {"F at plus half the tolerance, a stored total of exactly 0: no flow", st, 0.0,
       {5.0e-5, 310.0, 3.0e5, -4.0e7, 0.5, 0.25, 0.5, 0.25},
       {0.0, 0.0, 0.0, 0.0, 310.0, 3.0e5, kM, kM, kM, kM, kM, kM}},
      {"F exactly 0 after a stored total of 0: no flow", st, 0.0,
       {0.0, 310.0, 3.0e5, -4.0e7, 0.5, 0.25, 0.5, 0.25},
       {0.0, 0.0, 0.0, 0.0, 310.0, 3.0e5, kM, kM, kM, kM, kM, kM}},
      {"F exactly 0 after a stored total: not the empty stream, negligible mass flow", st, 1.0,
       {0.0, 310.0, 3.0e5, -4.0e7, 0.5, 0.25, 0.5, 0.25},
       {0.0, 0.0, 0.0, 0.0, 310.0, 3.0e5, h, kM, kM, kM, rho, mw}},
      {"F at minus twice the tolerance: passed on, negligible mass flow", st, 1.0,
       {-2.0e-4, 310.0, 3.0e5, -4.0e7, 0.5, 0.25, 0.5, 0.25},
       {-5.0e-05, -0.0001, -5.0e-05, -0.0002, 310.0, 3.0e5, h, kM, kM, kM, rho, mw}},
      {"a positive F of negligible mass flow: the three properties missing", st, 1.0,
       {2.0e-6, 310.0, 3.0e5, -4.0e7, 0.5, 0.25, 0.5, 0.25},
       {5.0e-07, 1.0e-06, 5.0e-07, 2.0e-06, 310.0, 3.0e5, h, kM, kM, kM, rho, mw}},
      // The mass flow tested is X(1) times the mean weight: neither X(1) nor
      // the total flow stored (X(1) times the fraction sum) alone.
      {"F below the tolerance, its mass flow above: the three properties kept", st, 1.0,
       {1.0e-5, 310.0, 3.0e5, -4.0e7, 0.5, 0.25, 0.5, 0.25},
       {2.5e-06, 5.0e-06, 2.5e-06, 1.0e-05, 310.0, 3.0e5, h, 5.5, 6.5, 7.5, rho, mw}},
      {"a negligible mass flow of F, though not of the total stored: missing", st, 1.0,
       {2.0e-6, 310.0, 3.0e5, -4.0e7, 0.5, 1.0, 2.0, 1.0},
       {2.0e-06, 4.0e-06, 2.0e-06, 8.0e-06, 310.0, 3.0e5, h, kM, kM, kM, rho, mw}},
      {"a fraction at minus half the tolerance: flow 0", st, 1.0,
       {1.0, 310.0, 3.0e5, -4.0e7, 0.5, 0.5, -5.0e-5, 0.5},
       {0.5, 0.0, 0.5, 1.0, 310.0, 3.0e5, -1248355.6815007732, 5.5, 6.5, 7.5, 64.0843, 32.04215}},
      {"a fraction at minus twice the tolerance: kept, a negative flow", st, 1.0,
       {1.0, 310.0, 3.0e5, -4.0e7, 0.5, 0.5, -2.0e-4, 0.5},
       {0.5, -2.0e-4, 0.5, 0.9998, 310.0, 3.0e5, -1248355.6647447092, 5.5, 6.5, 7.5,
        64.08430086017204, 32.04215043008602}},
      {"a tiny fraction of a component stored without flow: stays 0", {0.3, 0.0, 0.7}, 1.0,
       {1.0, 310.0, 3.0e5, -4.0e7, 0.5, 0.5, 5.0e-5, 0.5},
       {0.5, 0.0, 0.5, 1.0000499999999999, 310.0, 3.0e5, -1248355.685688742, 5.5, 6.5, 7.5,
        64.08429978501076, 32.04214989250538}},
      {"a tiny fraction of a component stored with flow: kept", st, 1.0,
       {1.0, 310.0, 3.0e5, -4.0e7, 0.5, 0.5, 5.0e-5, 0.5},
       {0.5, 5.0e-05, 0.5, 1.0000499999999999, 310.0, 3.0e5, -1248355.685688742, 5.5, 6.5, 7.5,
        64.08429978501076, 32.04214989250538}},
  };
  for (const Entry e : kEntries) {
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(entry_name(e)) + ": " + c.what);
      Reals sub = c.stored_flows;
      sub.insert(sub.end(), {c.stored_ft, 300.0, 1.0e5, -7.0, 5.5, 6.5, 7.5, 800.0, 30.0});
      store(sub);
      x2p(e, 2, 1, {1, 2, 3}, c.x);
      EXPECT_EQ(stored(12), c.want);
    }
  }
}

// An empty fraction-basis stream: the plain entry keeps the vector's T and
// P; the given-index entry only when KTPZERO > 0.  The missing value is the
// engine's, whatever it is.
TEST_F(EoTransfer, EmptyStreamTemperatureAndPressure) {
  u3host::set_missing_value(-1.0);
  struct Case {
    Entry entry;
    std::int64_t ktpzero;
    double t, p;
  };
  const Case cases[] = {
      {Entry::plain, 0, 310.0, 3.0e5},
      {Entry::given_index, 0, -1.0, -1.0},
      {Entry::given_index, -2, -1.0, -1.0},
      {Entry::given_index, 1, 310.0, 3.0e5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(entry_name(c.entry)) + ", KTPZERO " + std::to_string(c.ktpzero));
    Reals sub = kStored;
    sub[3] = 0.0;
    store(sub);
    x2p(c.entry, 2, 1, {1, 2, 3}, {0.0, 310.0, 3.0e5, -4.0e7, 0.5, 0.25, 0.5, 0.25}, c.ktpzero);
    EXPECT_EQ(stored(12),
              (Reals{0.0, 0.0, 0.0, 0.0, c.t, c.p, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0}));
  }
}

// A basis other than 1 and 2: the severe message of the direction, and
// nothing moved either way.
TEST_F(EoTransfer, UnknownBasis) {
  const std::vector<std::string> to_vector = lines80(
      {"      DATA FOR STREAM S1 OF BLOCK B1 CANNOT BE COPIED FROM PLEX",
       "      TO VARIABLE VECTOR BECAUSE THE EQUATION-ORIENTED REPRESENTATION OF",
       "      THE STREAM HAS AN UNKNOWN COMPOSITION BASIS.", "      (Error code: U3_MSTRM_P2X-00001)"});
  const std::vector<std::string> to_plex = lines80(
      {"      DATA FOR STREAM S1 OF BLOCK B1 CANNOT BE COPIED FROM",
       "      VARIABLE VECTOR TO PLEX BECAUSE THE EQUATION-ORIENTED REPRESENTATION",
       "      OF THE STREAM HAS AN UNKNOWN COMPOSITION BASIS.", "      (Error code: U3_MSTRM_X2P-00001)"});
  for (const Entry e : kEntries) {
    for (const std::int64_t basis : {0, 3, -1}) {
      SCOPED_TRACE(std::string(entry_name(e)) + ", basis " + std::to_string(basis));
      store(kStored);
      u3host::clear_logs();
      Reals x(10, kU);
      std::int64_t nfrac = -7;
      p2x(e, basis, {1, 2, 3}, x, nfrac);
      EXPECT_EQ(x, Reals(10, kU));
      EXPECT_EQ(nfrac, -7);
      expect_one_gate_call(1, kBlockKdiag);
      ASSERT_EQ(u3host::printed().size(), 1u);
      EXPECT_EQ(u3host::printed()[0], to_vector);

      u3host::clear_logs();
      x2p(e, basis, 1, {1, 2, 3}, {2.0, 310.0, 3.0e5, -4.0e7, 0.5, 0.25, 0.5, 0.25});
      EXPECT_EQ(stored(12), kStored);
      expect_one_gate_call(1, kBlockKdiag);
      ASSERT_EQ(u3host::printed().size(), 1u);
      EXPECT_EQ(u3host::printed()[0], to_plex);
    }
  }
}

// ---- heat and work streams ---------------------------------------------------------

TEST_F(EoTransfer, HeatAndWorkStreamValuesWordForWord) {
  // A NaN with a payload and a negative zero show a copy word for word.
  const double payload = std::bit_cast<double>(std::int64_t{0x7ff8000000001234});
  const std::int64_t q = u3host::add_info_stream("Q1", u3host::StreamClass::heat, 1500.0);
  const std::int64_t w = u3host::add_info_stream("W1", u3host::StreamClass::work, 0.0);
  u3host::set_stream_data(w, {250.0, -0.0});
  const std::int64_t l = u3host::add_info_stream("L1", u3host::StreamClass::other, 9.0);
  auto bits = [](const Reals &v) {
    std::vector<std::int64_t> b;
    for (double d : v) b.push_back(std::bit_cast<std::int64_t>(d));
    return b;
  };
  struct Case {
    const char *what;
    std::int64_t stream;
    Reals into_x;       // x after P2X_INFO from {kU, kU}
    Reals after_x2p;    // the stream's data after X2P_INFO from {payload, 4.0}
  };
  const std::vector<Case> cases = {
      {"heat stream: one value", q, {1500.0, kU}, {payload}},
      {"work stream: two values", w, {250.0, -0.0}, {payload, 4.0}},
      {"other information stream: nothing", l, {kU, kU}, {9.0}},
      {"material stream: nothing", s1_, {kU, kU}, u3host::stream_data(s1_)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const Reals before = u3host::stream_data(c.stream);
    const std::int64_t idum = -99;
    Reals x = {kU, kU};
    U3_MSTRM_P2X_INFO(&idum, &c.stream, x.data());
    EXPECT_EQ(bits(x), bits(c.into_x));
    const Reals back = {payload, 4.0};
    U3_MSTRM_X2P_INFO(&idum, &c.stream, back.data());
    EXPECT_EQ(bits(u3host::stream_data(c.stream)), bits(c.after_x2p));
    u3host::set_stream_data(c.stream, before);
  }
}

// ---- a stream copied onto another in x ------------------------------------------------

// A material stream descriptor: KF, NCF, NZC and STRMFORM; the other words 0.
Words desc(std::int64_t kf, std::int64_t ncf, std::int64_t nzc, std::int64_t form) {
  Words d(16, 0);
  d[0] = kf;
  d[1] = ncf;
  d[6] = nzc;
  d[10] = form;
  return d;
}

struct CopyCase {
  const char *what;
  Words from, to;
  Words fixed;     // target positions fixed in VATTR
  Reals want;      // x(1..16) after; x starts as 1..8 and kU after
  std::string out; // the line on standard output
};

TEST_F(EoTransfer, StreamCopiedOntoAnother) {
  const std::vector<CopyCase> cases = {
      {"component-flow form", desc(1, 3, 2, 0), desc(9, 3, 2, 0), {},
       {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, kU, kU, kU}, ""},
      {"fraction form, fixed targets keep their values", desc(1, 3, 2, 1), desc(9, 3, 2, 2),
       {10, 15}, {1, 2, 3, 4, 5, 6, 7, 8, 1, kU, 3, 4, 5, 6, kU, kU}, ""},
      {"a source shorter than its target: the source's variables", desc(1, 3, 2, 0),
       desc(9, 3, 2, 3), {}, {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, kU, kU, kU}, ""},
      {"different numbers of component flows: nothing", desc(1, 3, 2, 0), desc(9, 2, 2, 0), {},
       {1, 2, 3, 4, 5, 6, 7, 8, kU, kU, kU, kU, kU, kU, kU, kU},
       "!! u3_mstrm_copy: Cannot perform copy. Streams have different numbers of component "
       "flows.\n"},
      {"a target shorter than its source: nothing", desc(1, 3, 2, 1), desc(9, 3, 2, 0), {},
       {1, 2, 3, 4, 5, 6, 7, 8, kU, kU, kU, kU, kU, kU, kU, kU},
       "!! u3_mstrm_copy: Cannot perform copy. The target stream has fewer variables than the "
       "source.\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Reals x(16, kU);
    for (int i = 0; i < 8; ++i) x[static_cast<std::size_t>(i)] = i + 1;
    Words vattr(16, 0);
    for (std::int64_t k : c.fixed) U3FXV(&vattr[static_cast<std::size_t>(k - 1)]);
    CaptureStdout();
    U3_MSTRM_COPY(c.from.data(), c.to.data(), x.data(), vattr.data());
    EXPECT_EQ(GetCapturedStdout(), c.out);
    EXPECT_EQ(x, c.want);
  }
}

// ---- flow in a component that the vector does not carry ---------------------------------

TEST_F(EoTransfer, FlowInAnUncarriedComponent) {
  struct Case {
    const char *what;
    std::int64_t icomp;
    double cflow;
    std::string blkid, sid;  // as passed, blank-padded
    std::int64_t kdiag;
    bool asked, printed;
  };
  const std::vector<Case> cases = {
      {"a flow at 1e-12: nothing", 2, 1.0e-12, "B1      ", "S1      ", 4, false, false},
      {"a negative flow: nothing", 2, -1.0, "B1      ", "S1      ", 4, false, false},
      {"a flow above 1e-12: the warning", 2, 2.0e-12, "B1      ", "S1      ", 4, true, true},
      {"IDs in longer fields: trimmed", 2, 1.0, "B1              ", "S1          ", 6, true,
       true},
      {"a diagnostic level below the warning's: asked, not shown", 2, 1.0, "B1", "S1", 2, true,
       false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    u3host::clear_logs();
    U3_MSTRM_HAS_ZCFLOW(&c.icomp, &c.cflow, c.blkid.data(), c.sid.data(), &c.kdiag,
                        static_cast<u3_len>(c.blkid.size()), static_cast<u3_len>(c.sid.size()));
    if (!c.asked) {
      EXPECT_TRUE(u3host::gate_calls().empty());
      continue;
    }
    expect_one_gate_call(3, c.kdiag);
    ASSERT_EQ(u3host::printed().size(), c.printed ? 1u : 0u);
    if (c.printed) {
      EXPECT_EQ(u3host::printed()[0], uncarried_warning("MEOH"));
    }
  }
}

// Under relocation stress every warning moves the plex: the walk goes on
// at the substream's new place, and the flows after a warning are still
// read and written right.
TEST_F(EoTransfer, WarningsInTheWalkUnderStress) {
  const u3test::StressScope stress(true);
  store({0.5, 1.0, 0.5, 2.0, 300.0, 2.0e5, -1.0e6, 5.5, 6.5, 7.5, 500.0, 25.0});
  Reals x(10, kU);
  std::int64_t nfrac = -7;
  p2x(Entry::plain, 1, {0, 1, 0}, x, nfrac);
  EXPECT_EQ(x, (Reals{1.0, 2.0, -2.5e7, 2.0e5, kU, kU, kU, kU, kU, kU}));
  ASSERT_EQ(u3host::printed().size(), 2u);
  EXPECT_EQ(u3host::printed()[0], uncarried_warning("WATER"));
  EXPECT_EQ(u3host::printed()[1], uncarried_warning("ETOH"));
}

}  // namespace
