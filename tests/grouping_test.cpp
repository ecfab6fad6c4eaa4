// Column grouping: U3VGRP's bead (sizes, group list, row pointers) on small
// patterns, the row offset, fixed variables, its checks and messages; valid
// groups on random patterns and the lower bound on banded ones; a grouping
// read into a record, saved back and released with the census flat (also
// under relocation stress); U3FGRP.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "numeric_fixture.hpp"

namespace {

using Words = std::vector<std::int64_t>;

class Grouping : public u3test::EngineTest {};

struct Pattern {
  std::int64_t nae = 0, ny = 0;
  Words irow, icol;
  void add(std::int64_t r, std::int64_t c) {
    irow.push_back(r);
    icol.push_back(c);
  }
  std::int64_t nz() const { return static_cast<std::int64_t>(irow.size()); }
};

// The pattern of NAE rows over NY columns with the entries (row, column) given.
Pattern pattern(std::int64_t nae, std::int64_t ny,
                std::initializer_list<std::pair<std::int64_t, std::int64_t>> entries) {
  Pattern p;
  p.nae = nae;
  p.ny = ny;
  for (auto [r, c] : entries) p.add(r, c);
  return p;
}
// Row 1: columns 1, 2; row 2: columns 2, 3.
Pattern two_rows() { return pattern(2, 3, {{1, 1}, {1, 2}, {2, 2}, {2, 3}}); }

// Rows 1..NAE, columns in increasing order within each row (the order
// U3NPAT leaves).
Pattern banded(std::int64_t n, std::int64_t half) {
  Pattern p;
  p.nae = p.ny = n;
  for (std::int64_t i = 1; i <= n; ++i)
    for (std::int64_t j = std::max<std::int64_t>(1, i - half); j <= std::min(n, i + half); ++j) p.add(i, j);
  return p;
}
Pattern random_pattern(std::int64_t n, std::int64_t per_row, unsigned seed) {
  Pattern p;
  p.nae = p.ny = n;
  std::mt19937 rng(seed);
  for (std::int64_t i = 1; i <= n; ++i) {
    std::set<std::int64_t> cols;
    while (static_cast<std::int64_t>(cols.size()) < per_row) cols.insert(1 + static_cast<std::int64_t>(rng() % static_cast<unsigned>(n)));
    for (std::int64_t j : cols) p.add(i, j);
  }
  return p;
}

Words words_at(std::int64_t loc, std::int64_t n) { return Words(ib0() + loc, ib0() + loc + n); }
Words bead_words(std::int64_t ibead) {
  return ibead > 0 && u3host::bead_index(ibead) > 0 ? words_at(u3host::bead_index(ibead), u3host::bead_length(ibead))
                                                     : Words{};
}

// A grouping bead as the library left it.
struct Bead {
  Words head, list, ptr;
  std::vector<Words> groups;
};
Bead read_bead(std::int64_t nb) {
  Bead b;
  b.head = bead_words(nb);
  if (b.head.size() < 8) return b;
  b.list = bead_words(b.head[4]);
  b.ptr = bead_words(b.head[6]);
  std::size_t at = 0;
  for (std::int64_t g = 0; g < b.head[3] && at < b.list.size(); ++g) {
    const auto n = static_cast<std::size_t>(b.list[at]);
    b.groups.emplace_back(b.list.begin() + static_cast<std::ptrdiff_t>(at + 1),
                          b.list.begin() + static_cast<std::ptrdiff_t>(at + 1 + n));
    at += n + 1;
  }
  return b;
}

std::int64_t vgrp(const Pattern &p, std::int64_t rowoff = 0, std::int64_t ifxflg = 0, const Words &vattr = {}) {
  Words va = vattr.empty() ? Words(static_cast<std::size_t>(p.ny), 0) : vattr;
  std::int64_t nb = -5, ierr = -5;
  const std::int64_t nz = p.nz();
  U3VGRP(&p.nae, &p.ny, &nz, p.irow.data(), p.icol.data(), va.data(), &rowoff, &ifxflg, &nb, &ierr);
  EXPECT_EQ(ierr, 0);
  return nb;
}

void release(std::int64_t &nb) {
  U3FGRP(&nb);
  EXPECT_EQ(nb, 0);
}

// No two columns of a group share a row, no column is in two groups, and
// every column with an entry is in a group.
void expect_valid(const Pattern &p, const Bead &b) {
  std::vector<std::int64_t> group_of(static_cast<std::size_t>(p.ny) + 1, 0);
  for (std::size_t g = 0; g < b.groups.size(); ++g)
    for (std::int64_t j : b.groups[g]) {
      ASSERT_TRUE(j >= 1 && j <= p.ny) << j;
      ASSERT_EQ(group_of[static_cast<std::size_t>(j)], 0) << "column " << j << " in two groups";
      group_of[static_cast<std::size_t>(j)] = static_cast<std::int64_t>(g) + 1;
    }
  std::set<std::pair<std::int64_t, std::int64_t>> row_group;
  for (std::int64_t k = 0; k < p.nz(); ++k) {
    const std::int64_t g = group_of[static_cast<std::size_t>(p.icol[static_cast<std::size_t>(k)])];
    ASSERT_GT(g, 0) << "column " << p.icol[static_cast<std::size_t>(k)] << " in no group";
    EXPECT_TRUE(row_group.insert({p.irow[static_cast<std::size_t>(k)], g}).second)
        << "row " << p.irow[static_cast<std::size_t>(k)] << " has two columns of group " << g;
  }
}

TEST_F(Grouping, SmallPatternBeadLayoutAndRelease) {
  for (bool stress : {false, true}) {
    u3test::StressScope s(stress);
    const u3host::Census before = u3host::census();
    std::int64_t nb = vgrp(two_rows());
    ASSERT_GT(nb, 0);
    const Bead b = read_bead(nb);
    ASSERT_EQ(b.head.size(), 8u);
    EXPECT_EQ(Words(b.head.begin(), b.head.begin() + 4), (Words{3, 2, 4, 2}));
    EXPECT_EQ(Words(b.list.begin(), b.list.begin() + 5), (Words{2, 1, 3, 1, 2}));
    EXPECT_EQ(b.list.size(), 6u);
    EXPECT_EQ(b.ptr, (Words{1, 3, 5}));
    EXPECT_EQ(u3host::census().sim_beads, before.sim_beads + 3);
    EXPECT_EQ(u3host::census().int_scratch, before.int_scratch);
    release(nb);
    EXPECT_EQ(u3host::census(), before);
  }
}

TEST_F(Grouping, RowOffsetAndFixedVariables) {
  // ROWOFF 10, rows 11 to 13: the grouping of rows 1 to 3, IROW as given.
  Pattern p = pattern(3, 3, {{11, 1}, {11, 2}, {12, 2}, {12, 3}, {13, 1}});
  const Words given = p.irow;
  std::int64_t nb = vgrp(p, 10);
  EXPECT_EQ(p.irow, given);
  const Bead b = read_bead(nb);
  Pattern q = p;
  for (auto &r : q.irow) r -= 10;
  expect_valid(q, b);
  EXPECT_EQ(b.ptr, (Words{1, 3, 5, 6}));
  release(nb);

  // Column 2 fixed: with IFXFLG 1 (or any value but 0) its entries are left
  // out and it is in no group, so that columns 1 and 3 make one; with
  // IFXFLG 0 the flag is not read.
  const Pattern f = two_rows();
  Words vattr(3, 0);
  U3FXV(&vattr[1]);
  for (const std::int64_t ifx : {1, 2, -1}) {
    SCOPED_TRACE("IFXFLG " + std::to_string(ifx));
    nb = vgrp(f, 0, ifx, vattr);
    const Bead marked = read_bead(nb);
    EXPECT_EQ(marked.head[3], 1);
    ASSERT_EQ(marked.groups.size(), 1u);
    EXPECT_EQ(marked.groups[0], (Words{1, 3}));
    release(nb);
  }
  nb = vgrp(f, 0, 0, vattr);
  Bead fx = read_bead(nb);
  EXPECT_EQ(fx.head[3], 2);
  release(nb);
}

TEST_F(Grouping, ValidGroupsAndTheLowerBound) {
  // The gate's marker, word 8 of DMS_GLOBAL, lies above every column number
  // a grouping can hold.
  EXPECT_GE(DMS_GLOBAL[7], INT32_MAX);
  for (unsigned seed : {1u, 2u, 3u}) {
    const Pattern p = random_pattern(300, 6, seed);
    std::int64_t nb = vgrp(p);
    expect_valid(p, read_bead(nb));
    release(nb);
  }
  // A band of width 2 * half + 1: that many groups, the widest row.
  for (std::int64_t half : {0, 1, 2, 4}) {
    const Pattern p = banded(500, half);
    std::int64_t nb = vgrp(p);
    const Bead b = read_bead(nb);
    expect_valid(p, b);
    EXPECT_EQ(b.head[3], 2 * half + 1) << "half width " << half;
    release(nb);
  }
}

TEST_F(Grouping, ChecksAndMessages) {
  u3host::set_gate(u3host::Gate::all);
  Pattern p = pattern(1, 1, {{1, 1}});
  const Words vattr(1, 0);
  const struct {
    std::int64_t nae, ny, nz;
    std::int64_t number;
    const char *text;
  } cases[] = {{0, 1, 1, 1, "NAE <= 0"}, {1, -1, 1, 2, "NY <= 0"}, {1, 1, 0, 3, "NZ <= 0"},
               {0, 0, 0, 1, "NAE <= 0"}};
  for (const auto &c : cases) {
    u3host::clear_logs();
    const u3host::Census before = u3host::census();
    std::int64_t nb = -5, ierr = -5, rowoff = 0, ifx = 0;
    U3VGRP(&c.nae, &c.ny, &c.nz, p.irow.data(), p.icol.data(), vattr.data(), &rowoff, &ifx, &nb, &ierr);
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(nb, -5);
    EXPECT_EQ(u3host::census(), before);
    ASSERT_EQ(u3host::gate_calls().size(), 1u);
    const auto &g = u3host::gate_calls()[0];
    EXPECT_EQ(g.name, "u3vgrp  ");
    EXPECT_EQ(g.args[0], 1);
    EXPECT_EQ(g.args[1], c.number);
    EXPECT_EQ(g.args[2], PPEXEC_USER[6]);
    EXPECT_EQ(g.args[3], PPEXEC_USER[1]);
    EXPECT_EQ((Words{g.args[4], g.args[5], g.args[6]}), (Words{0, 0, 2}));
    ASSERT_EQ(u3host::printed().size(), 1u);
    ASSERT_EQ(u3host::printed()[0].size(), 1u);
    EXPECT_EQ(u3host::printed()[0][0], u3test::pad(std::string("      ") + c.text, 80));
  }
  // A negative row offset: no grouping, no message, nothing left, IROW alone.
  u3host::clear_logs();
  const u3host::Census before = u3host::census();
  std::int64_t nb = -5, ierr = -5, rowoff = -1, ifx = 0, one = 1;
  U3VGRP(&one, &one, &one, p.irow.data(), p.icol.data(), vattr.data(), &rowoff, &ifx, &nb, &ierr);
  EXPECT_EQ(nb, 0);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(u3host::gate_calls().empty());
  EXPECT_EQ(p.irow, Words{1});
  EXPECT_EQ(u3host::census(), before);

  // U3FGRP: "NBGRP <= 0" for 0 and -3; a number naming no bead is left.
  for (std::int64_t bad : {0, -3}) {
    u3host::clear_logs();
    std::int64_t n = bad;
    U3FGRP(&n);
    EXPECT_EQ(n, bad);
    ASSERT_EQ(u3host::gate_calls().size(), 1u);
    EXPECT_EQ(u3host::gate_calls()[0].name, "u3fgrp  ");
    EXPECT_EQ(u3host::gate_calls()[0].args[1], 1);
    ASSERT_EQ(u3host::printed().size(), 1u);
    EXPECT_EQ(u3host::printed()[0][0], u3test::pad("      NBGRP <= 0", 80));
  }
  std::int64_t none = 999999;
  U3FGRP(&none);
  EXPECT_EQ(none, 999999);
}

TEST_F(Grouping, ReadSaveAndRelease) {
  for (bool stress : {false, true}) {
    u3test::StressScope s(stress);
    const u3host::Census before = u3host::census();
    const Pattern p = banded(40, 2);
    std::int64_t nb = vgrp(p);
    const Bead b = read_bead(nb);

    std::int64_t ih = -1;
    U3VGRP_READ_FM_BEAD(&nb, &ih);
    ASSERT_GT(ih, 0);
    const Words rec = words_at(ih, 8);
    EXPECT_EQ(Words(rec.begin(), rec.begin() + 4), Words(b.head.begin(), b.head.begin() + 4));
    EXPECT_EQ(words_at(rec[4], 80), b.list);
    EXPECT_EQ(words_at(rec[6], 41), b.ptr);
    EXPECT_EQ(u3host::census().int_scratch, before.int_scratch + 3);

    std::int64_t copy = -1;
    U3VGRP_SAVE_TO_BEAD(&ih, &copy);
    ASSERT_GT(copy, 0);
    const Bead c = read_bead(copy);
    EXPECT_EQ(Words(c.head.begin(), c.head.begin() + 4), Words(b.head.begin(), b.head.begin() + 4));
    EXPECT_NE(c.head[4], b.head[4]);
    EXPECT_NE(c.head[6], b.head[6]);
    EXPECT_EQ(c.list, b.list);
    EXPECT_EQ(c.ptr, b.ptr);

    // The caller releases the record: word 7's array, word 5's, the record.
    for (std::int64_t loc : {rec[6], rec[4], ih}) RTO_IFREE(&loc);
    release(copy);
    release(nb);
    EXPECT_EQ(u3host::census(), before);
  }
}

// Each allocation of U3VGRP, and of a read and a save, refused in turn: no
// bead, or a whole one, and nothing left behind.
TEST_F(Grouping, RefusedAllocations) {
  const Pattern p = banded(30, 1);
  const u3host::Census before = u3host::census();
  std::int64_t start = u3host::allocation_count();
  std::int64_t nb = vgrp(p);
  const std::int64_t n_group = u3host::allocation_count() - start;
  const Bead whole = read_bead(nb);
  EXPECT_GE(n_group, 9);
  for (std::int64_t k = 1; k <= n_group; ++k) {
    u3host::fail_allocation_at(k);
    std::int64_t got = vgrp(p);
    u3host::fail_allocation_at(0);
    EXPECT_EQ(got, 0) << "allocation " << k;
    release(nb);
    EXPECT_EQ(u3host::census(), before) << "allocation " << k;
    nb = vgrp(p);
  }
  start = u3host::allocation_count();
  std::int64_t ih = 0;
  U3VGRP_READ_FM_BEAD(&nb, &ih);
  const std::int64_t n_read = u3host::allocation_count() - start;
  const Words rec = words_at(ih, 8);
  for (std::int64_t k = 1; k <= n_read; ++k) {
    u3host::fail_allocation_at(k);
    std::int64_t other = -1;
    U3VGRP_READ_FM_BEAD(&nb, &other);
    u3host::fail_allocation_at(0);
    EXPECT_EQ(other, 0) << "allocation " << k;
  }
  for (std::int64_t k = 1; k <= 3; ++k) {
    u3host::fail_allocation_at(k);
    std::int64_t copy = -1;
    U3VGRP_SAVE_TO_BEAD(&ih, &copy);
    u3host::fail_allocation_at(0);
    EXPECT_EQ(copy, 0) << "allocation " << k;
  }
  for (std::int64_t loc : {rec[6], rec[4], ih}) RTO_IFREE(&loc);
  EXPECT_EQ(read_bead(nb).list, whole.list);
  release(nb);
  EXPECT_EQ(u3host::census(), before);
}

TEST_F(Grouping, ReadAndSaveOfNothing) {
  const u3host::Census before = u3host::census();
  const std::int64_t allocations = u3host::allocation_count();
  std::int64_t nb = 7, zero = 0;
  U3VGRP_SAVE_TO_BEAD(&zero, &nb);
  EXPECT_EQ(nb, 0);
  // NBVGRP 0 or negative: IH left as it was.
  for (std::int64_t n : {0, -4}) {
    std::int64_t ih = 123;
    U3VGRP_READ_FM_BEAD(&n, &ih);
    EXPECT_EQ(ih, 123);
  }
  EXPECT_EQ(u3host::allocation_count(), allocations);
  // A bead whose sizes are not positive, and one that is gone: IH 0.
  std::int64_t bad = u3test::kept_bead({3, 0, 4, 1, 0, 0, 0, 0});
  std::int64_t ih = 123;
  U3VGRP_READ_FM_BEAD(&bad, &ih);
  EXPECT_EQ(ih, 0);
  DMS_FREEBD(&bad);
  ih = 123;
  U3VGRP_READ_FM_BEAD(&bad, &ih);
  EXPECT_EQ(ih, 0);
  EXPECT_EQ(u3host::census(), before);
}

}  // namespace
