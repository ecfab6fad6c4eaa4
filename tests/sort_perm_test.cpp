// The sort with its permutation (U3_KB03B and its building blocks), the sort
// permutation bead and its application to vectors, U3_SORTBR, and the EO
// framework's sort that U3_SORTBR calls.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "numeric_fixture.hpp"

namespace {

using Words = std::vector<std::int64_t>;
using Reals = std::vector<double>;

class SortPerm : public u3test::EngineTest {};

// Keys and permutation as a stable sort of (key, position) gives them.
std::pair<Words, Words> stable_sorted(const Words &keys) {
  Words perm(keys.size());
  std::iota(perm.begin(), perm.end(), 1);
  std::stable_sort(perm.begin(), perm.end(),
                   [&](std::int64_t a, std::int64_t b) { return keys[a - 1] < keys[b - 1]; });
  Words sorted(keys.size());
  for (std::size_t k = 0; k < keys.size(); ++k) sorted[k] = keys[perm[k] - 1];
  return {sorted, perm};
}

// U3_KB03B on KEYS with a list of NSTACK entries: the keys and permutation.
std::pair<Words, Words> kb03b(Words keys, std::int64_t nstack) {
  const auto n = static_cast<std::int64_t>(keys.size());
  Words perm(keys.size(), -7), stack(static_cast<std::size_t>(std::max<std::int64_t>(nstack, 1)), -7);
  U3_KB03B(keys.data(), &n, &nstack, perm.data(), stack.data());
  return {keys, perm};
}

// An INTEGER bead of the test's own, made inside the simulation-bead
// brackets: words that lie in the plex and move under stress.
struct OwnBead {
  explicit OwnBead(const Words &w) : n(static_cast<std::int64_t>(w.size())), bead(u3test::kept_bead(w)) {}
  ~OwnBead() { DMS_FREEBD(&bead); }
  std::int64_t *at() const { return ib0() + u3host::bead_index(bead); }
  Words words() const { return Words(at(), at() + n); }
  std::int64_t n, bead;
};

Words bead_words(std::int64_t nbperm) {
  const std::int64_t loc = u3host::bead_index(nbperm);
  return Words(ib0() + loc, ib0() + loc + u3host::bead_length(nbperm));
}

TEST_F(SortPerm, SortsIntoKeyOrderWithTiesInTheirOrderOfInput) {
  Words decreasing(1000);
  std::iota(decreasing.rbegin(), decreasing.rend(), -400);
  Words increasing = decreasing;
  std::reverse(increasing.begin(), increasing.end());
  Words backwards(1000);
  std::iota(backwards.rbegin(), backwards.rend(), 1);
  struct Case {
    const char *what;
    Words keys;
    std::int64_t nstack;
    Words want_keys, want_perm;  // empty: those of a stable sort
  };
  const Case cases[] = {
      {"two 5s keep their order", {5, 3, 5, 1}, 4, {1, 3, 5, 5}, {4, 2, 1, 3}},
      {"one key", {42}, 1, {42}, {1}},
      {"100 equal keys", Words(100, 9), 100, Words(100, 9), {}},
      {"1000 decreasing keys, a list of 3", decreasing, 3, increasing, backwards},
      {"1000 decreasing keys, a list of 2", decreasing, 2, increasing, backwards},
      {"a list of 1: the finishing pass alone", {5, 3, 5, 1}, 1, {1, 3, 5, 5}, {4, 2, 1, 3}},
      {"a list of 0", {2, -1, 2, -1, 0}, 0, {-1, -1, 0, 2, 2}, {2, 4, 5, 1, 3}},
      {"signed extremes", {INT64_MAX, INT64_MIN, 0, -1, INT64_MAX, INT64_MIN}, 6,
       {INT64_MIN, INT64_MIN, -1, 0, INT64_MAX, INT64_MAX}, {2, 6, 4, 3, 1, 5}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const auto [keys, perm] = kb03b(c.keys, c.nstack);
    const auto [skeys, sperm] = stable_sorted(c.keys);
    EXPECT_EQ(keys, c.want_keys.empty() ? skeys : c.want_keys);
    EXPECT_EQ(perm, c.want_perm.empty() ? sperm : c.want_perm);
  }
}

TEST_F(SortPerm, NothingForNoKeysAndNoListForFewerThanTwo) {
  Words keys = {3, 1}, perm = {-7, -7}, stack = {-7, -7};
  for (std::int64_t n : {0, -3}) {
    const std::int64_t nstack = 2;
    U3_KB03B(keys.data(), &n, &nstack, perm.data(), stack.data());
    EXPECT_EQ(keys, (Words{3, 1}));
    EXPECT_EQ(perm, (Words{-7, -7}));
  }
  const std::int64_t two = 2, one = 1;
  U3_KB03B(keys.data(), &two, &one, perm.data(), stack.data());
  EXPECT_EQ(keys, (Words{1, 3}));
  EXPECT_EQ(perm, (Words{2, 1}));
  EXPECT_EQ(stack, (Words{-7, -7})) << "a list of 1 is not written";
}

// Random keys with many ties, in sizes around the finished-segment length
// and beyond, and lists from the smallest to one per key: always the keys
// and permutation of a stable sort.
TEST_F(SortPerm, RandomKeysWithTiesGiveTheStableSort) {
  std::mt19937_64 rng(20240611);
  for (std::int64_t n : {2, 3, 23, 24, 25, 49, 100, 777, 5000}) {
    for (std::int64_t distinct : {1, 2, 7, 50, 1000000}) {
      Words keys(static_cast<std::size_t>(n));
      std::uniform_int_distribution<std::int64_t> d(-distinct / 2, distinct / 2 + 1);
      for (auto &k : keys) k = d(rng);
      const auto want = stable_sorted(keys);
      for (std::int64_t nstack : {std::int64_t{2}, std::int64_t{3}, std::int64_t{17}, n, n + 5}) {
        SCOPED_TRACE("n " + std::to_string(n) + ", distinct " + std::to_string(distinct) +
                     ", list " + std::to_string(nstack));
        EXPECT_EQ(kb03b(keys, nstack), want);
      }
    }
  }
}

// Inputs in or near order, which the sort takes in one pass or whose pivots
// are easily unlucky, and long ones through every list size: the stable sort.
TEST_F(SortPerm, OrderedAndPatternedInputsGiveTheStableSort) {
  const std::int64_t n = 20000;
  std::mt19937_64 rng(4711);
  struct Case {
    const char *what;
    std::int64_t (*key)(std::int64_t i, std::mt19937_64 &rng);
  };
  const Case cases[] = {
      {"sorted with ties", [](std::int64_t i, std::mt19937_64 &) { return i / 7; }},
      {"non-increasing with ties", [](std::int64_t i, std::mt19937_64 &) { return -(i / 7); }},
      {"sorted, the smallest last",
       [](std::int64_t i, std::mt19937_64 &) { return i == n - 1 ? std::int64_t{-1} : i; }},
      {"reversed, the largest last",
       [](std::int64_t i, std::mt19937_64 &) { return i == n - 1 ? n : n - i; }},
      {"organ pipe", [](std::int64_t i, std::mt19937_64 &) { return std::min(i, n - i); }},
      {"saw teeth", [](std::int64_t i, std::mt19937_64 &) { return i % 100; }},
      {"interleaved halves",
       [](std::int64_t i, std::mt19937_64 &) { return i % 2 == 0 ? i : n - i; }},
      {"16 distinct values",
       [](std::int64_t, std::mt19937_64 &r) { return static_cast<std::int64_t>(r() % 16) - 8; }},
      {"random 64-bit keys",
       [](std::int64_t, std::mt19937_64 &r) { return static_cast<std::int64_t>(r()); }},
  };
  for (const Case &c : cases) {
    Words keys(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) keys[static_cast<std::size_t>(i)] = c.key(i, rng);
    const auto want = stable_sorted(keys);
    for (std::int64_t nstack : {std::int64_t{1}, std::int64_t{2}, std::int64_t{5}, n}) {
      SCOPED_TRACE(std::string(c.what) + ", list " + std::to_string(nstack));
      EXPECT_EQ(kb03b(keys, nstack), want);
    }
  }
}

TEST_F(SortPerm, BuildingBlocksPartitionRecordAndFinishASegment) {
  // The partition: nothing before ISPLIT comes after the pivot, everything
  // from it does.
  Words keys = {9, 4, 7, 4, 1, 8, 4, 6}, perm = {1, 2, 3, 4, 5, 6, 7, 8};
  const std::int64_t m = 1, last = 8;
  std::int64_t isplit = 0;
  const std::int64_t pk = keys[3], pp = perm[3];  // at (1 + 8) / 2 = 4
  U3_KB03XB(&m, &last, &isplit, keys.data(), perm.data());
  ASSERT_GE(isplit, 2);
  ASSERT_LE(isplit, 9);
  for (std::int64_t i = 1; i <= 8; ++i) {
    const auto k = keys[static_cast<std::size_t>(i - 1)], p = perm[static_cast<std::size_t>(i - 1)];
    const bool after = k > pk || (k == pk && p > pp);
    EXPECT_EQ(after, i >= isplit) << i;
  }
  // Recorded: two entries, the lower part in entry 1 linked to entry 2.
  const std::int64_t n = 8, k1 = 1, twoe = 2;
  Words stack = {(n + 1) * 80000 + 1, -7};
  std::int64_t l = 2;
  U3_KB03YB(&m, &last, &isplit, &k1, &l, keys.data(), &twoe, stack.data(), &n, perm.data());
  EXPECT_EQ(l, 3);
  EXPECT_EQ(std::abs(stack[0]), (n + 1) * 2 + 1);
  EXPECT_EQ(std::abs(stack[1]), (n + 1) * 80000 + isplit);
  EXPECT_EQ(stack[0] < 0, isplit - 1 <= twoe);
  EXPECT_EQ(stack[1] < 0, 8 - isplit + 1 <= twoe);
  // Nothing after the pivot: one that comes before it takes its place.
  Words top = {2, 5, 2, 2}, tperm = {1, 2, 3, 4};
  const std::int64_t four = 4, m1 = 1, k = 1;
  Words one_entry = {5 * 80000 + 1};
  std::int64_t l1 = 2, split = 5;
  U3_KB03YB(&m1, &four, &split, &k, &l1, top.data(), &twoe, one_entry.data(), &four, tperm.data());
  EXPECT_EQ(l1, 2);
  EXPECT_GT(one_entry[0], 0) << "to be partitioned again";
  EXPECT_NE(top[1], 5) << "the pivot's place holds one before it";
  // All equal to the pivot: finished.
  Words same = {3, 3}, sperm = {1, 1};
  const std::int64_t two = 2;
  Words entry = {3 * 80000 + 1};
  std::int64_t l2 = 2, past = 3;
  U3_KB03YB(&m1, &two, &past, &k, &l2, same.data(), &twoe, entry.data(), &two, sperm.data());
  EXPECT_EQ(entry[0], -(3 * 80000 + 1));
  EXPECT_EQ(l2, 2);
  // Shell sort of positions 3..6 only: the larger keys before it stay.
  Words seg = {90, 80, 4, 2, 3, 1, 0}, segp = {1, 2, 3, 4, 5, 6, 7};
  const std::int64_t first = 3;
  U3_KB03ZB(seg.data(), &four, &first, segp.data());
  EXPECT_EQ(seg, (Words{90, 80, 1, 2, 3, 4, 0}));
  EXPECT_EQ(segp, (Words{1, 2, 6, 4, 5, 3, 7}));
}

TEST_F(SortPerm, KeptPermutationReordersRealAndIntegerVectors) {
  const auto before = u3host::census();
  Words keys = {5, 3, 5, 1};
  const std::int64_t n = 4;
  std::int64_t nbperm = 0;
  U3_COMPUTE_SORT_PERM(keys.data(), &n, &nbperm);
  ASSERT_NE(nbperm, 0);
  EXPECT_EQ(keys, (Words{1, 3, 5, 5}));
  EXPECT_EQ(bead_words(nbperm), (Words{4, 4, 2, 1, 3}));
  EXPECT_EQ(u3host::census().sim_beads, before.sim_beads + 1);
  Reals r = {10.0, 20.0, 30.0, 40.0};
  U3_APPLY_SORT_PERM_RVEC(r.data(), &nbperm);
  EXPECT_EQ(r, (Reals{40.0, 20.0, 10.0, 30.0}));
  Words iv = {-1, -2, -3, -4};
  U3_APPLY_SORT_PERM_IVEC(iv.data(), &nbperm);
  EXPECT_EQ(iv, (Words{-4, -2, -1, -3}));
  EXPECT_EQ(bead_words(nbperm), (Words{4, 4, 2, 1, 3})) << "the bead is read, not changed";
  const std::int64_t kept = nbperm;
  U3_DESTROY_SORT_PERM(&nbperm);
  EXPECT_EQ(nbperm, kept);
  EXPECT_EQ(u3host::census(), before);
  const std::int64_t zero = 0;
  U3_DESTROY_SORT_PERM(&zero);
  U3_APPLY_SORT_PERM_RVEC(r.data(), &zero);
  EXPECT_EQ(r, (Reals{40.0, 20.0, 10.0, 30.0}));
  EXPECT_EQ(u3host::census(), before);
}

TEST_F(SortPerm, NoBeadForNoKeysOrWhenThePlexRefuses) {
  const auto before = u3host::census();
  Words keys = {2, 1};
  std::int64_t nbperm = -1;
  for (std::int64_t n : {0, -2}) {
    U3_COMPUTE_SORT_PERM(keys.data(), &n, &nbperm);
    EXPECT_EQ(nbperm, 0);
  }
  const std::int64_t two = 2;
  u3host::fail_allocation_at(1);
  U3_COMPUTE_SORT_PERM(keys.data(), &two, &nbperm);
  EXPECT_EQ(nbperm, 0);
  EXPECT_EQ(u3host::census(), before);
}

// Under relocation stress the bead's allocation moves every bead: keys and
// vectors that lie in beads of their own end as with copies outside the plex.
TEST_F(SortPerm, KeysAndVectorsMayLieInThePlex) {
  u3test::StressScope stress(true);
  const auto before = u3host::census();
  {
    std::mt19937_64 rng(7);
    Words init(300);
    for (auto &k : init) k = static_cast<std::int64_t>(rng() % 20);
    OwnBead keys(init), ivec(init);
    const auto [want_keys, want_perm] = stable_sorted(init);
    const std::int64_t n = 300;
    std::int64_t nbperm = 0;
    U3_COMPUTE_SORT_PERM(keys.at(), &n, &nbperm);
    ASSERT_NE(nbperm, 0);
    EXPECT_EQ(keys.words(), want_keys);
    Words w = bead_words(nbperm);
    EXPECT_EQ(Words(w.begin() + 1, w.end()), want_perm);
    U3_APPLY_SORT_PERM_IVEC(ivec.at(), &nbperm);
    EXPECT_EQ(ivec.words(), want_keys);
    // The permutation applied to its own words: still a gather of the old.
    Words self(w.begin() + 1, w.end()), want_self(300);
    for (std::size_t k = 0; k < 300; ++k) want_self[k] = self[static_cast<std::size_t>(self[k] - 1)];
    U3_APPLY_SORT_PERM_IVEC(ib0() + u3host::bead_index(nbperm) + 1, &nbperm);
    w = bead_words(nbperm);
    EXPECT_EQ(Words(w.begin() + 1, w.end()), want_self);
    U3_DESTROY_SORT_PERM(&nbperm);
  }
  EXPECT_EQ(u3host::census(), before);
}

// A bead that holds no permutation of 1..N is left alone with the vector.
TEST_F(SortPerm, ApplyLeavesAVectorAloneForABeadThatIsNoPermutation) {
  const Words beads[] = {
      {3, 1, 1, 2},   // a value twice
      {3, 1, 4, 2},   // a value beyond N
      {3, 0, 1, 2},   // a value below 1
      {5, 1, 2, 3},   // N beyond the bead
      {0},            // N of 0
      {-2, 1, 2},     // N below 0
  };
  for (const Words &b : beads) {
    SCOPED_TRACE(::testing::PrintToString(b));
    OwnBead bead(b);
    Reals r = {1.0, 2.0, 3.0, 4.0, 5.0};
    Words iv = {1, 2, 3, 4, 5};
    U3_APPLY_SORT_PERM_RVEC(r.data(), &bead.bead);
    U3_APPLY_SORT_PERM_IVEC(iv.data(), &bead.bead);
    EXPECT_EQ(r, (Reals{1.0, 2.0, 3.0, 4.0, 5.0}));
    EXPECT_EQ(iv, (Words{1, 2, 3, 4, 5}));
    EXPECT_EQ(bead.words(), b);
    if (b[0] >= 1 && b[0] == static_cast<std::int64_t>(b.size()) - 1) continue;
    const auto before = u3host::census();
    U3_DESTROY_SORT_PERM(&bead.bead);  // no bead of that shape: not released
    EXPECT_EQ(u3host::census(), before);
  }
  const std::int64_t none = 987654;
  Reals r = {1.0};
  U3_APPLY_SORT_PERM_RVEC(r.data(), &none);
  U3_DESTROY_SORT_PERM(&none);
  EXPECT_EQ(r, (Reals{1.0}));
}

TEST_F(SortPerm, SortbrSortsTheFirstArrayAndCarriesTheSecond) {
  Words ix = {3, 1, 2}, iy = {30, 10, 20};
  const std::int64_t n = 3;
  U3_SORTBR(&n, ix.data(), iy.data());
  EXPECT_EQ(ix, (Words{1, 2, 3}));
  EXPECT_EQ(iy, (Words{10, 20, 30}));
}

// The framework's sort is stable: rows of a pattern with many entries each
// keep their columns in the order given, for both flags.
TEST_F(SortPerm, FrameworkSortKeepsTheEntriesOfOneRowInTheirOrder) {
  std::mt19937_64 rng(99);
  for (std::int64_t n : {2, 10, 1000, 20000}) {
    Words rows(static_cast<std::size_t>(n)), cols(static_cast<std::size_t>(n));
    for (std::size_t k = 0; k < rows.size(); ++k) {
      rows[k] = static_cast<std::int64_t>(rng() % 13);
      cols[k] = static_cast<std::int64_t>(k) + 1;
    }
    const auto [want_rows, want_cols] = stable_sorted(rows);
    for (std::int64_t kflag : {1, 2}) {
      SCOPED_TRACE("n " + std::to_string(n) + ", flag " + std::to_string(kflag));
      Words x = rows, y = cols;
      SLATEC_ISORT(x.data(), y.data(), &n, &kflag);
      EXPECT_EQ(x, want_rows);
      EXPECT_EQ(y, kflag == 2 ? want_cols : cols);
    }
    Words x = rows, y = cols;
    U3_SORTBR(&n, x.data(), y.data());
    EXPECT_EQ(x, want_rows);
    EXPECT_EQ(y, want_cols);
  }
}

}  // namespace
