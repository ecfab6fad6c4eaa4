// Stream descriptors: the build of a block's descriptors, the stream-class
// test, the EO form, the MSIDX bead and its slot lookups.
#include <cstdint>
#include <string>
#include <vector>

#include "fixture.hpp"

// The slot lookups are internal to the library (not exported), so the tests
// are built with their own copy; it works on the same plex and the same MSIDX bead
// number as the library's.
#include "bead.hpp"
#include "streams/msidx.hpp"

namespace {

using u3test::id2;
using Words = std::vector<std::int64_t>;

constexpr std::int64_t kSentinel = 0x5a5a5a5a;  // a word no build writes
// Words set aside per descriptor. The tests expect a material stream to fill words 1 to 11 and an
// information stream words 1 to 5, so the remainder of the 16 must still hold the sentinel after a
// build.
constexpr std::int64_t kDesc = 16;

// A block's stream set with its descriptor arrays, prefilled with sentinels
// so that untouched words show.
struct Block {
  // Passed by address exactly as the case gives them, zero or negative included, so the library
  // has to cope with such counts itself.
  std::int64_t nmin = 0, nqin = 0, nmout = 0, nqout = 0;
  // Two words per stream identifier, one after the other: stream K (1-based) has its words at
  // indexes 2K-2 and 2K-1.
  Words idmin, idqin, idmout, idqout;
  Words dmin, dqin, dmout, dqout;

  Block(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d)
      : nmin(a), nqin(b), nmout(c), nqout(d) {
    auto ids = [](const char *p, std::int64_t n) {
      Words w;
      for (std::int64_t k = 1; k <= n; ++k) {
        Words one = id2(std::string(p) + std::to_string(k));
        w.insert(w.end(), one.begin(), one.end());
      }
      // With a count of 0 or less the loop adds nothing, and this leaves one pair of zero words so
      // that data() still points at real storage.
      w.resize(2 * std::max<std::int64_t>(n, 1), 0);
      return w;
    };
    idmin = ids("FEED", a);
    idqin = ids("QIN", b);
    idmout = ids("PROD", c);
    idqout = ids("WOUT", d);
    // One descriptor's room is kept even for an empty or negative group. A test can then read word
    // 1 of a skipped group and find the sentinel.
    auto room = [](std::int64_t n) { return Words(kDesc * std::max<std::int64_t>(n, 1), kSentinel); };
    dmin = room(a);
    dqin = room(b);
    dmout = room(c);
    dqout = room(d);
  }

  // Returns copies, so a result taken before a call is a snapshot that can be compared with the
  // arrays afterwards.
  std::vector<Words> descriptors() const { return {dmin, dqin, dmout, dqout}; }
};

// The subtype the library accepts as conventional: one substream, of type 1. Its length gives NS
// and its data the type list.
const Words kConven{1};
const Words kBlkid = id2("B1");

// This entry has no error argument. A refused build shows only in what did not change: the
// descriptor arrays and the census.
void sdesc(Block &b, const Words &subtype = kConven) {
  std::int64_t ns = static_cast<std::int64_t>(subtype.size());
  U3SDESC(&b.nmin, &b.nqin, &b.nmout, &b.nqout, &ns, subtype.data(), b.idmin.data(),
          b.idqin.data(), b.idmout.data(), b.idqout.data(), b.dmin.data(), b.dqin.data(),
          b.dmout.data(), b.dqout.data());
}

// IERR starts at 99, a value the tests never expect, so a call that returns without setting it is
// not mistaken for success (0) or refusal (-1).
std::int64_t sdesc1(Block &b, const Words &list, const Words &subtype = kConven) {
  std::int64_t ns = static_cast<std::int64_t>(subtype.size());
  std::int64_t nz = static_cast<std::int64_t>(list.size()), ierr = 99;
  U3SDESC1(&b.nmin, &b.nqin, &b.nmout, &b.nqout, &ns, subtype.data(), &nz, list.data(),
           b.idmin.data(), b.idqin.data(), b.idmout.data(), b.idqout.data(), b.dmin.data(),
           b.dqin.data(), b.dmout.data(), b.dqout.data(), &ierr);
  return ierr;
}

// Same as sdesc1 but also hands over kBlkid, which must turn up in the descriptors in place of the
// two zero words the other entries leave.
std::int64_t sdesc2(Block &b, const Words &list, const Words &subtype = kConven) {
  std::int64_t ns = static_cast<std::int64_t>(subtype.size());
  std::int64_t nz = static_cast<std::int64_t>(list.size()), ierr = 99;
  U3SDESC2(&b.nmin, &b.nqin, &b.nmout, &b.nqout, &ns, subtype.data(), &nz, list.data(),
           b.idmin.data(), b.idqin.data(), b.idmout.data(), b.idqout.data(), kBlkid.data(),
           b.dmin.data(), b.dqin.data(), b.dmout.data(), b.dqout.data(), &ierr);
  return ierr;
}

// The subset entries: 1 U3SDESC1, 2 U3SDESC2.
std::int64_t build_with(int entry, Block &b, const Words &list, const Words &subtype = kConven) {
  return entry == 1 ? sdesc1(b, list, subtype) : sdesc2(b, list, subtype);
}

// Word W (1-based) of descriptor K (1-based) of a group.
std::int64_t word(const Words &d, std::int64_t k, std::int64_t w) { return d[(k - 1) * kDesc + w - 1]; }

// Slot S's position map read through the lookup, entries of components 1..NCOMP.
Words position_map(std::int64_t s) {
  // The lookup gives the index of component 1's entry, and the word just before it holds the
  // number of entries. A negative index means the slot does not resolve and yields an empty map,
  // which differs from a map full of -1.
  std::int64_t k = u3::msidx::map_index(s);
  if (k < 0) return {};
  Words m;
  std::int64_t ncomp = u3::IB(k - 1);
  for (std::int64_t c = 1; c <= ncomp; ++c) m.push_back(u3::IB(k + c - 1));
  return m;
}

// Reads the registered component indices in list order. The length sits in the word before the
// first entry, as with the position map, and an unresolved slot gives an empty list.
Words subset_list(std::int64_t s) {
  std::int64_t k = u3::msidx::list_index(s);
  if (k < 0) return {};
  Words l;
  for (std::int64_t j = 1; j <= u3::IB(k - 1); ++j) l.push_back(u3::IB(k + j - 1));
  return l;
}

class Descriptors : public u3test::EngineTest {
 protected:
  // A fresh engine and library state for the next case of a table.
  void fresh() { EngineTest::SetUp(); }
  // Names the components C1 to Cn. With n = 0 the problem has no component at all, which the
  // refusal tests rely on.
  void components(int n) {
    std::vector<std::string> ids;
    for (int c = 1; c <= n; ++c) ids.push_back("C" + std::to_string(c));
    u3host::set_components(ids);
  }
  void create() { U3_MSIDX_MB_CREATE(id2("MISSING").data()); }
  void form(std::int64_t f) { U3_SET_EOFORM(&f); }
};

// ---- positions and descriptor words -------------------------------------------

struct PositionCase {
  const char *what;
  std::int64_t nmin, nqin, nmout, nqout, ncomp, eoform;
  Words kf_min, kf_qin, kf_mout, kf_qout;
  std::int64_t strmform;
};

// Positions run on through the groups in the order material in, information in, material out,
// information out. A material stream takes NCOMP + 3 positions in form 0 and NCOMP + 5 in forms 1
// to 3; an information stream takes one. With 3 components and form 0, two inlets start at 1 and
// 7, the heat inlet at 13, the outlet at 14 and the work outlets at 20 and 21.
TEST_F(Descriptors, PositionsAndWordsOverAllComponents) {
  const std::vector<PositionCase> cases = {
      {"information streams only", 0, 2, 0, 0, 3, 0, {}, {1, 2}, {}, {}, 0},
      {"one outlet material stream only", 0, 0, 1, 0, 3, 0, {}, {}, {1}, {}, 0},
      {"one in, one out, form 0", 1, 0, 1, 0, 4, 0, {1}, {}, {8}, {}, 0},
      {"one in, one out, form 2", 1, 0, 1, 0, 4, 2, {1}, {}, {10}, {}, 2},
      {"form 7 reads as 1", 1, 0, 1, 0, 4, 7, {1}, {}, {10}, {}, 1},
      {"form -1 reads as 1", 1, 0, 1, 0, 4, -1, {1}, {}, {10}, {}, 1},
      {"form 3", 1, 0, 0, 0, 2, 3, {1}, {}, {}, {}, 3},
      {"every group, in order", 2, 1, 1, 2, 3, 0, {1, 7}, {13}, {14}, {20, 21}, 0},
      {"negative counts skip their group", -1, 1, 1, -3, 2, 0, {}, {1}, {2}, {}, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    components(static_cast<int>(c.ncomp));
    create();
    // The form has to be set before the build, because the build copies the value it reads into
    // word 11.
    form(c.eoform);
    Block b(c.nmin, c.nqin, c.nmout, c.nqout);
    sdesc(b);

    auto check_material = [&](const Words &d, const Words &ids, const Words &kfs) {
      for (std::size_t k = 1; k <= kfs.size(); ++k) {
        SCOPED_TRACE("material stream " + std::to_string(k));
        // Words 2 and 7 are both NCOMP here, since a full build takes every component: word 2 is
        // the problem's count, word 7 the subset's. Word 8 is the slot, and words 9 and 10 stay
        // zero without a block ID.
        Words want = {kfs[k - 1], c.ncomp, ids[2 * k - 2], ids[2 * k - 1], 0, 1, c.ncomp, 1, 0, 0,
                      c.strmform};
        Words got(d.begin() + (k - 1) * kDesc, d.begin() + (k - 1) * kDesc + 11);
        EXPECT_EQ(got, want);
        for (std::int64_t w = 12; w <= 16; ++w) EXPECT_EQ(word(d, k, w), kSentinel);
        // The count is taken from the finished descriptor, which ties words 7 and 11 to the step
        // between positions: 4 components give 7 in form 0 and 9 in form 2, hence the second
        // stream at 8 or 10.
        std::int64_t ny = 0;
        U3_MSTRM_NY(&d[(k - 1) * kDesc], &ny);
        EXPECT_EQ(ny, c.ncomp + (c.strmform == 0 ? 3 : 5));
      }
    };
    auto check_information = [&](const Words &d, const Words &ids, const Words &kfs) {
      for (std::size_t k = 1; k <= kfs.size(); ++k) {
        SCOPED_TRACE("information stream " + std::to_string(k));
        Words want = {kfs[k - 1], ids[2 * k - 2], ids[2 * k - 1], 0, 0};
        Words got(d.begin() + (k - 1) * kDesc, d.begin() + (k - 1) * kDesc + 5);
        EXPECT_EQ(got, want);
        for (std::int64_t w = 6; w <= 16; ++w) EXPECT_EQ(word(d, k, w), kSentinel);
      }
    };
    check_material(b.dmin, b.idmin, c.kf_min);
    check_information(b.dqin, b.idqin, c.kf_qin);
    check_material(b.dmout, b.idmout, c.kf_mout);
    check_information(b.dqout, b.idqout, c.kf_qout);
    // Groups skipped by a count of 0 or less are not written.
    if (c.kf_min.empty()) {
      EXPECT_EQ(b.dmin[0], kSentinel);
    }
    if (c.kf_qout.empty()) {
      EXPECT_EQ(b.dqout[0], kSentinel);
    }
  }
}

// A subset shrinks the streams but not NCF. The map has an entry for every component of the
// problem: its place in the list, or -1 when it is left out, so {1, 3} of 4 gives 1, -1, 2, -1.
TEST_F(Descriptors, SubsetGivesCountAndPositionMap) {
  components(4);
  create();
  Block b(1, 1, 1, 0);
  ASSERT_EQ(sdesc1(b, {1, 3}), 0);
  EXPECT_EQ(word(b.dmin, 1, 7), 2);
  EXPECT_EQ(word(b.dmout, 1, 7), 2);
  EXPECT_EQ(word(b.dmin, 1, 2), 4);  // NCF stays the problem's count
  // 2 components in form 0 take 5 positions; the heat stream 1.
  EXPECT_EQ(word(b.dqin, 1, 1), 6);
  EXPECT_EQ(word(b.dmout, 1, 1), 7);

  EXPECT_EQ(position_map(1), (Words{1, -1, 2, -1}));
  EXPECT_EQ(subset_list(1), (Words{1, 3}));
  EXPECT_EQ(u3::msidx::count(1), 2);
}

// A subset that is not strictly ascending would part the position map from
// the streams' variables: a repeated index leaves the map one entry short
// of the subset count, an unsorted list swaps components.  It is refused as
// an index out of range is.
TEST_F(Descriptors, RepeatedOrUnorderedIndexIsRefused) {
  components(3);
  create();
  for (const Words &subset : {Words{2, 2}, Words{3, 1}, Words{1, 3, 2}}) {
    SCOPED_TRACE(::testing::PrintToString(subset));
    Block b(1, 0, 0, 0);
    const auto untouched = b.descriptors();
    EXPECT_EQ(sdesc1(b, subset), -1);
    EXPECT_EQ(b.descriptors(), untouched);
    EXPECT_EQ(u3::msidx::count(1), -1);
  }
}

// Both builds land in slot 1, as word 8 of the second shows. The second build must clear the first
// registration, or the old three-component list would still be found there.
TEST_F(Descriptors, BuildReplacesTheEarlierSubset) {
  components(4);
  create();
  Block first(1, 0, 0, 0), second(1, 0, 0, 0);
  ASSERT_EQ(sdesc1(first, {1, 2, 3}), 0);
  ASSERT_EQ(sdesc1(second, {4}), 0);
  EXPECT_EQ(word(second.dmin, 1, 8), 1);
  EXPECT_EQ(position_map(1), (Words{-1, -1, -1, 1}));
  EXPECT_EQ(subset_list(1), (Words{4}));
}

// The block ID goes to words 9 and 10 of a material descriptor but words 4 and 5 of an information
// descriptor. Word 6 of the latter must stay untouched, which would show a write at the wrong
// offset.
TEST_F(Descriptors, BlockIdGoesIntoEveryDescriptor) {
  components(3);
  create();
  Block b(2, 1, 1, 1);
  ASSERT_EQ(sdesc2(b, {1, 2, 3}), 0);
  for (std::int64_t k = 1; k <= 2; ++k) {
    EXPECT_EQ(word(b.dmin, k, 9), kBlkid[0]);
    EXPECT_EQ(word(b.dmin, k, 10), kBlkid[1]);
  }
  EXPECT_EQ(word(b.dmout, 1, 9), kBlkid[0]);
  EXPECT_EQ(word(b.dmout, 1, 10), kBlkid[1]);
  for (const Words *d : {&b.dqin, &b.dqout}) {
    EXPECT_EQ(word(*d, 1, 4), kBlkid[0]);
    EXPECT_EQ(word(*d, 1, 5), kBlkid[1]);
    EXPECT_EQ(word(*d, 1, 6), kSentinel);
  }
  // Positions as without the block ID.
  EXPECT_EQ(word(b.dmin, 2, 1), 7);
  EXPECT_EQ(word(b.dqin, 1, 1), 13);
  EXPECT_EQ(word(b.dmout, 1, 1), 14);
  EXPECT_EQ(word(b.dqout, 1, 1), 20);
}

// ---- failed registrations --------------------------------------------------------

struct RefusedCase {
  const char *what;
  int ncomp;
  bool bead;
  Words list;
};

TEST_F(Descriptors, RefusedSubsetWritesNothing) {
  const std::vector<RefusedCase> cases = {
      {"empty subset", 4, true, {}},
      {"no MSIDX bead", 4, false, {1, 2}},
      {"index 0", 4, true, {0, 2}},
      {"index beyond NCOMP", 4, true, {1, 5}},
      {"negative index", 4, true, {-3}},
      {"no component in the problem", 0, true, {1}},
  };
  for (int entry : {1, 2}) {
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(c.what) + (entry == 1 ? " (U3SDESC1)" : " (U3SDESC2)"));
      fresh();
      components(c.ncomp);
      if (c.bead) {
        create();
        // A successful build first: a refused one leaves the bead reset.
        Block earlier(1, 0, 0, 0);
        if (c.ncomp > 0) {
          ASSERT_EQ(sdesc1(earlier, {1}), 0);
        }
      }
      // Taken after the earlier build, so its list and map are included. That is why a refusal is
      // expected to lower the number of beads by two.
      const u3host::Census before_bead = u3host::census();
      Block b(1, 1, 1, 1);
      const auto untouched = b.descriptors();
      EXPECT_EQ(build_with(entry, b, c.list), -1);
      EXPECT_EQ(b.descriptors(), untouched);
      // The slot no longer resolves, even where an earlier build had filled it. Descriptors from
      // that build therefore refer to a slot that is gone.
      EXPECT_EQ(u3::msidx::count(1), -1);
      if (c.bead && c.ncomp > 0) {
        // The earlier build's list and map are gone, nothing new is left.
        EXPECT_EQ(u3host::census().int_beads, before_bead.int_beads - 2);
      } else {
        EXPECT_EQ(u3host::census(), before_bead);
      }
      // A refused subset is reported through IERR alone. A wrong stream class, by contrast, prints
      // a message.
      EXPECT_TRUE(u3host::printed().empty());
    }
  }
}

// Without an error argument, the unchanged arrays and census are the evidence. The equal census
// also shows that no temporary list stays behind.
TEST_F(Descriptors, FullBuildWithoutRegistrationBuildsNothing) {
  struct Case {
    const char *what;
    int ncomp;
    bool bead;
  };
  for (const Case &c : {Case{"no MSIDX bead", 3, false}, Case{"no component", 0, true}}) {
    SCOPED_TRACE(c.what);
    fresh();
    components(c.ncomp);
    if (c.bead) create();
    const u3host::Census before = u3host::census();
    Block b(1, 1, 1, 1);
    const auto untouched = b.descriptors();
    sdesc(b);
    EXPECT_EQ(b.descriptors(), untouched);
    EXPECT_EQ(u3host::census(), before);
  }
}

// Calls register_subset directly. The build entries clear the earlier registration first, so they
// would not meet a full slot table here.
TEST_F(Descriptors, NoFreeSlotRefusesRegistration) {
  components(2);
  create();
  // A slot still in use and the capacity of 1: registration has no room.
  ASSERT_EQ(u3::msidx::register_subset(1, Words{1}.data()).ierr, 0);
  const Words two{2};
  u3::msidx::Registration r = u3::msidx::register_subset(1, two.data());
  EXPECT_EQ(r.ierr, -1);
  // The refused registration must leave the occupied slot as it was.
  EXPECT_EQ(subset_list(1), (Words{1}));
}

// ---- the stream class ----------------------------------------------------------

TEST_F(Descriptors, ConventionalClassPassesWithoutMessage) {
  std::int64_t ns = 1, lconv = 0;
  U3_MSTRM_IS_CONVEN(&ns, kConven.data(), &lconv);
  EXPECT_EQ(lconv, -1);
  EXPECT_TRUE(u3host::gate_calls().empty());
  EXPECT_TRUE(u3host::printed().empty());
}

TEST_F(Descriptors, OtherClassIsReportedThroughTheGate) {
  u3host::set_diag(3, 4);
  const std::string line1 = u3test::pad("ERROR in USER3 stream utilities:", 80);
  const std::string line2 =
      u3test::pad("Only material streams of the CONVEN stream class are allowed.", 80);
  struct Case {
    const char *what;
    Words subtype;
  };
  for (const Case &c : {Case{"two substreams", {1, 1}}, Case{"one substream of type 2", {2}},
                        Case{"no substream", {}}}) {
    SCOPED_TRACE(c.what);
    u3host::clear_logs();
    std::int64_t ns = static_cast<std::int64_t>(c.subtype.size()), lconv = 99;
    U3_MSTRM_IS_CONVEN(&ns, c.subtype.data(), &lconv);
    EXPECT_EQ(lconv, 0);
    ASSERT_EQ(u3host::gate_calls().size(), 1u);
    const auto &g = u3host::gate_calls()[0];
    EXPECT_EQ(g.name, "U3_MSTRM");
    const std::int64_t want[7] = {2, 1, 3, PPEXEC_USER[1], 0, 0, 2};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(g.args[i], want[i]) << "gate argument " << i + 2;
    ASSERT_EQ(u3host::printed().size(), 1u);
    EXPECT_EQ(u3host::printed()[0], (std::vector<std::string>{line1, line2}));
    EXPECT_EQ(std::string(DMS_ERROUT[0], 80), line1);
    EXPECT_EQ(std::string(DMS_ERROUT[1], 80), line2);
  }
  // Printed at the full width of the buffer's lines.
  EXPECT_NE(report().find(line1 + "\n" + line2 + "\n"), std::string::npos);
}

// The gate decides about printing, not about the answer: LCONV is still 0 and the call is still
// logged, but as not passed.
TEST_F(Descriptors, ClosedGatePrintsNothing) {
  u3host::set_gate(u3host::Gate::none);
  std::int64_t ns = 2, lconv = 99;
  const Words subtype{1, 1};
  U3_MSTRM_IS_CONVEN(&ns, subtype.data(), &lconv);
  EXPECT_EQ(lconv, 0);
  ASSERT_EQ(u3host::gate_calls().size(), 1u);
  EXPECT_FALSE(u3host::gate_calls()[0].passed);
  EXPECT_TRUE(u3host::printed().empty());
}

// The class is tested before the bead is reset. So a build refused for its class keeps the earlier
// subset {2, 4}, while one refused for its component list loses it.
TEST_F(Descriptors, OtherClassBuildsNothingAndKeepsTheBead) {
  components(4);
  for (int entry : {0, 1, 2}) {
    for (const Words &subtype : {Words{1, 1}, Words{2}}) {
      SCOPED_TRACE("entry " + std::to_string(entry) + ", " + std::to_string(subtype.size()) +
                   " substream(s)");
      U3_MSIDX_MB_DESTROY();
      create();
      Block earlier(1, 0, 0, 0);
      ASSERT_EQ(sdesc1(earlier, {2, 4}), 0);
      // Taken after the earlier build and with the logs cleared next, so any bead change or
      // message seen below comes from the refused call.
      const u3host::Census before = u3host::census();
      u3host::clear_logs();

      Block b(1, 1, 1, 1);
      const auto untouched = b.descriptors();
      if (entry == 0) {
        sdesc(b, subtype);
      } else {
        EXPECT_EQ(build_with(entry, b, {1, 2}, subtype), -1);
      }
      EXPECT_EQ(b.descriptors(), untouched);
      EXPECT_EQ(u3host::census(), before);
      EXPECT_EQ(subset_list(1), (Words{2, 4}));  // the bead is not reset
      EXPECT_EQ(u3host::printed().size(), 1u);
    }
  }
}

// ---- forms and counts ------------------------------------------------------------

TEST_F(Descriptors, EoFormIsStoredUncheckedAndReadInRange) {
  struct Case {
    std::int64_t set, get;
  };
  // Must stay ahead of the loop, since the first set overwrites the initial value.
  EXPECT_EQ(U3_GET_EOFORM(), 0);  // zero at load
  for (Case c : {Case{5, 1}, Case{-1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 1}, Case{0, 0},
                 Case{INT64_MIN, 1}}) {
    SCOPED_TRACE(c.set);
    U3_SET_EOFORM(&c.set);
    EXPECT_EQ(U3_U3EOOPT[2], c.set);
    EXPECT_EQ(U3_GET_EOFORM(), c.get);
  }
}

// The count is word 7 plus 3, or plus 5 when word 11 is 1 to 3: with 2 components 5 or 7. A value
// outside that range in the descriptor counts like form 0, unlike the setting, where an outside
// value is read as form 1.
TEST_F(Descriptors, StreamVariableCounts) {
  struct Case {
    std::int64_t form, ny;
  };
  for (Case c : {Case{0, 5}, Case{1, 7}, Case{2, 7}, Case{3, 7}, Case{4, 5}, Case{-1, 5}}) {
    SCOPED_TRACE(c.form);
    Words d(kDesc, 0);
    d[6] = 2;  // NZC
    d[10] = c.form;
    std::int64_t ny = 0;
    U3_MSTRM_NY(d.data(), &ny);
    EXPECT_EQ(ny, c.ny);
  }
  std::int64_t ny = 0;
  U3_ISTRM_NY(&ny);
  EXPECT_EQ(ny, 1);
}

// The single creators take the position from the caller and copy it as given, here 40. The
// material one looks up the count through the slot: 3 for {2, 3, 5}, next to 5 components in the
// problem.
TEST_F(Descriptors, SingleDescriptorCreators) {
  components(5);
  create();
  Block b(1, 0, 0, 0);
  ASSERT_EQ(sdesc1(b, {2, 3, 5}), 0);

  const Words id = id2("S7");
  const std::int64_t kf = 40, ns = 1, slot = 1;
  Words d(kDesc, kSentinel);
  U3_MSTRM_CREATE_DESC(&kf, &ns, kConven.data(), id.data(), &slot, d.data());
  EXPECT_EQ(Words(d.begin(), d.begin() + 11), (Words{40, 5, id[0], id[1], 0, 1, 3, 1, 0, 0, 0}));
  EXPECT_EQ(Words(d.begin() + 11, d.end()), Words(5, kSentinel));

  // A slot that does not resolve gives no count.
  const std::int64_t none = 2;
  U3_MSTRM_CREATE_DESC(&kf, &ns, kConven.data(), id.data(), &none, d.data());
  EXPECT_EQ(d[6], -1);
  EXPECT_EQ(d[7], 2);

  Words q(kDesc, kSentinel);
  U3_ISTRM_CREATE_DESC(&kf, id.data(), q.data());
  EXPECT_EQ(Words(q.begin(), q.begin() + 5), (Words{40, id[0], id[1], 0, 0}));
  EXPECT_EQ(Words(q.begin() + 5, q.end()), Words(11, kSentinel));
}

// ---- slot lookups ---------------------------------------------------------------------

TEST_F(Descriptors, SlotsThatDoNotResolve) {
  components(3);
  // All three lookups must agree that a slot is unknown; if just one of them resolved, this would
  // be false.
  auto none = [](std::int64_t s) {
    return u3::msidx::list_index(s) == -1 && u3::msidx::map_index(s) == -1 &&
           u3::msidx::count(s) == -1;
  };
  EXPECT_TRUE(none(1)) << "no MSIDX bead";
  create();
  EXPECT_TRUE(none(1)) << "no slot in use";
  Block b(1, 0, 0, 0);
  ASSERT_EQ(sdesc1(b, {1, 2}), 0);
  EXPECT_FALSE(none(1));
  EXPECT_TRUE(none(0));
  // With one slot in use, the numbers on both sides of 1 must fail as well as the negative one.
  EXPECT_TRUE(none(2));
  EXPECT_TRUE(none(-1));
  U3_MSIDX_MB_DESTROY();
  EXPECT_TRUE(none(1)) << "after destruction";
}

TEST_F(Descriptors, LookupsFollowMovingBeads) {
  // The stress setting is kept and put back at the end, so that later tests run under the setting
  // they expect.
  const bool was = u3host::stress();
  u3host::set_stress(true);
  components(4);
  create();
  Block b(1, 0, 1, 0);
  // EXPECT rather than ASSERT: a failed ASSERT would leave the test here and skip the restoring of
  // the stress setting and the freeing of the beads.
  EXPECT_EQ(sdesc1(b, {2, 4}), 0);
  // Allocations after the build move every bead; the lookups find them again.
  std::int64_t others[3] = {};
  for (std::int64_t &ib : others) {
    std::int64_t n = 8, loc = 0;
    DMS_ALLOCI(&n, &ib, &loc);
  }
  EXPECT_EQ(position_map(1), (Words{-1, 1, -1, 2}));
  EXPECT_EQ(subset_list(1), (Words{2, 4}));
  // The full build reads its temporary list while registration allocates and beads move. A stale
  // location would show as a wrong count or a map other than 1, 2, 3, 4.
  Block full(1, 0, 0, 0);
  sdesc(full);
  EXPECT_EQ(word(full.dmin, 1, 7), 4);
  EXPECT_EQ(position_map(1), (Words{1, 2, 3, 4}));
  for (std::int64_t &ib : others) DMS_FREEBD(&ib);
  u3host::set_stress(was);
}

// ---- the plex ----------------------------------------------------------------------------

TEST_F(Descriptors, SuccessiveBuildsDoNotGrowThePlex) {
  components(4);
  create();
  Block b(1, 1, 1, 1);
  ASSERT_EQ(sdesc1(b, {1, 3}), 0);
  const u3host::Census after_first = u3host::census();
  ASSERT_EQ(sdesc2(b, {1, 3}), 0);
  EXPECT_EQ(u3host::census(), after_first);
  sdesc(b);
  EXPECT_EQ(u3host::census().int_beads, after_first.int_beads);
}

TEST_F(Descriptors, FullBuildReleasesItsTemporaryBead) {
  components(4);
  create();
  const u3host::Census created = u3host::census();
  Block b(1, 0, 1, 0);
  sdesc(b);
  const u3host::Census built = u3host::census();
  // The MSIDX bead and its slot table, then the list and the map: no more.
  EXPECT_EQ(built.int_beads, created.int_beads + 2);
  // The list and the map have 4 entries each plus one word for their length, 10 words in all.
  EXPECT_EQ(built.words, created.words + (4 + 1) + (4 + 1));
  EXPECT_EQ(built.int_scratch, 0);
}

TEST_F(Descriptors, CreateAndDestroyLeaveNothing) {
  components(4);
  const u3host::Census empty = u3host::census();
  create();
  const u3host::Census created = u3host::census();
  // Creation makes two beads, the MSIDX bead itself and its slot table.
  EXPECT_EQ(created.int_beads, empty.int_beads + 2);
  // The bead and everything registered in it outlive the call.
  EXPECT_EQ(created.sim_beads, created.int_beads);
  // The stored bead number is 0 while no bead exists. It is turned into a location afresh through
  // DMS_LOCATI, because locations change when beads move.
  const std::int64_t ibead = U3_MSIDX_MIDXBD[0];
  ASSERT_GT(ibead, 0);
  std::int64_t loc = DMS_LOCATI(&ibead);
  EXPECT_EQ(u3::IB(loc), id2("MISSING")[0]);
  EXPECT_EQ(u3::IB(loc + 1), id2("MISSING")[1]);
  // A new bead carries 1 and 0 in the two words after its identifier, before any build.
  EXPECT_EQ(u3::IB(loc + 2), 1);
  EXPECT_EQ(u3::IB(loc + 3), 0);

  Block b(1, 0, 1, 0);
  ASSERT_EQ(sdesc1(b, {1, 2}), 0);
  EXPECT_EQ(u3host::census().sim_beads, u3host::census().int_beads);
  U3_MSIDX_MB_DESTROY();
  EXPECT_EQ(U3_MSIDX_MIDXBD[0], 0);
  EXPECT_EQ(u3host::census(), empty);
  U3_MSIDX_MB_DESTROY();  // nothing left to release
  EXPECT_EQ(u3host::census(), empty);
}

// The engine may have its own simulation-bead bracket open when it sets a
// block up.  The bracket is a flag, not a count: the library's own 1 and 0
// around each bead it keeps close the engine's bracket, so that the
// engine's next bead, made in what it takes for its bracket still, no
// longer outlives its call.
TEST_F(Descriptors, KeptBeadsInsideTheEnginesBracketLeaveItClosed) {
  components(4);
  const std::int64_t open = 1, close = 0, n = 3;
  std::int64_t loc = 0, engine_first = 0, engine_next = 0;
  DMS_SIMBEAD(&open);
  DMS_ALLOCI(&n, &engine_first, &loc);
  ASSERT_GT(engine_first, 0);
  create();
  Block b(1, 0, 1, 0);
  ASSERT_EQ(sdesc1(b, {1, 2}), 0);
  const u3host::Census kept = u3host::census();
  // The engine's bead, the MSIDX bead, its slot table, the list and the map:
  // all made to outlive their calls.
  EXPECT_EQ(kept.int_beads, 5);
  EXPECT_EQ(kept.sim_beads, kept.int_beads);
  EXPECT_EQ(kept.call_beads, 0);

  DMS_ALLOCI(&n, &engine_next, &loc);
  ASSERT_GT(engine_next, 0);
  const u3host::Census seen = u3host::census();
  EXPECT_EQ(seen.sim_beads, kept.sim_beads) << "the engine's bracket is closed";
  EXPECT_EQ(seen.call_beads, 1);
  DMS_FREEBD(&engine_next);
  DMS_FREEBD(&engine_first);
  DMS_SIMBEAD(&close);
}

// Creating again must release the old bead with its slot table, list and map. The census then
// equals that after the first creation, although a build came in between.
TEST_F(Descriptors, SecondCreateReleasesTheFirstBead) {
  components(4);
  const u3host::Census empty = u3host::census();
  create();
  const u3host::Census created = u3host::census();
  Block b(1, 0, 1, 0);
  ASSERT_EQ(sdesc1(b, {1, 2}), 0);
  const Words other = id2("GROUP2");
  U3_MSIDX_MB_CREATE(other.data());
  EXPECT_EQ(u3host::census(), created);
  std::int64_t ibead = U3_MSIDX_MIDXBD[0];
  std::int64_t loc = DMS_LOCATI(&ibead);
  ASSERT_GT(loc, 0);
  EXPECT_EQ(u3::IB(loc), other[0]);
  EXPECT_EQ(u3::IB(loc + 1), other[1]);
  // The earlier registration does not carry over into the new bead.
  EXPECT_EQ(u3::msidx::count(1), -1);
  U3_MSIDX_MB_DESTROY();
  EXPECT_EQ(u3host::census(), empty);
}

TEST_F(Descriptors, FailedAllocationLeavesThePlexClean) {
  struct Case {
    const char *what;
    int entry;  // 0 U3SDESC, 1 U3SDESC1
    std::int64_t fail_at;
  };
  const std::vector<Case> cases = {
      {"subset list", 1, 1},     {"position map", 1, 2},         {"temporary list", 0, 1},
      {"full subset list", 0, 2}, {"full position map", 0, 3},
  };
  // The descriptors are written before the build first allocates (their
  // arrays may lie in the plex): after a refusal they are those of a build
  // that succeeds, naming a slot that does not resolve.
  auto run = [](int entry, Block &b) {
    if (entry == 0) {
      sdesc(b);
      return std::int64_t{-1};
    }
    return sdesc1(b, {1, 2, 4});
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    components(4);
    create();
    Block built(1, 1, 1, 0);
    ASSERT_EQ(run(c.entry, built), c.entry == 0 ? -1 : 0);
    fresh();
    components(4);
    create();
    const u3host::Census before = u3host::census();
    Block b(1, 1, 1, 0);
    const auto untouched = b.descriptors();
    u3host::fail_allocation_at(c.fail_at);
    EXPECT_EQ(run(c.entry, b), -1);
    u3host::fail_allocation_at(0);
    EXPECT_NE(b.descriptors(), untouched);
    EXPECT_EQ(b.descriptors(), built.descriptors());
    EXPECT_EQ(u3host::census(), before);
    EXPECT_EQ(u3::msidx::count(1), -1);
  }
}

TEST_F(Descriptors, FailedCreateLeavesNoBead) {
  components(2);
  const u3host::Census empty = u3host::census();
  // Creation allocates twice. Failing the second one checks that the first is released and the
  // stored bead number is back to 0.
  for (std::int64_t at : {1, 2}) {
    SCOPED_TRACE(at);
    u3host::fail_allocation_at(at);
    create();
    u3host::fail_allocation_at(0);
    EXPECT_EQ(U3_MSIDX_MIDXBD[0], 0);
    EXPECT_EQ(u3host::census(), empty);
    Block b(1, 0, 0, 0);
    // After a failed creation, a build behaves as if no bead had been asked for and is refused.
    EXPECT_EQ(sdesc1(b, {1}), -1);
  }
}

// A number in U3_MSIDX_MIDXBD that names a bead shorter than the MSIDX bead
// is no MSIDX bead: builds fail and nothing is read or written past the
// bead's end (the guard words are checked at teardown).
TEST_F(Descriptors, BeadTooShortForTheMsidxBeadIsNotUsed) {
  components(3);
  std::int64_t ibead = u3::bead::make_kept(2);
  ASSERT_GT(ibead, 0);
  u3::bead::set_word(ibead, 1, 7);
  u3::bead::set_word(ibead, 2, 8);
  U3_MSIDX_MIDXBD[0] = ibead;

  Block b(1, 0, 1, 0);
  const auto untouched = b.descriptors();
  EXPECT_EQ(sdesc1(b, {1, 2}), -1);
  sdesc(b);
  EXPECT_EQ(b.descriptors(), untouched);
  EXPECT_EQ(u3::msidx::count(1), -1);
  U3_MSIDX_MB_DESTROY();
  EXPECT_EQ(U3_MSIDX_MIDXBD[0], 0);
  ASSERT_EQ(u3::bead::length(ibead), 2) << "a bead that is not the MSIDX bead is not released";
  EXPECT_EQ(u3::bead::word(ibead, 1), 7);
  EXPECT_EQ(u3::bead::word(ibead, 2), 8);
  u3::bead::release(ibead);
}

}  // namespace
