// Component index maps: component groups turned into ascending lists of
// component indices (in the caller's array, in a plex scratch area, from the
// group kept in the MSIDX bead), their messages, and the conversions between
// a component's index and its ID.
#include <cstdint>
#include <string>
#include <vector>

#include "bead.hpp"
#include "fixture.hpp"
#include "u3frame.hpp"
#include "u3host_problem.hpp"

namespace {

using u3test::id2;
using u3test::pad;
using Words = std::vector<std::int64_t>;

// Filled into the index arrays before a call, so that a word the routine wrote can be told from
// one it left alone. It is far above any component index used here.
constexpr std::int64_t kSentinel = 0x5a5a5a5a;
// The two levels differ on purpose: expect_message tells from the value which of the two words a
// message was issued with.
constexpr std::int64_t kStreamDiag = 5;  // word 7 of PPEXEC_USER
constexpr std::int64_t kGlobalDiag = 3;  // word 6 of DMS_GLOBAL

// Seven conventional components (table entry k is component k) and a
// second list of three.
const std::vector<u3host::ComponentSpec> kComponents = {
    {"WATER", "water"},   {"MEOH", "methanol"}, {"ETOH", "ethanol"}, {"BENZENE", "benzene"},
    {"TOLUENE", "toluene"}, {"N2", "nitrogen"},  {"O2", "oxygen"}};
// Groups name these by negative entries: -1 is SOLID1 and -3 is ASH.
const std::vector<std::string> kSecond = {"SOLID1", "SOLID2", "ASH"};

// The engine's buffer lines of one message: six blanks and the text, 80 characters.
std::vector<std::string> message_lines(const std::vector<std::string> &text,
                                       const std::string &code_line) {
  // The error code line always comes last, after the text lines, and is padded in the same way.
  std::vector<std::string> l;
  for (const auto &t : text) l.push_back(pad("      " + t, 80));
  l.push_back(pad("      " + code_line, 80));
  return l;
}

const std::vector<std::string> kM1 = message_lines({"INTERNAL ERROR: INVALID BEAD NUMBER."},
                                                   "(Error code: U3GIDX_BLK-00001)");
// M2 for the group "AB  CD": its ID as two fields of four characters.
const std::vector<std::string> kM2 =
    message_lines({"UNKNOWN COMPONENT GROUP: AB  CD  "}, "(Error code: U3_CGID2IDX-00001)");
const std::vector<std::string> kM3 =
    message_lines({"INTERNAL ERROR."}, "(Error code: U3_CGID2IDX-00002)");
const std::vector<std::string> kM4 = message_lines(
    {"U3GIDX_BLK IS UNABLE TO FILL IN THE COMPONENT INDEX VECTOR BECAUSE",
     "THE NUMBER OF NON-ZERO COMPONENTS EXCEEDS THE MAXIMUM DIMENSION",
     "OF THE COMPONENT INDEX VECTOR PROVIDED."},
    "(Error code: U3GIDX_BLK-00001)");

// Which message a case expects, with the diagnostic level it is given.
enum class Msg { none, m1, m2, m3, m4 };

void expect_message(Msg m) {
  const auto &p = u3host::printed();
  if (m == Msg::none) {
    EXPECT_TRUE(p.empty());
    EXPECT_TRUE(u3host::gate_calls().empty());
    return;
  }
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0], m == Msg::m1 ? kM1 : m == Msg::m2 ? kM2 : m == Msg::m3 ? kM3 : kM4);
  ASSERT_EQ(u3host::gate_calls().size(), 1u);
  const auto &g = u3host::gate_calls()[0];
  EXPECT_EQ(g.args[0], 1);  // severe
  EXPECT_EQ(g.args[2], m == Msg::m2 || m == Msg::m3 ? kGlobalDiag : kStreamDiag);
}

class ComponentMaps : public u3test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    problem();
  }
  void fresh() {
    EngineTest::SetUp();
    problem();
  }
  static void problem() {
    u3host::set_problem_components(kComponents);
    u3host::set_second_list(kSecond);
    u3host::set_diag(kStreamDiag, kGlobalDiag);
    u3host::add_group("G427", {4, 2, 7});
    u3host::add_group("G1", {3});
    u3host::add_group("EMPTY", {0});
    u3host::add_group("POSNEG", {1, -2});
    u3host::add_group("NEGPOS", {-1, 2});
    u3host::add_group("ZERO2", {3, 0});
    u3host::add_group("NOCOMP", {9});
    u3host::add_group("TOOBIG", {1, 2, 3, 4, 5, 6, 7, 1});
    u3host::add_group("SOLIDS", {-3, -1});
    u3host::add_group("CISG", {6, 5}, "CISOLID");
    u3host::add_group("AB  CD", {4, 2});
  }
  static void create_msidx(const std::string &cgid) { U3_MSIDX_MB_CREATE(id2(cgid).data()); }
  // Words 1-2 of the MSIDX bead.
  static std::string msidx_cgid() {
    std::int64_t ib = U3_MSIDX_MIDXBD[0];
    std::int64_t loc = DMS_LOCATI(&ib);
    return u3test::unpacked(&u3::IB(loc), 2);
  }
};

// IDX after a call: the first N words as written, the rest must be sentinels.
Words written(const Words &idx, std::int64_t n) {
  // Checks the tail first, then hands back the front for comparison. A negative N counts as 0,
  // while N must not exceed the array's size. With N 0 the check covers the whole array, which is
  // how the failure cases show that nothing was written.
  for (std::size_t i = static_cast<std::size_t>(std::max<std::int64_t>(n, 0)); i < idx.size(); ++i)
    EXPECT_EQ(idx[i], kSentinel) << "IDX(" << i + 1 << ") written";
  return Words(idx.begin(), idx.begin() + std::max<std::int64_t>(n, 0));
}

// The list expected for a MISSING group: 1 to N, as all components are taken.
Words iota(std::int64_t n) {
  Words w;
  for (std::int64_t k = 1; k <= n; ++k) w.push_back(k);
  return w;
}

// ---- the plain conversion ------------------------------------------------------------

TEST_F(ComponentMaps, GroupConversionStatus) {
  struct Case {
    const char *what;
    const char *cgid, *ssname;
    std::int64_t maxn;
    // Status 0 is a list, -1 the empty group, 1 an unknown group, 2 too little room and 3 a
    // malformed group or unusable table. NNZC is the group's entry count even on failure: G427
    // with room for 2 gives status 2 and NNZC 3.
    std::int64_t status, nnzc;
    Words idx;  // the list, for status 0 and -1
  };
  // Sorting is by index after the sign is dropped: SOLIDS holds -3 and -1 and comes back as 1, 3.
  const std::vector<Case> cases = {
      {"components out of order come sorted", "G427", "MIXED", 7, 0, 3, {2, 4, 7}},
      {"room exactly the group's size", "G427", "MIXED", 3, 0, 3, {2, 4, 7}},
      {"a single component", "G1", "MIXED", 1, 0, 1, {3}},
      {"room smaller than the group", "G427", "MIXED", 2, 2, 3, {}},
      {"the single entry 0: an empty group", "EMPTY", "MIXED", 7, -1, 1, {0}},
      {"positive then negative", "POSNEG", "MIXED", 7, 3, 2, {}},
      {"negative then positive", "NEGPOS", "MIXED", 7, 3, 2, {}},
      {"entry 0 among others", "ZERO2", "MIXED", 7, 3, 2, {}},
      {"an entry past the table", "NOCOMP", "MIXED", 7, 3, 1, {}},
      {"second-list components, sorted", "SOLIDS", "MIXED", 7, 0, 2, {1, 3}},
      {"group of another substream", "CISG", "CISOLID", 7, 0, 2, {5, 6}},
      {"group not known for this substream", "CISG", "MIXED", 7, 1, 0, {}},
      {"no such group", "NOSUCH", "MIXED", 7, 1, 0, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Ten words are more than the largest MAXN used, so a write past the given room still lands on
    // a sentinel and is seen.
    Words idx(10, kSentinel);
    // Preset to a value no case expects, so an output the routine forgets to set fails the
    // comparison.
    std::int64_t nnzc = -9, ierr = -9;
    U3__NZCIDX_SUB(id2(c.cgid).data(), id2(c.ssname).data(), &c.maxn, &nnzc, idx.data(), &ierr);
    EXPECT_EQ(ierr, c.status);
    EXPECT_EQ(nnzc, c.nnzc);
    // For a malformed group the entries already copied may remain, so only the words beyond NNZC
    // are checked. With too little room the whole array must be untouched.
    if (c.status <= 0) {
      EXPECT_EQ(written(idx, static_cast<std::int64_t>(c.idx.size())), c.idx);
    } else {
      // Never past the group's entries; nothing at all when they do not fit.
      written(idx, c.status == 2 ? 0 : c.nnzc);
    }
  }
  EXPECT_TRUE(u3host::printed().empty());
}

// The table is chosen by the sign of the first entry; a table the engine
// does not have is never read.
TEST_F(ComponentMaps, GroupConversionWithATableAbsent) {
  struct Case {
    const char *what;
    bool conventional, second;  // which tables of DMS_PPCTBL exist
    const char *cgid;
    std::int64_t status;
    Words idx;
  };
  // Without the conventional table even positive entries go to the second one. G427 then fails for
  // its sign, while SOLIDS, whose entries are negative, still gives 1, 3.
  const std::vector<Case> cases = {
      {"negative entries, no second table", true, false, "SOLIDS", 3, {}},
      {"positive entries, no conventional table: the second, wrong sign", false, true, "G427",
       3, {}},
      {"negative entries, no conventional table", false, true, "SOLIDS", 0, {1, 3}},
      {"no table at all", false, false, "G1", 3, {}},
      {"the single entry 0, no table at all", false, false, "EMPTY", 3, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    // A table word of 0 means that the table does not exist. fresh() has just set both words
    // again, so each case removes only its own.
    if (!c.conventional) DMS_PPCTBL[0] = 0;
    if (!c.second) DMS_PPCTBL[1] = 0;
    Words idx(10, kSentinel);
    const std::int64_t maxn = 7;
    std::int64_t nnzc = -9, ierr = -9;
    U3__NZCIDX_SUB(id2(c.cgid).data(), id2("MIXED").data(), &maxn, &nnzc, idx.data(), &ierr);
    EXPECT_EQ(ierr, c.status);
    // The failing cases have an empty list, so here, unlike in the test above, not one word may be
    // written.
    EXPECT_EQ(written(idx, static_cast<std::int64_t>(c.idx.size())), c.idx);
  }
  EXPECT_TRUE(u3host::printed().empty());
}

// ---- the group kept in the MSIDX bead ------------------------------------------------

struct BlockCase {
  const char *what;
  const char *cgid;
  std::int64_t maxn;
  // IERR 0 is a list, 1 too little room, 2 no list at all. NNZC is 0 on both failures, so the size
  // of a group that does not fit is not passed on.
  std::int64_t ierr, nnzc;
  Words idx;
  Msg msg;
  // The group the bead holds after the call. It differs from CGID only where the engine does not
  // know the group for MIXED, and MISSING is then written back.
  const char *cgid_after;
};

TEST_F(ComponentMaps, BlockGroupList) {
  // TOOBIG gets a MAXN of 20, so its failure comes from having more entries than there are
  // components and not from the caller's room. That is why it expects the internal error instead
  // of the room message.
  const std::vector<BlockCase> cases = {
      {"out of order, sorted", "G427", 7, 0, 3, {2, 4, 7}, Msg::none, "G427"},
      {"room exactly enough", "G427", 3, 0, 3, {2, 4, 7}, Msg::none, "G427"},
      {"room too small", "G427", 2, 1, 0, {}, Msg::m4, "G427"},
      {"MISSING: every component", "MISSING", 7, 0, 7, iota(7), Msg::none, "MISSING"},
      {"unknown group becomes MISSING", "NOSUCH", 7, 0, 7, iota(7), Msg::none, "MISSING"},
      {"group of another substream only", "CISG", 7, 0, 7, iota(7), Msg::none, "MISSING"},
      {"empty group: failure without message", "EMPTY", 7, 2, 0, {}, Msg::none, "EMPTY"},
      {"mixed signs", "POSNEG", 7, 2, 0, {}, Msg::m3, "POSNEG"},
      {"entry 0 among others", "ZERO2", 7, 2, 0, {}, Msg::m3, "ZERO2"},
      {"more entries than components", "TOOBIG", 20, 2, 0, {}, Msg::m3, "TOOBIG"},
      {"second-list group", "SOLIDS", 7, 0, 2, {1, 3}, Msg::none, "SOLIDS"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    create_msidx(c.cgid);
    // Taken after the bead is created, so that an equal census at the end means the call released
    // its scratch area and left the bead in place.
    const auto before = u3host::census();
    Words idx(20, kSentinel);
    std::int64_t nnzc = -9, ierr = -9;
    U3GIDX_BLK(&c.maxn, &nnzc, idx.data(), &ierr);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_EQ(nnzc, c.nnzc);
    EXPECT_EQ(written(idx, c.nnzc), c.idx);
    expect_message(c.msg);
    EXPECT_EQ(msidx_cgid(), c.cgid_after);
    EXPECT_EQ(u3host::census(), before) << u3host::to_string(u3host::census());
  }
}

TEST_F(ComponentMaps, MissingGroupOfFiveComponents) {
  // Replaces the seven components of the fixture before the bead is made, to show that the MISSING
  // list follows the problem's count.
  u3host::set_problem_components({kComponents.begin(), kComponents.begin() + 5});
  create_msidx("MISSING");
  Words idx(6, kSentinel);
  std::int64_t maxn = 5, nnzc = -9, ierr = -9;
  U3GIDX_BLK(&maxn, &nnzc, idx.data(), &ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nnzc, 5);
  EXPECT_EQ(written(idx, 5), iota(5));
  expect_message(Msg::none);

  // One less than the five components. NNZC and IERR still hold 5 and 0 from the first call, so
  // the checks below also show that both are written again. The message check relies on that first
  // call having issued nothing.
  maxn = 4;
  idx.assign(6, kSentinel);
  U3GIDX_BLK(&maxn, &nnzc, idx.data(), &ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(nnzc, 0);
  written(idx, 0);
  expect_message(Msg::m4);
}

TEST_F(ComponentMaps, BlockGroupWithoutAValidBead) {
  struct Case {
    const char *what;
    std::int64_t bead;
  };
  // Bead -1: a bead of two words, too short to be the MSIDX bead; nothing
  // is read or written past its end (the guard words are checked).
  const std::vector<Case> cases = {{"no MSIDX bead", 0},
                                   {"a number no bead has", 4242},
                                   {"a bead too short", -1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    U3_MSIDX_MIDXBD[0] = c.bead;
    if (c.bead == -1) {
      U3_MSIDX_MIDXBD[0] = u3::bead::make_kept(2);
      ASSERT_GT(U3_MSIDX_MIDXBD[0], 0);
    }
    Words idx(8, kSentinel);
    std::int64_t maxn = 8, nnzc = -9, ierr = -9;
    U3GIDX_BLK(&maxn, &nnzc, idx.data(), &ierr);
    EXPECT_EQ(ierr, 2);
    EXPECT_EQ(nnzc, 0);
    written(idx, 0);
    expect_message(Msg::m1);
  }
}

// The scratch area cannot be had, or cannot be shrunk: IERR 2, no message,
// nothing left allocated; likewise without components.
TEST_F(ComponentMaps, BlockGroupWhenTheScratchAreaFails) {
  struct Case {
    const char *what;
    const char *cgid;
    // Counted from the moment the failure is armed: 1 is the request for the scratch area, 2 its
    // shrinking to the list's length.
    std::int64_t fail_at;  // 0: no components instead
  };
  const std::vector<Case> cases = {
      {"allocation fails, MISSING", "MISSING", 1},
      {"allocation fails, a group", "G427", 1},
      {"shrink fails", "G427", 2},
      {"no components", "G427", 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    create_msidx(c.cgid);
    // Done after the bead exists, so only the call under test sees a problem without components.
    if (c.fail_at == 0) u3host::set_components({});
    const auto before = u3host::census();
    // Armed after the bead's creation, so that the bead's own allocation is not the one counted.
    u3host::fail_allocation_at(c.fail_at);
    Words idx(8, kSentinel);
    std::int64_t maxn = 8, nnzc = -9, ierr = -9;
    U3GIDX_BLK(&maxn, &nnzc, idx.data(), &ierr);
    // Disarmed before the checks, so that the failure cannot reach the cases that follow.
    u3host::fail_allocation_at(0);
    EXPECT_EQ(ierr, 2);
    EXPECT_EQ(nnzc, 0);
    written(idx, 0);
    expect_message(Msg::none);
    EXPECT_EQ(u3host::census(), before) << u3host::to_string(u3host::census());
  }
}

// ---- lists left in a scratch area ------------------------------------------------------

struct ScratchCase {
  const char *what;
  const char *cgid;
  const char *ssname;  // nullptr: U3_CGID2IDX (substream MIXED)
  Words list;          // empty: failure (LIDX 0)
  Msg msg;
  const char *cgid_after;
};

TEST_F(ComponentMaps, ListInAScratchArea) {
  // A group known only for another substream counts as unknown: G427 asked for under CISOLID
  // becomes MISSING and lists all seven components. A malformed group keeps its ID and gives no
  // list.
  const std::vector<ScratchCase> cases = {
      {"sorted group", "G427", nullptr, {2, 4, 7}, Msg::none, "G427"},
      {"sorted group, substream given", "G427", "MIXED", {2, 4, 7}, Msg::none, "G427"},
      {"MISSING", "MISSING", nullptr, iota(7), Msg::none, "MISSING"},
      {"unknown group becomes MISSING", "NOSUCH", nullptr, iota(7), Msg::none, "MISSING"},
      {"group of the substream given", "CISG", "CISOLID", {5, 6}, Msg::none, "CISG"},
      {"group not of the substream given", "G427", "CISOLID", iota(7), Msg::none, "MISSING"},
      {"second-list group", "SOLIDS", nullptr, {1, 3}, Msg::none, "SOLIDS"},
      {"empty group", "EMPTY", nullptr, {}, Msg::none, "EMPTY"},
      {"mixed signs", "NEGPOS", nullptr, {}, Msg::m3, "NEGPOS"},
      {"mixed signs, substream given", "POSNEG", "MIXED", {}, Msg::m3, "POSNEG"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    const auto before = u3host::census();
    // Passed as writable words, because the routine replaces an unknown group's ID in place.
    Words cgid = id2(c.cgid);
    std::int64_t nnzc = -9, lidx = -9;
    if (c.ssname)
      U3_CGID2IDX1(cgid.data(), id2(c.ssname).data(), &nnzc, &lidx);
    else
      U3_CGID2IDX(cgid.data(), &nnzc, &lidx);
    EXPECT_EQ(u3test::unpacked(cgid), c.cgid_after);
    expect_message(c.msg);
    if (c.list.empty()) {
      // Index 0 tells the caller that there is no area, and so nothing to release.
      EXPECT_EQ(lidx, 0);
      EXPECT_EQ(nnzc, 0);
      EXPECT_EQ(u3host::census(), before) << u3host::to_string(u3host::census());
      continue;
    }
    // These two end the test on failure, because the loop below would otherwise read plex words
    // that are not the list's.
    ASSERT_NE(lidx, 0);
    ASSERT_EQ(nnzc, static_cast<std::int64_t>(c.list.size()));
    Words got;
    // LIDX is the plex index of the first entry, so entry k is at LIDX + k - 1.
    for (std::int64_t k = 1; k <= nnzc; ++k) got.push_back(u3::IB(lidx + k - 1));
    EXPECT_EQ(got, c.list);
    // One scratch area of the list's length is the caller's; released, the
    // plex is as before.
    auto held = before;
    // The area must have been shrunk to the list: G427 may hold 3 words, not the 7 that the number
    // of components would need.
    ++held.int_scratch;
    held.words += nnzc;
    EXPECT_EQ(u3host::census(), held) << u3host::to_string(u3host::census());
    RTO_IFREE(&lidx);
    EXPECT_EQ(u3host::census(), before) << u3host::to_string(u3host::census());
  }
}

TEST_F(ComponentMaps, ScratchListFailuresLeakNothing) {
  struct Case {
    const char *what;
    const char *cgid;
    std::int64_t fail_at;  // 0: no components instead
  };
  // The last case uses MISSING, which needs no group lookup, so the lack of components alone makes
  // it fail.
  const std::vector<Case> cases = {
      {"allocation fails", "G427", 1},
      {"shrink fails", "G427", 2},
      {"no components", "MISSING", 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    if (c.fail_at == 0) u3host::set_components({});
    const auto before = u3host::census();
    u3host::fail_allocation_at(c.fail_at);
    Words cgid = id2(c.cgid);
    std::int64_t nnzc = -9, lidx = -9;
    U3_CGID2IDX(cgid.data(), &nnzc, &lidx);
    u3host::fail_allocation_at(0);
    EXPECT_EQ(lidx, 0);
    EXPECT_EQ(nnzc, 0);
    expect_message(Msg::none);
    EXPECT_EQ(u3host::census(), before) << u3host::to_string(u3host::census());
  }
}

// ---- a group that vanishes between the existence check and the conversion --------------

// The routines that convert a group first ask whether it exists, then look
// it up again for its entries.  Found the first time but not the second:
// message M2, failure, and the group ID kept.  Not found the first time: the
// group counts as unknown, becomes MISSING and every component is taken.
TEST_F(ComponentMaps, GroupLostAfterTheExistenceCheck) {
  enum class Entry { block, scratch, scratch_ssname };
  struct Case {
    const char *what;
    Entry entry;
    std::int64_t fail_at;  // the SHS_LOGRP call that finds no group
    Words list;            // empty: failure
    Msg msg;
    const char *cgid_after;
  };
  const std::vector<Case> cases = {
      {"U3GIDX_BLK, lost at the conversion", Entry::block, 2, {}, Msg::m2, "AB  CD"},
      {"U3_CGID2IDX, lost at the conversion", Entry::scratch, 2, {}, Msg::m2, "AB  CD"},
      {"U3_CGID2IDX1, lost at the conversion", Entry::scratch_ssname, 2, {}, Msg::m2, "AB  CD"},
      {"U3GIDX_BLK, not found at the check", Entry::block, 1, iota(7), Msg::none, "MISSING"},
      {"U3_CGID2IDX, not found at the check", Entry::scratch, 1, iota(7), Msg::none, "MISSING"},
      {"U3GIDX_BLK, found both times", Entry::block, 3, {2, 4}, Msg::none, "AB  CD"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    if (c.entry == Entry::block) create_msidx("AB  CD");
    const auto before = u3host::census();
    Words cgid = id2("AB  CD");
    std::int64_t nnzc = -9, lidx = 0, ierr = -9;
    Words idx(8, kSentinel);
    const std::int64_t maxn = 8;
    u3host::fail_group_lookup_at(c.fail_at);
    switch (c.entry) {
      case Entry::block: U3GIDX_BLK(&maxn, &nnzc, idx.data(), &ierr); break;
      case Entry::scratch: U3_CGID2IDX(cgid.data(), &nnzc, &lidx); break;
      case Entry::scratch_ssname: U3_CGID2IDX1(cgid.data(), id2("MIXED").data(), &nnzc, &lidx); break;
    }
    u3host::fail_group_lookup_at(0);
    expect_message(c.msg);
    Words got;
    if (c.entry == Entry::block) {
      EXPECT_EQ(msidx_cgid(), c.cgid_after);
      EXPECT_EQ(ierr, c.list.empty() ? 2 : 0);
      got = written(idx, nnzc);
    } else {
      EXPECT_EQ(u3test::unpacked(cgid), c.cgid_after);
      EXPECT_EQ(lidx == 0, c.list.empty());
      for (std::int64_t k = 1; lidx != 0 && k <= nnzc; ++k) got.push_back(u3::IB(lidx + k - 1));
      if (lidx != 0) RTO_IFREE(&lidx);
    }
    EXPECT_EQ(nnzc, static_cast<std::int64_t>(c.list.size()));
    EXPECT_EQ(got, c.list);
    EXPECT_EQ(u3host::census(), before) << u3host::to_string(u3host::census());
  }
}

// ---- index and ID of a component ----------------------------------------------------

TEST_F(ComponentMaps, ComponentIndexFromId) {
  struct Case {
    const char *what;
    std::string cid;
    std::int64_t index;
  };
  // An index counts within its own list, so "ash" gives 3 just as ETOH would, and the result does
  // not tell which list matched. -1 means no match.
  const std::vector<Case> cases = {
      {"exact ID", "BENZENE", 4},
      {"lower case", "toluene", 5},
      {"mixed case in a long field", "Water       ", 1},
      {"short field, blank-filled", "n2", 6},
      {"only the first 8 characters count", "MEOH    TRAILING", 2},
      {"9 characters: the 9th is cut", "BENZENEXY", -1},
      {"second list, lower case", "ash", 3},
      {"second list", "SOLID2", 2},
      {"no such ID", "ARGON", -1},
      {"a prefix is not the ID", "BENZ", -1},
      {"empty text", "", -1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = c.cid;  // the routine must not write into it
    // The length is the text's own size with no padding, so short IDs test the blank-filling and
    // the empty text is passed with length 0.
    EXPECT_EQ(U3_GET_COMPINDEX(text.data(), static_cast<u3_len>(text.size())), c.index);
    EXPECT_EQ(text, c.cid);
  }
}

// An ID in both lists is found among the conventional components first;
// the index does not tell which list matched.
TEST_F(ComponentMaps, ComponentIndexSearchesTheConventionalListFirst) {
  u3host::set_second_list({"ASH", "TOLUENE", "WATER"});
  struct Case {
    const char *what;
    std::string cid;
    std::int64_t index;
  };
  const std::vector<Case> cases = {
      {"in both lists: the conventional index, not 2", "TOLUENE", 5},
      {"in both lists: the conventional index, not 3", "water", 1},
      {"in the second list only", "Ash", 1},
      {"in the conventional list only", "N2", 6},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(U3_GET_COMPINDEX(c.cid.data(), static_cast<u3_len>(c.cid.size())), c.index);
  }
}

TEST_F(ComponentMaps, ComponentIdFromIndex) {
  struct Case {
    const char *what;
    std::int64_t icomp;
    std::size_t len;
    std::string want;  // the whole field afterwards, from a field of '@'
  };
  // At most 8 characters are written, and no more than the field holds: TOOLUENE's place 5 in a
  // field of 4 gives TOLU. An index outside 1 to 7 blanks the field.
  const std::vector<Case> cases = {
      {"8-character field", 4, 8, "BENZENE "},
      {"longer field: only 8 characters written", 6, 12, "N2      @@@@"},
      {"last component", 7, 8, "O2      "},
      {"shorter field: cut at its length", 5, 4, "TOLU"},
      {"index 0 names no component", 0, 8, "        "},
      {"index past the last", 8, 8, "        "},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // The guard characters show a write past the stated length, which the comparison with the four
    // '@' added to the expected text then catches.
    std::string field(c.len + 4, '@');  // 4 guard characters beyond the field
    U3_GET_COMPID(&c.icomp, field.data(), static_cast<u3_len>(c.len));
    EXPECT_EQ(field, c.want + "@@@@");
  }
  // The round trip through the index.
  for (std::int64_t k = 1; k <= 7; ++k) {
    // Eight characters hold a full ID, so nothing is cut and the lookup gets the ID with its
    // trailing blanks.
    std::string id(8, ' ');
    U3_GET_COMPID(&k, id.data(), 8);
    EXPECT_EQ(U3_GET_COMPINDEX(id.data(), 8), k);
  }
}

}  // namespace
