// The library's bead helper: kept and call beads, words read and written
// where the bead is now, words a bead does not have, and failed allocations.
#include <cstdint>
#include <vector>

#include "fixture.hpp"

// Internal to the library; header-only, so the test binary has its own copy.
#include "bead.hpp"

namespace {

using u3test::StressScope;
using Words = std::vector<std::int64_t>;

class Beads : public u3test::EngineTest {};

TEST_F(Beads, KeptAndCallBeadsAreCountedApart) {
  struct Case {
    const char *what;
    bool kept;
  };
  const Case cases[] = {{"kept", true}, {"of the call", false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const u3host::Census before = u3host::census();
    const std::int64_t ib = c.kept ? u3::bead::make_kept(6) : u3::bead::make(6);
    ASSERT_GT(ib, 0);
    EXPECT_GT(u3::bead::locate(ib), 0);
    EXPECT_EQ(u3::bead::length(ib), 6);
    EXPECT_FALSE(u3host::bead_is_real(ib));
    const u3host::Census made = u3host::census();
    EXPECT_EQ(made.int_beads, before.int_beads + 1);
    EXPECT_EQ(made.sim_beads, before.sim_beads + (c.kept ? 1 : 0));
    EXPECT_EQ(made.call_beads, before.call_beads + (c.kept ? 0 : 1));
    u3::bead::release(ib);
    EXPECT_EQ(u3host::census(), before);
  }
}

// The brackets are closed again, also when the allocation inside them
// fails: a bead made afterwards is the call's own.
TEST_F(Beads, FailedKeptBeadLeavesNothingAndClosesTheBrackets) {
  const u3host::Census before = u3host::census();
  u3host::fail_allocation_at(1);
  EXPECT_EQ(u3::bead::make_kept(4), 0);
  u3host::fail_allocation_at(0);
  EXPECT_EQ(u3host::census(), before);

  u3host::fail_allocation_at(1);
  EXPECT_EQ(u3::bead::make(4), 0);
  u3host::fail_allocation_at(0);
  EXPECT_EQ(u3host::census(), before);

  const std::int64_t ib = u3::bead::make(4);
  ASSERT_GT(ib, 0);
  EXPECT_EQ(u3host::census().sim_beads, before.sim_beads);
  EXPECT_EQ(u3host::census().call_beads, before.call_beads + 1);
  u3::bead::release(ib);
}

TEST_F(Beads, WordsFollowTheBeadAcrossAllocations) {
  StressScope stress(true);
  const std::int64_t ib = u3::bead::make_kept(5);
  ASSERT_GT(ib, 0);
  for (std::int64_t n = 1; n <= 5; ++n) EXPECT_TRUE(u3::bead::set_word(ib, n, 100 + n));
  // Every allocation moves every bead: the words are found where it is now.
  const std::int64_t before = u3::bead::locate(ib);
  const std::int64_t other = u3::bead::make_kept(3);
  ASSERT_GT(other, 0);
  EXPECT_NE(u3::bead::locate(ib), before);
  Words got;
  for (std::int64_t n = 1; n <= 5; ++n) got.push_back(u3::bead::word(ib, n));
  EXPECT_EQ(got, (Words{101, 102, 103, 104, 105}));
  u3::bead::release(other);
  u3::bead::release(ib);
}

// Words a bead does not have read as 0 and are never written: the guard
// words around the bead, checked at teardown, stay intact.
TEST_F(Beads, WordsABeadDoesNotHave) {
  const std::int64_t ib = u3::bead::make_kept(2);
  ASSERT_GT(ib, 0);
  ASSERT_TRUE(u3::bead::set_word(ib, 1, 11));
  ASSERT_TRUE(u3::bead::set_word(ib, 2, 22));
  struct Case {
    const char *what;
    std::int64_t ibead, n;
  };
  const Case cases[] = {
      {"word 0", ib, 0},          {"word past the end", ib, 3}, {"negative word", ib, -1},
      {"bead number 0", 0, 1},    {"negative number", -5, 1},   {"a number no bead has", 4242, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(u3::bead::word(c.ibead, c.n), 0);
    EXPECT_FALSE(u3::bead::set_word(c.ibead, c.n, 99));
  }
  EXPECT_EQ(u3::bead::word(ib, 1), 11);
  EXPECT_EQ(u3::bead::word(ib, 2), 22);
  for (std::int64_t none : {0, -5, 4242}) {
    EXPECT_EQ(u3::bead::locate(none), 0) << none;
    EXPECT_EQ(u3::bead::length(none), 0) << none;
  }
  u3::bead::release(0);  // nothing to release
  u3::bead::release(ib);
}

}  // namespace
