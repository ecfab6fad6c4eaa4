// Tests of the engine stand-in's plex: beads, scratch areas, relocation
// stress, guard words, census and allocation-failure injection.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "u3frame.hpp"
#include "u3host_problem.hpp"

namespace {

using u3host::Census;
using u3test::StressScope;

// `loc` is the index the allocator reported at that moment. Under stress a later allocation moves
// the bead, so the tests ask DMS_LOCATI or DMS_LOCATR again by `number` rather than rely on `loc`.
struct Bead {
  std::int64_t number = 0;
  std::int64_t loc = 0;
};

// Both allocators take the same arguments, so one call expression serves INTEGER and REAL beads. A
// failed allocation shows as `number` 0, which the stress test relies on.
Bead alloc(bool real, std::int64_t n) {
  Bead b;
  (real ? DMS_ALLOCR : DMS_ALLOCI)(&n, &b.number, &b.loc);
  return b;
}

void release(std::int64_t ibead) { DMS_FREEBD(&ibead); }

// Faults this test provoked on purpose: take them and leave the engine clean.
std::vector<std::string> take_faults() {
  // The texts are copied before the reset empties the engine, so the caller can still inspect them
  // afterwards.
  std::vector<std::string> f = u3host::guard_faults();
  u3host::reset();
  return f;
}

class HostPlex : public u3test::EngineTest {
 protected:
  // Several tests end with areas still alive, for example the one on disjoint areas, which never
  // releases its last 40 beads.
  HostPlex() { leaves_own_areas_ = true; }
};

TEST_F(HostPlex, BeadsOfBothKindsAreZeroedLocatedMeasuredAndReleased) {
  for (bool real : {false, true}) {
    SCOPED_TRACE(real ? "REAL" : "INTEGER");
    Bead b = alloc(real, 5);
    ASSERT_GT(b.number, 0);
    ASSERT_GT(b.loc, 0);
    // Either locator accepts a bead of either kind, and both must give the same index, since both
    // arrays are indexed in 8-byte words.
    EXPECT_EQ(DMS_LOCATI(&b.number), DMS_LOCATR(&b.number));
    std::int64_t loc = DMS_LOCATI(&b.number);
    for (std::int64_t k = 0; k < 5; ++k) EXPECT_EQ(ib0()[loc + k], 0);
    // Starting from -1 shows that the call really wrote the length.
    std::int64_t len = -1;
    DMS_LENTHM(&b.number, &len);
    EXPECT_EQ(len, 5);
    EXPECT_EQ(u3host::bead_is_real(b.number), real);
    release(b.number);
    // Once released, a bead number locates to 0 and measures 0. `len` still holds 5 here, so the 0
    // expected below must come from the second call.
    EXPECT_EQ(DMS_LOCATI(&b.number), 0);
    DMS_LENTHM(&b.number, &len);
    EXPECT_EQ(len, 0);
  }
  std::int64_t none = 0, wild = 123456;
  EXPECT_EQ(DMS_LOCATI(&none), 0);
  EXPECT_EQ(DMS_LOCATR(&wild), 0);
  EXPECT_EQ(u3host::census(), Census{});
}

TEST_F(HostPlex, LiveBeadsHaveDistinctNumbersAndDisjointAreas) {
  std::vector<Bead> beads;
  for (int i = 0; i < 40; ++i) beads.push_back(alloc(i % 2 == 1, 1 + i % 7));
  // Every third bead is released, 14 of the 40, and the next loop puts a new three-word bead in
  // each gap. Areas freed at various sizes (1 to 7 words) can thus be taken again while their
  // neighbours are alive.
  for (int i = 0; i < 40; i += 3) release(beads[static_cast<std::size_t>(i)].number);
  for (int i = 0; i < 40; i += 3) beads[static_cast<std::size_t>(i)] = alloc(false, 3);
  std::set<std::int64_t> numbers;
  // Write each bead's number into all its words, then read them all back.
  for (const Bead &b : beads) {
    // Numbers need only be unique among live beads; a new bead may carry the number of a released
    // one.
    ASSERT_TRUE(numbers.insert(b.number).second) << "bead number " << b.number << " twice";
    std::int64_t loc = DMS_LOCATI(&b.number), len = u3host::bead_length(b.number);
    // Because the numbers differ, two overlapping areas would show: the bead written later would
    // overwrite words of the earlier one, and the second loop would read a foreign number. That is
    // why writing and reading are separate passes.
    for (std::int64_t k = 0; k < len; ++k) ib0()[loc + k] = b.number;
  }
  for (const Bead &b : beads) {
    std::int64_t loc = DMS_LOCATI(&b.number), len = u3host::bead_length(b.number);
    for (std::int64_t k = 0; k < len; ++k) ASSERT_EQ(ib0()[loc + k], b.number);
  }
}

// The bracket is a flag that 1 sets and 0 clears, as in the engine: a
// second 1 does not nest, and the first 0 closes it.
TEST_F(HostPlex, BeadsMadeInsideSimulationBracketsAreCounted) {
  const std::int64_t open = 1, close = 0, other = 2;
  Bead plain = alloc(false, 2);
  DMS_SIMBEAD(&open);
  Bead a = alloc(false, 3);
  DMS_SIMBEAD(&open);  // no nesting: still the one bracket
  Bead b = alloc(true, 4);
  DMS_SIMBEAD(&close);  // closes it
  Bead c = alloc(true, 1);
  DMS_SIMBEAD(&close);
  DMS_SIMBEAD(&close);  // a close on a closed bracket changes nothing
  DMS_SIMBEAD(&other);  // nor does a flag other than 0 and 1
  Bead after = alloc(false, 1);
  Census want;
  // PLAIN, A and AFTER are INTEGER with 2 + 3 + 1 words, B and C are REAL with 4 + 1 words, which
  // makes 11. Guard words are not part of the count.
  want.int_beads = 3;
  want.real_beads = 2;
  want.sim_beads = 2;   // A and B
  want.call_beads = 3;  // PLAIN, C and AFTER
  want.words = 11;
  EXPECT_EQ(u3host::census(), want) << u3host::to_string(u3host::census());
  // This takes one bead from each side of the bracket: B (4 words, simulation) and PLAIN (2 words,
  // call), so 11 words become 5. A bead keeps the class it was made with, although the bracket is
  // closed by now.
  release(b.number);
  release(plain.number);
  want.real_beads = 1;
  want.int_beads = 2;
  want.sim_beads = 1;
  want.call_beads = 2;
  want.words = 5;
  EXPECT_EQ(u3host::census(), want) << u3host::to_string(u3host::census());
  release(after.number);
  release(c.number);
  --want.int_beads;
  --want.real_beads;
  want.call_beads = 0;
  want.words = 3;
  EXPECT_EQ(u3host::census(), want) << u3host::to_string(u3host::census());
  // The stand-in's own beads (a stream's) are no call's.
  const Census before = u3host::census();
  u3host::add_info_stream("Q1", u3host::StreamClass::heat, 1.0);
  Census now = u3host::census();
  // Only the sum is compared, so the test does not depend on which kind of bead a stream uses.
  EXPECT_GT(now.int_beads + now.real_beads, before.int_beads + before.real_beads);
  EXPECT_EQ(now.call_beads, 0);
  EXPECT_EQ(now.sim_beads, before.sim_beads);
  (void)a;
}

TEST_F(HostPlex, ScratchAreasAreZeroedKeepTheirIndexAndCount) {
  std::int64_t ni = 4, nd = 3;
  std::int64_t li = RTO_IMALLOC(&ni);
  std::int64_t ld = RTO_DMALLOC(&nd);
  ASSERT_GT(li, 0);
  ASSERT_GT(ld, 0);
  for (std::int64_t k = 0; k < 4; ++k) EXPECT_EQ(u3::IB(li + k), 0);
  for (std::int64_t k = 0; k < 3; ++k) EXPECT_EQ(u3::B(ld + k), 0.0);
  u3::IB(li) = 42;
  u3::B(ld + 2) = 2.5;
  // These 3200 words are never released. A scratch index has to stay valid across this growth,
  // while a raw address into the store would not.
  for (int i = 0; i < 50; ++i) alloc(false, 64);  // the store grows and moves
  EXPECT_EQ(u3::IB(li), 42);
  EXPECT_EQ(u3::B(ld + 2), 2.5);
  Census c = u3host::census();
  EXPECT_EQ(c.int_scratch, 1);
  EXPECT_EQ(c.real_scratch, 1);
  // The 7 words are the two scratch areas, 4 + 3; lengths count as requested, without guards.
  EXPECT_EQ(c.words, 7 + 50 * 64);
  RTO_IFREE(&li);
  RTO_DFREE(&ld);
  std::int64_t zero = 0;
  // Index 0 is accepted silently by both scratch releases, and the empty fault list below confirms
  // it. Bead 0 is treated differently: releasing it records a fault.
  RTO_IFREE(&zero);  // no-op
  RTO_DFREE(&zero);
  c = u3host::census();
  EXPECT_EQ(c.int_scratch + c.real_scratch, 0);
  EXPECT_TRUE(u3host::guard_faults().empty());
}

TEST_F(HostPlex, ReallocKeepsTheContentsAndZeroesNewWords) {
  struct Case {
    std::int64_t from, to;
  };
  // The cases grow, shrink, keep the size and go down to nothing. A resize to 0 words still
  // returns a live index, so the census shows one area of 0 words and the area must be released
  // like the others.
  for (Case c : {Case{5, 9}, Case{9, 3}, Case{4, 4}, Case{3, 0}}) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    std::int64_t loc = RTO_IMALLOC(&c.from);
    for (std::int64_t k = 0; k < c.from; ++k) u3::IB(loc + k) = 100 + k;
    std::int64_t nloc = RTO_IREALLOC(&loc, &c.to);
    ASSERT_GT(nloc, 0);
    // For 5 -> 9, words 0 to 4 keep 100 to 104 and words 5 to 8 must be 0. For 9 -> 3 only the
    // first three are compared.
    for (std::int64_t k = 0; k < c.to; ++k)
      EXPECT_EQ(u3::IB(nloc + k), k < c.from ? 100 + k : 0) << "word " << k + 1;
    EXPECT_EQ(u3host::census().int_scratch, 1);
    EXPECT_EQ(u3host::census().words, c.to);
    RTO_IFREE(&nloc);
  }
  // Index 0 is a fresh area, as for the C library's realloc.
  std::int64_t zero = 0, two = 2;
  std::int64_t fresh = RTO_IREALLOC(&zero, &two);
  EXPECT_GT(fresh, 0);
  RTO_IFREE(&fresh);
  EXPECT_TRUE(u3host::guard_faults().empty());
}

TEST_F(HostPlex, AddressesTurnIntoPlexIndicesInsideAndOutsideTheStore) {
  std::int64_t n = 6;
  std::int64_t loc = RTO_DMALLOC(&n);
  // REAL and INTEGER words are both 8 bytes wide and share one base, so an index is the same
  // whichever type the address has.
  const double *p = reinterpret_cast<const double *>(ib0()) + loc + 3;
  EXPECT_EQ(rto_dptr2plex_c(p), loc + 3);
  EXPECT_EQ(rto_iptr2plex_c(ib0() + loc), loc);
  // A vector outside the store (the framework's own) is reached through the
  // same offsets, below or above IB(0).
  std::vector<std::int64_t> outside(4, 7);
  std::int64_t k = rto_iptr2plex_c(outside.data() + 2);
  // The sum is done in unsigned arithmetic because `k` is negative when the vector lies below the
  // store. The multiplication and addition then wrap around to the right address instead of
  // overflowing a signed type.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(ib0()) + static_cast<std::uintptr_t>(k) * 8,
            reinterpret_cast<std::uintptr_t>(outside.data() + 2));
  // A null address maps to index 0, the value that also stands for "no area" in the other calls.
  EXPECT_EQ(rto_iptr2plex_c(nullptr), 0);
  RTO_DFREE(&loc);
}

TEST_F(HostPlex, StressMovesEveryBeadAndTheStoreButNotScratchOrTables) {
  StressScope stress(true);
  std::int64_t table = u3host::engine_table(2);
  u3::IB(table) = -5;
  std::vector<Bead> beads;
  std::int64_t n = 3;
  std::int64_t scratch = RTO_IMALLOC(&n);
  u3::IB(scratch + 2) = 77;
  for (int i = 0; i < 6; ++i) {
    beads.push_back(alloc(i % 2 == 1, 2 + i));
    // The mark is written through a fresh lookup, since allocating the next bead moves the ones
    // made before it.
    u3::IB(DMS_LOCATI(&beads.back().number)) = 1000 + i;
  }
  // The 24 rounds go six times through four kinds of allocation. In the failing kind, rounds 3, 11
  // and 19 refuse a bead and rounds 7, 15 and 23 a scratch area.
  for (int round = 0; round < 24; ++round) {
    std::int64_t one = 1, two = 2;
    // The area to be resized is made before the snapshot below. Otherwise its own allocation would
    // move the beads, and the check could pass without the resize moving anything.
    std::int64_t resized = round % 4 == 2 ? RTO_IMALLOC(&one) : 0;
    std::vector<std::int64_t> before;
    for (const Bead &b : beads) before.push_back(DMS_LOCATI(&b.number));
    const std::int64_t *store = ib0();
    // Any allocation moves them: a bead, a scratch area, a resize, and also
    // one that fails.
    std::int64_t extra = 0;
    if (round % 4 == 0) {
      extra = alloc(false, 1).number;
    } else if (round % 4 == 1) {
      std::int64_t s = RTO_DMALLOC(&one);
      RTO_DFREE(&s);
    } else if (round % 4 == 2) {
      resized = RTO_IREALLOC(&resized, &two);
      RTO_IFREE(&resized);
    } else {
      u3host::fail_allocation_at(1);
      const bool failed = round % 8 == 3 ? alloc(true, 2).number == 0 : RTO_IMALLOC(&two) == 0;
      EXPECT_TRUE(failed);
    }
    EXPECT_NE(ib0(), store) << "round " << round;
    for (std::size_t i = 0; i < beads.size(); ++i) {
      std::int64_t now = DMS_LOCATI(&beads[i].number);
      EXPECT_NE(now, before[i]) << "bead " << beads[i].number << " round " << round;
      EXPECT_EQ(u3::IB(now), 1000 + static_cast<std::int64_t>(i));
    }
    // The scratch and table indices were taken before the loop and are never looked up again, so
    // these reads fail if either area is shifted.
    EXPECT_EQ(u3::IB(scratch + 2), 77);
    EXPECT_EQ(u3::IB(table), -5);
    // Releasing the extra bead keeps the live set at the same six beads in every round.
    if (extra) release(extra);
  }
  RTO_IFREE(&scratch);
}

// A long random mix of allocations, resizes and releases of every kind and
// of sizes on both sides of the free lists' small classes, with and without
// stress, against a model of what must be alive: the contents of every area,
// the census and the guards stay right, and under stress every allocation
// moves every bead that was alive before it, and the store.
TEST_F(HostPlex, RandomSequencesKeepEveryAreaIntact) {
  // One entry of the model. `tag` is different for each area, and lengths stay below 400, so the
  // fill values tag * 1000 + k of two areas never coincide. Area 7 holds 7000, 7001 and so on,
  // area 8 starts at 8000.
  struct Area {
    std::int64_t id;  // bead number, or plex index of a scratch area
    std::int64_t len;
    std::int64_t tag;
    bool real;
  };
  auto fill = [](std::int64_t loc, const Area &a) {
    for (std::int64_t k = 0; k < a.len; ++k) u3::IB(loc + k) = a.tag * 1000 + k;
  };
  // The word count is passed apart from the area's length, because after a shrinking resize only
  // the shorter part can be compared.
  auto intact = [](std::int64_t loc, const Area &a, std::int64_t words) {
    for (std::int64_t k = 0; k < words; ++k)
      if (u3::IB(loc + k) != a.tag * 1000 + k) return false;
    return true;
  };
  for (bool stressed : {false, true}) {
    SCOPED_TRACE(stressed ? "stress" : "no stress");
    StressScope stress(stressed);
    // The second pass must not inherit areas from the first, as the model starts empty. A reset
    // keeps the stress setting, so it may follow the scope.
    u3host::reset();
    std::mt19937_64 rng(20240611);
    std::vector<Area> beads, scratch;
    std::int64_t tag = 1;
    for (int step = 0; step < 3000; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      std::vector<std::int64_t> before;
      for (const Area &b : beads) before.push_back(DMS_LOCATI(&b.id));
      const std::int64_t *store = ib0();
      const int op = static_cast<int>(rng() % 6);
      // The limit is 400 for about one request in four and 12 for the rest, so lengths run from 0
      // to 399 with small ones prevailing. A request of 0 words is valid and must still give a
      // positive number or index.
      std::int64_t n = static_cast<std::int64_t>(rng() % (rng() % 4 == 0 ? 400 : 12));
      bool allocated = true;
      if (op <= 1) {
        Area a{0, n, tag++, op == 1};
        std::int64_t loc = 0;
        (a.real ? DMS_ALLOCR : DMS_ALLOCI)(&n, &a.id, &loc);
        ASSERT_GT(a.id, 0);
        // The index comes from the bead number, not from `loc`, so this also checks that the new
        // number can be located.
        fill(DMS_LOCATI(&a.id), a);
        beads.push_back(a);
      } else if (op == 2) {
        Area a{0, n, tag++, rng() % 2 == 0};
        a.id = a.real ? RTO_DMALLOC(&n) : RTO_IMALLOC(&n);
        ASSERT_GT(a.id, 0);
        fill(a.id, a);
        scratch.push_back(a);
      } else if (op == 3 && !scratch.empty()) {
        // Areas of both kinds are resized through RTO_IREALLOC. `real` stays as it was, so the
        // census below requires a resize to keep the area's kind, and the release must match that
        // kind later.
        Area &a = scratch[rng() % scratch.size()];
        const std::int64_t moved = RTO_IREALLOC(&a.id, &n);
        ASSERT_GT(moved, 0);
        // The comparison has to precede the refill, which overwrites the kept words and gives any
        // new words the pattern of the model.
        ASSERT_TRUE(intact(moved, a, std::min(n, a.len))) << "contents kept by the resize";
        a.id = moved;
        a.len = n;
        fill(moved, a);
      } else if (op == 4 && !beads.empty()) {
        const std::size_t i = rng() % beads.size();
        release(beads[i].id);
        beads.erase(beads.begin() + static_cast<std::ptrdiff_t>(i));
        before.erase(before.begin() + static_cast<std::ptrdiff_t>(i));
        allocated = false;
      } else if (op == 5 && !scratch.empty()) {
        const std::size_t i = rng() % scratch.size();
        (scratch[i].real ? RTO_DFREE : RTO_IFREE)(&scratch[i].id);
        scratch.erase(scratch.begin() + static_cast<std::ptrdiff_t>(i));
        allocated = false;
      } else {
        // A resize or release drawn while there is nothing to act on lands here and does nothing;
        // the checks below still run.
        allocated = false;
      }
      if (stressed && allocated) {
        ASSERT_NE(ib0(), store);
        // The loop runs over `before`, not `beads`: a bead made in this step sits at the end of
        // `beads` and has no earlier index to compare.
        for (std::size_t i = 0; i < before.size(); ++i)
          ASSERT_NE(DMS_LOCATI(&beads[i].id), before[i]) << "bead " << beads[i].id;
      }
      // The expected census is rebuilt from the model at each step. No simulation bracket is
      // opened here, so all beads count as call beads and `sim_beads` stays 0.
      Census want;
      for (const Area &b : beads) {
        ASSERT_TRUE(intact(DMS_LOCATI(&b.id), b, b.len)) << "bead " << b.id;
        ++(b.real ? want.real_beads : want.int_beads);
        want.words += b.len;
      }
      want.call_beads = want.int_beads + want.real_beads;
      for (const Area &a : scratch) {
        ASSERT_TRUE(intact(a.id, a, a.len)) << "scratch area at " << a.id;
        ++(a.real ? want.real_scratch : want.int_scratch);
        want.words += a.len;
      }
      ASSERT_EQ(u3host::census(), want) << u3host::to_string(u3host::census());
      if (step % 250 == 0) {
        ASSERT_TRUE(u3host::check_guards());
      }
    }
    EXPECT_TRUE(u3host::check_guards());
  }
}

// Without the address sanitizer, the blocks the store has left stay poisoned
// for a while, so that a write through a kept address is caught as well.
TEST_F(HostPlex, StressCatchesAWriteThroughAStaleAddress) {
#if defined(__SANITIZE_ADDRESS__)
  // GCC announces the sanitizer by a macro, Clang through __has_feature. The second test is nested
  // because a preprocessor without __has_feature could not parse it within the same condition.
  GTEST_SKIP() << "the address sanitizer catches this write itself";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the address sanitizer catches this write itself";
#endif
#endif
  StressScope stress(true);
  Bead b = alloc(true, 4);
  // The pointer is formed from the store's base at this moment. The next allocation moves the
  // store, so `kept` then points into the block left behind.
  std::int64_t *kept = ib0() + DMS_LOCATR(&b.number);  // wrong: kept across an allocation
  Bead other = alloc(false, 1);
  *kept = 1;
  EXPECT_FALSE(u3host::check_guards());
  auto faults = take_faults();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("stale address"), std::string::npos) << faults[0];
  (void)other;
}

TEST_F(HostPlex, StressKeepsTheStoreBounded) {
  StressScope stress(true);
  std::vector<Bead> beads;
  for (int i = 0; i < 8; ++i) beads.push_back(alloc(false, 10));
  std::int64_t highest = 0;
  for (int i = 0; i < 3000; ++i) {
    std::int64_t n = 1 + i % 5;
    std::int64_t s = RTO_IMALLOC(&n);
    Bead b = alloc(true, 1 + i % 9);
    // The live beads hold 80 words, and each round adds at most 5 + 9 more before releasing them.
    // Over 3000 rounds the requests come to well over 6000 words, so a highest index below 400 is
    // possible only if released room is used again.
    highest = std::max({highest, s, DMS_LOCATR(&b.number)});
    release(b.number);
    RTO_IFREE(&s);
  }
  // About 110 words are alive at any time (with guards): the beads' region
  // alternates between two places above the scratch areas.
  EXPECT_LT(highest, 400);
}

TEST_F(HostPlex, GuardsCatchAnOverwriteOnEitherSide) {
  struct Case {
    const char *what;
    bool bead;
    bool after;
    bool by_release;  // noticed when the area is released, else by check_guards
  };
  const Case cases[] = {
      {"past a bead", true, true, false},   {"before a bead", true, false, false},
      {"past a scratch area", false, true, false}, {"before a scratch area", false, false, false},
      {"past a bead, at release", true, true, true}, {"past a scratch area, at release", false, true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::int64_t n = 4;
    Bead b = c.bead ? alloc(false, n) : Bead{};
    std::int64_t loc = c.bead ? DMS_LOCATI(&b.number) : RTO_IMALLOC(&n);
    // With four words at `loc`, the area spans loc to loc + 3, so loc + 4 and loc - 1 are the
    // nearest words outside it.
    u3::IB(c.after ? loc + n : loc - 1) = 12345;
    if (c.by_release) {
      // Here the release alone has to notice the damage; check_guards is not called, so the one
      // fault expected below can only come from it.
      if (c.bead) release(b.number);
      else RTO_IFREE(&loc);
    } else {
      EXPECT_FALSE(u3host::check_guards());
    }
    auto faults = take_faults();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find(c.after ? "after" : "before"), std::string::npos) << faults[0];
    EXPECT_NE(faults[0].find(c.bead ? "bead" : "scratch"), std::string::npos) << faults[0];
    // The report must name the plex index of the damaged word itself, not just the area it borders
    // on.
    EXPECT_NE(faults[0].find(std::to_string(c.after ? loc + n : loc - 1)), std::string::npos)
        << faults[0];
  }
}

TEST_F(HostPlex, GuardsCatchAWriteToReleasedWords) {
  Bead keep = alloc(false, 2);
  Bead gone = alloc(false, 3);
  // The index is taken before the release, because a released bead number locates to 0.
  std::int64_t stale = DMS_LOCATI(&gone.number);
  release(gone.number);
  // The poison pattern reads as NaN through the REAL view, so a calculation that uses released
  // words shows it in its result.
  EXPECT_TRUE(std::isnan(u3::B(stale))) << "released words are poisoned";
  u3::IB(stale + 1) = 9;
  EXPECT_FALSE(u3host::check_guards());
  auto faults = take_faults();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("belong to no area"), std::string::npos) << faults[0];
  (void)keep;
}

TEST_F(HostPlex, InvalidReleasesAreRecordedNotFatal) {
  struct Case {
    const char *what;
    // A plain function pointer is enough, because the lambdas capture nothing; each makes the
    // areas it needs itself.
    void (*act)();
    const char *says;
  };
  const Case cases[] = {
      {"unknown bead", [] { release(999); }, "never allocated"},
      {"bead 0", [] { release(0); }, "never allocated"},
      {"double bead release",
       [] {
         Bead b = alloc(true, 2);
         release(b.number);
         // Only this second release is at fault, so exactly one record is expected. The same holds
         // for the double scratch release.
         release(b.number);
       },
       "already released"},
      {"unknown scratch index",
       [] {
         std::int64_t bad = 77777;
         RTO_IFREE(&bad);
       },
       "not a live scratch area"},
      {"double scratch release",
       [] {
         std::int64_t n = 2, s = RTO_DMALLOC(&n);
         RTO_DFREE(&s);
         RTO_DFREE(&s);
       },
       "not a live scratch area"},
      {"release of the other kind",
       [] {
         std::int64_t n = 2, s = RTO_DMALLOC(&n);
         RTO_IFREE(&s);
       },
       "other kind"},
      {"resize of an unknown index",
       [] {
         std::int64_t bad = 55555, n = 3;
         // An unknown index gives the same 0 as a failed allocation, and in addition leaves a
         // fault record.
         EXPECT_EQ(RTO_IREALLOC(&bad, &n), 0);
       },
       "not a live scratch area"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    auto faults = take_faults();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find(c.says), std::string::npos) << faults[0];
  }
}

TEST_F(HostPlex, InjectedFailureHitsExactlyTheKthAllocation) {
  enum class Op { alloci, allocr, imalloc, dmalloc, irealloc };
  // A scratch area that the resizes grow by one word each time they work.
  std::int64_t area = 0, area_len = 0;
  // One allocation of each kind; returns whether it succeeded, and checks
  // that a failure is reported as the caller relies on.
  auto attempt = [&](Op op) {
    std::int64_t n = 3, ibead = -1, loc = -1;
    switch (op) {
      case Op::alloci:
      case Op::allocr:
        (op == Op::alloci ? DMS_ALLOCI : DMS_ALLOCR)(&n, &ibead, &loc);
        // On failure both the number and the index have to be 0; one without the other would
        // mislead a caller that tests only one of them.
        EXPECT_EQ(ibead == 0, loc == 0);
        return ibead != 0;
      case Op::imalloc: return RTO_IMALLOC(&n) != 0;
      case Op::dmalloc: return RTO_DMALLOC(&n) != 0;
      case Op::irealloc: {
        std::int64_t len = area_len + 1;
        std::int64_t moved = RTO_IREALLOC(&area, &len);
        // `area` and `area_len` change only on success, since after a failed resize the old area
        // is still the live one and the next resize starts from it.
        if (moved == 0) return false;
        area = moved;
        area_len = len;
        return true;
      }
    }
    return false;
  };
  // Allocations of every kind count alike: exactly the K-th of a mixed
  // sequence fails, and only once.
  const Op sequence[] = {Op::alloci, Op::imalloc, Op::irealloc, Op::allocr,
                         Op::dmalloc, Op::alloci,  Op::irealloc, Op::dmalloc};
  constexpr std::int64_t kOps = 8;
  for (std::int64_t k = 1; k <= kOps; ++k) {
    SCOPED_TRACE("k " + std::to_string(k));
    u3host::reset();
    area_len = 3;
    // This allocation precedes the arming, so it does not count towards K: K = 1 means the first
    // operation of the sequence. It does appear in allocation_count, which gives the expected 1 +
    // 8. The refused request is included in that total too.
    area = RTO_IMALLOC(&area_len);
    ASSERT_GT(area, 0);
    u3host::fail_allocation_at(k);
    std::int64_t made = 0;
    for (std::int64_t i = 1; i <= kOps; ++i) {
      const Op op = sequence[i - 1];
      const bool ok = attempt(op);
      EXPECT_EQ(ok, i != k) << "allocation " << i;
      // A resize replaces an area and adds none, so it is left out of `made`.
      if (ok && op != Op::irealloc) ++made;
    }
    EXPECT_EQ(u3host::allocation_count(), 1 + kOps);
    Census c = u3host::census();
    // Positions 3 and 7 of the sequence are the resizes. If one of them fails, all six other
    // operations succeed; otherwise one of those six is lost and five remain.
    const bool resize_fails = k == 3 || k == 7;
    EXPECT_EQ(made, resize_fails ? 6 : 5);
    EXPECT_EQ(c.int_beads + c.real_beads + c.int_scratch + c.real_scratch, 1 + made);
    EXPECT_EQ(area_len, resize_fails ? 4 : 5);
    // Each new area has 3 words. With K = 3 that is 3 * 6 + 4 = 22 words, with K = 1 it is 3 * 5 +
    // 5 = 20.
    EXPECT_EQ(c.words, 3 * made + area_len);
  }
  // A failed resize leaves the old area where and as it was.
  u3host::reset();
  std::int64_t n = 3, more = 8;
  std::int64_t old = RTO_IMALLOC(&n);
  u3::IB(old + 1) = 31;
  u3host::fail_allocation_at(1);
  EXPECT_EQ(RTO_IREALLOC(&old, &more), 0);
  EXPECT_EQ(u3::IB(old + 1), 31);
  EXPECT_EQ(u3host::census().words, 3);
  std::int64_t again = RTO_IREALLOC(&old, &more);  // one-shot: this one works
  ASSERT_GT(again, 0);
  EXPECT_EQ(u3::IB(again + 1), 31);
  RTO_IFREE(&again);
}

TEST_F(HostPlex, ImpossibleRequestsFailCleanly) {
  // A negative length and one of 2^40 words, which is 8 TiB, have to be refused by number 0 and
  // index 0, with no trace in the census.
  for (std::int64_t n : {std::int64_t{-1}, std::int64_t{1} << 40}) {
    SCOPED_TRACE(n);
    std::int64_t ibead = -1, loc = -1;
    DMS_ALLOCI(&n, &ibead, &loc);
    EXPECT_EQ(ibead, 0);
    EXPECT_EQ(loc, 0);
    EXPECT_EQ(RTO_DMALLOC(&n), 0);
  }
  EXPECT_EQ(u3host::census(), Census{});
}

TEST_F(HostPlex, ResetEmptiesThePlexAndKeepsTheStressSetting) {
  StressScope stress(true);
  std::int64_t one = 1;
  const std::int64_t open = 1;
  DMS_SIMBEAD(&open);
  alloc(false, 4);
  alloc(true, 4);
  RTO_IMALLOC(&one);
  u3host::engine_table(3);
  // The injection is left pending on purpose: fewer than five allocations follow before the reset,
  // so it has not struck yet.
  u3host::fail_allocation_at(5);
  u3host::reset();  // with beads, scratch and an open bracket left behind
  EXPECT_EQ(u3host::census(), Census{});
  EXPECT_EQ(u3host::allocation_count(), 0);
  EXPECT_TRUE(u3host::stress());
  Bead b = alloc(false, 1);
  EXPECT_EQ(b.number, 1);  // numbering starts again
  // The bracket opened above would have made this a simulation bead; the reset has closed it.
  EXPECT_EQ(u3host::census().sim_beads, 0);
  // With the bead above, these make seven allocations since the reset, which goes past the fifth,
  // where the pending failure would have struck.
  for (int i = 0; i < 6; ++i) EXPECT_NE(alloc(false, 1).number, 0);  // injection is off
}

TEST_F(HostPlex, EngineTablesStayOutsideTheCensusOfBeadsAndScratch) {
  std::int64_t t = u3host::engine_table(10);
  ASSERT_GT(t, 0);
  u3::IB(t + 9) = 5;
  Census want;
  want.engine_tables = 1;
  // The table's ten words do not appear in `words`, which stays 0; only the number of tables is
  // counted.
  EXPECT_EQ(u3host::census(), want);
  // Making a table is not counted as an allocation either.
  EXPECT_EQ(u3host::allocation_count(), 0);
  for (int i = 0; i < 30; ++i) alloc(true, 30);
  // The 900 words of beads added since must not shift the table; its index is held from the start,
  // and this reads the last of its ten words.
  EXPECT_EQ(u3::IB(t + 9), 5);
}

}  // namespace
