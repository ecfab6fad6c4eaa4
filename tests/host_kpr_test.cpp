// Tests of the EO framework's column grouping U3_KPR in the engine stand-in:
// valid groups on random patterns, fixed entries left out, the layout of the
// group list and of the row pointers, the lower bound reached on banded and
// block patterns, and empty or ill-formed patterns.
#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "fixture.hpp"

namespace {

using Words = std::vector<std::int64_t>;

struct Pattern {
  std::int64_t nae = 0, ny = 0;
  Words irow, icol, fixed;
  void add(std::int64_t r, std::int64_t c, std::int64_t f = 0) {
    irow.push_back(r);
    icol.push_back(c);
    fixed.push_back(f);
  }
  std::int64_t nz() const { return static_cast<std::int64_t>(irow.size()); }
};

// What U3_KPR wrote, with every work array and both outputs guarded by
// sentinel words on each side.
struct Grouping {
  std::int64_t maxgrp = -7;
  Words igroup, ip;
  std::vector<std::vector<std::int64_t>> groups;
  std::vector<std::string> faults;  // writes outside an array
};

constexpr std::int64_t kSentinel = -424242;
constexpr std::size_t kGuard = 4;

Words guarded(std::int64_t n) { return Words(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)) + 2 * kGuard, kSentinel); }
bool guards_hold(const Words &w) {
  for (std::size_t i = 0; i < kGuard; ++i)
    if (w[i] != kSentinel || w[w.size() - 1 - i] != kSentinel) return false;
  return true;
}

Grouping run(const Pattern &p, std::int64_t nz) {
  Words ig = guarded(2 * p.ny), ip = guarded(p.nae + 1), w1 = guarded(p.ny), w2 = guarded(p.ny + 1),
        w3 = guarded(p.ny), w4 = guarded(nz), irow = p.irow, icol = p.icol;
  U3_SUP2[16] = 2;
  Grouping g;
  U3_KPR(&p.nae, &p.ny, &nz, irow.data(), icol.data(), p.fixed.data(), ig.data() + kGuard, &g.maxgrp,
         w1.data() + kGuard, ip.data() + kGuard, w2.data() + kGuard, w3.data() + kGuard, w4.data() + kGuard);
  const struct {
    const char *name;
    const Words &w;
  } arrays[] = {{"IGROUP", ig}, {"IP", ip}, {"work NY", w1}, {"work NY+1", w2}, {"work NY (2)", w3}, {"work NZ", w4}};
  for (const auto &a : arrays)
    if (!guards_hold(a.w)) g.faults.push_back(std::string("write outside ") + a.name);
  if (irow != p.irow || icol != p.icol) g.faults.push_back("pattern changed");
  g.igroup.assign(ig.begin() + kGuard, ig.end() - kGuard);
  g.ip.assign(ip.begin() + kGuard, ip.end() - kGuard);
  std::size_t at = 0;
  for (std::int64_t k = 0; k < g.maxgrp && at < g.igroup.size(); ++k) {
    std::int64_t n = g.igroup[at++];
    std::vector<std::int64_t> cols;
    for (std::int64_t j = 0; j < n && at < g.igroup.size(); ++j) cols.push_back(g.igroup[at++]);
    g.groups.push_back(std::move(cols));
  }
  return g;
}

Grouping run(const Pattern &p) { return run(p, p.nz()); }

// The widest row in distinct non-fixed columns: no grouping has fewer groups.
std::int64_t lower_bound(const Pattern &p) {
  std::vector<std::set<std::int64_t>> rows(static_cast<std::size_t>(p.nae));
  for (std::int64_t k = 0; k < p.nz(); ++k)
    if (p.fixed[static_cast<std::size_t>(k)] != 1) rows[static_cast<std::size_t>(p.irow[static_cast<std::size_t>(k)] - 1)].insert(p.icol[static_cast<std::size_t>(k)]);
  std::size_t w = 0;
  for (const auto &r : rows) w = std::max(w, r.size());
  return static_cast<std::int64_t>(w);
}

// Every fault of a grouping of P: groups that are empty or overrun the list,
// a column listed twice or out of range, two columns of one group in one
// row, a column with a non-fixed entry in no group, a column without one in
// a group.
std::vector<std::string> check(const Pattern &p, const Grouping &g) {
  std::vector<std::string> bad = g.faults;
  std::vector<std::int64_t> group(static_cast<std::size_t>(p.ny) + 1, -1);
  std::int64_t used = g.maxgrp;
  if (static_cast<std::int64_t>(g.groups.size()) != g.maxgrp) bad.push_back("group list shorter than MAXGRP");
  for (std::size_t k = 0; k < g.groups.size(); ++k) {
    if (g.groups[k].empty()) bad.push_back("empty group " + std::to_string(k + 1));
    used += static_cast<std::int64_t>(g.groups[k].size());
    for (std::int64_t c : g.groups[k]) {
      if (c < 1 || c > p.ny) {
        bad.push_back("column out of range: " + std::to_string(c));
        continue;
      }
      if (group[static_cast<std::size_t>(c)] >= 0) bad.push_back("column in two groups: " + std::to_string(c));
      group[static_cast<std::size_t>(c)] = static_cast<std::int64_t>(k);
    }
  }
  if (used > 2 * p.ny) bad.push_back("group list longer than 2 NY");
  std::vector<bool> has_entry(static_cast<std::size_t>(p.ny) + 1, false);
  std::set<std::pair<std::int64_t, std::int64_t>> row_group;  // (row, group) seen
  std::set<std::pair<std::int64_t, std::int64_t>> row_col;    // (row, column) seen
  for (std::int64_t k = 0; k < p.nz(); ++k) {
    if (p.fixed[static_cast<std::size_t>(k)] == 1) continue;
    std::int64_t r = p.irow[static_cast<std::size_t>(k)], c = p.icol[static_cast<std::size_t>(k)];
    has_entry[static_cast<std::size_t>(c)] = true;
    std::int64_t gc = group[static_cast<std::size_t>(c)];
    if (gc < 0) {
      bad.push_back("column with an entry in no group: " + std::to_string(c));
      continue;
    }
    if (!row_col.insert({r, c}).second) continue;  // the same column twice in a row
    if (!row_group.insert({r, gc}).second)
      bad.push_back("row " + std::to_string(r) + " twice in group " + std::to_string(gc + 1));
  }
  for (std::int64_t c = 1; c <= p.ny; ++c)
    if (!has_entry[static_cast<std::size_t>(c)] && group[static_cast<std::size_t>(c)] >= 0)
      bad.push_back("column without a grouped entry in a group: " + std::to_string(c));
  return bad;
}

std::string joined(const std::vector<std::string> &v) {
  std::string s;
  for (const auto &x : v) s += x + "; ";
  return s;
}

class HostKpr : public u3test::EngineTest {};

// Random patterns, with fixed columns, repeated entries, empty rows and
// columns, and entries in shuffled order: always a valid grouping, never
// below the lower bound.
TEST_F(HostKpr, GroupsAreValidOnRandomPatterns) {
  struct Case {
    std::int64_t nae, ny, per_row;
    double fixed_share;
    bool shuffled;
  };
  const Case cases[] = {{1, 1, 1, 0.0, false},     {5, 3, 3, 0.0, false},    {40, 60, 4, 0.0, false},
                        {60, 40, 6, 0.2, false},   {200, 200, 12, 0.1, true}, {300, 50, 20, 0.5, true},
                        {1000, 1500, 8, 0.05, true}, {50, 500, 2, 0.0, false}};
  std::mt19937_64 rng(10);
  for (const Case &c : cases) {
    for (int trial = 0; trial < 3; ++trial) {
      Pattern p;
      p.nae = c.nae;
      p.ny = c.ny;
      std::vector<std::int64_t> fixed_col(static_cast<std::size_t>(c.ny) + 1, 0);
      std::bernoulli_distribution fix(c.fixed_share);
      for (std::int64_t j = 1; j <= c.ny; ++j) fixed_col[static_cast<std::size_t>(j)] = fix(rng) ? 1 : 0;
      std::uniform_int_distribution<std::int64_t> col(1, c.ny), width(0, c.per_row);
      for (std::int64_t r = 1; r <= c.nae; ++r)
        for (std::int64_t e = width(rng); e > 0; --e) {
          std::int64_t j = col(rng);
          p.add(r, j, fixed_col[static_cast<std::size_t>(j)]);
        }
      if (c.shuffled) {
        std::vector<std::size_t> order(p.irow.size());
        for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
        std::shuffle(order.begin(), order.end(), rng);
        Pattern q = p;
        for (std::size_t k = 0; k < order.size(); ++k) {
          q.irow[k] = p.irow[order[k]];
          q.icol[k] = p.icol[order[k]];
          q.fixed[k] = p.fixed[order[k]];
        }
        p = q;
      }
      const std::string what = "NAE " + std::to_string(c.nae) + " NY " + std::to_string(c.ny) + " trial " +
                               std::to_string(trial);
      Grouping g = run(p);
      EXPECT_EQ(joined(check(p, g)), "") << what;
      EXPECT_GE(g.maxgrp, lower_bound(p)) << what;
      EXPECT_EQ(U3_SUP2[16], 2) << what;
    }
  }
}

// Entries flagged 1 take no part: columns that share a row only through a
// fixed entry may share a group, and a column whose entries are all fixed is
// in no group.  The groups come in the order of their smallest columns.
TEST_F(HostKpr, FixedEntriesAreLeftOut) {
  struct Case {
    const char *what;
    Words fixed;
    std::int64_t maxgrp;
  };
  // Rows 1: columns 1, 2; 2: columns 2, 3; 3: column 4.
  const Case cases[] = {
      {"nothing fixed", {0, 0, 0, 0, 0}, 2},
      {"column 2 fixed", {0, 1, 1, 0, 0}, 1},
      {"one entry of column 2 fixed", {0, 1, 0, 0, 0}, 2},
      {"only a flag of 1 counts", {0, 2, -1, 0, 0}, 2},
      {"everything fixed", {1, 1, 1, 1, 1}, 0},
  };
  for (const Case &c : cases) {
    Pattern p;
    p.nae = 3;
    p.ny = 4;
    const std::int64_t rows[] = {1, 1, 2, 2, 3}, cols[] = {1, 2, 2, 3, 4};
    for (std::size_t k = 0; k < 5; ++k) p.add(rows[k], cols[k], c.fixed[k]);
    Grouping g = run(p);
    EXPECT_EQ(joined(check(p, g)), "") << c.what;
    EXPECT_EQ(g.maxgrp, c.maxgrp) << c.what;
    if (c.maxgrp == 1) {
      EXPECT_EQ(Words(g.igroup.begin(), g.igroup.begin() + 4), (Words{3, 1, 3, 4})) << c.what;
    }
  }
  // Two columns sharing a row {1, 2}, {2, 3}: the layout 2, 1, 3, 1, 2 and MAXGRP 2.
  Pattern p;
  p.nae = 2;
  p.ny = 3;
  for (auto [r, c] : {std::pair{1, 1}, {1, 2}, {2, 2}, {2, 3}}) p.add(r, c);
  Grouping g = run(p);
  EXPECT_EQ(g.maxgrp, 2);
  EXPECT_EQ(Words(g.igroup.begin(), g.igroup.begin() + 5), (Words{2, 1, 3, 1, 2}));
}

// IP(i): the position of row i's first entry in a pattern sorted by row,
// fixed entries counted; an empty row points where the next row starts, and
// IP(NAE + 1) is one past the last entry.
TEST_F(HostKpr, RowPointersAsLaidOut) {
  struct Case {
    const char *what;
    std::int64_t nae;
    Words rows, fixed;
    Words ip;
  };
  const Case cases[] = {
      {"one entry a row", 3, {1, 2, 3}, {0, 0, 0}, {1, 2, 3, 4}},
      {"empty rows first, between and last", 5, {2, 2, 4, 4, 4}, {0, 1, 0, 1, 1}, {1, 1, 3, 3, 6, 6}},
      {"all fixed", 2, {1, 1, 2}, {1, 1, 1}, {1, 3, 4}},
      {"a row past NAE is after the last row", 2, {1, 2, 3}, {0, 0, 0}, {1, 2, 3}},
  };
  for (const Case &c : cases) {
    Pattern p;
    p.nae = c.nae;
    p.ny = 6;
    for (std::size_t k = 0; k < c.rows.size(); ++k) p.add(c.rows[k], static_cast<std::int64_t>(k) + 1, c.fixed[k]);
    Grouping g = run(p);
    EXPECT_EQ(g.ip, c.ip) << c.what;
    EXPECT_EQ(joined(g.faults), "") << c.what;
  }
}

// Structured patterns reach the lower bound: bands of every width (also
// lopsided and clipped at the ends), block tridiagonal, an arrow with a full
// last row, and a band with some columns fixed.
TEST_F(HostKpr, StructuredPatternsReachTheLowerBound) {
  struct Case {
    const char *what;
    std::int64_t n, below, above, block;
    bool arrow;
    std::int64_t fixed_every;  // fix every k-th column, 0 for none
  };
  const Case cases[] = {
      {"diagonal", 50, 0, 0, 1, false, 0},         {"tridiagonal", 200, 1, 1, 1, false, 0},
      {"band of 5", 2000, 2, 2, 1, false, 0},       {"band of 11", 1000, 5, 5, 1, false, 0},
      {"lopsided band", 500, 1, 6, 1, false, 0},    {"band wider than n", 4, 3, 3, 1, false, 0},
      {"block tridiagonal", 60, 1, 1, 7, false, 0}, {"arrow", 300, 1, 1, 1, true, 0},
      {"band, every 3rd fixed", 600, 3, 3, 1, false, 3},
  };
  for (const Case &c : cases) {
    Pattern p;
    const std::int64_t cols = c.n * c.block;
    p.nae = cols;
    p.ny = cols;
    for (std::int64_t r = 1; r <= cols; ++r) {
      const std::int64_t b = (r - 1) / c.block;  // block row
      for (std::int64_t j = 1; j <= cols; ++j) {
        const std::int64_t bj = (j - 1) / c.block;
        bool in = bj >= b - c.below && bj <= b + c.above;
        if (c.arrow && (r == cols || j == cols)) in = true;
        if (in) p.add(r, j, c.fixed_every > 0 && j % c.fixed_every == 0 ? 1 : 0);
      }
    }
    Grouping g = run(p);
    EXPECT_EQ(joined(check(p, g)), "") << c.what;
    EXPECT_EQ(g.maxgrp, lower_bound(p)) << c.what;
  }
}

// Rows so wide that the columns' intersection graph is not built: the
// grouping is still valid and reaches the lower bound on three overlapping
// rows of 5000 columns each.
TEST_F(HostKpr, WideRowsAreGroupedWithoutTheGraph) {
  Pattern p;
  p.nae = 3;
  p.ny = 10000;
  const std::int64_t first[] = {1, 5001, 2501};
  for (std::int64_t r = 1; r <= 3; ++r)
    for (std::int64_t j = first[r - 1]; j < first[r - 1] + 5000; ++j) p.add(r, j);
  Grouping g = run(p);
  EXPECT_EQ(joined(check(p, g)), "");
  EXPECT_EQ(g.maxgrp, 5000);
}

// No entries, sizes below 1 and entries outside the pattern's ranges: no
// group where there is nothing to group, nothing written outside the arrays.
TEST_F(HostKpr, EmptyAndIllFormedPatterns) {
  {
    Pattern p;
    p.nae = 3;
    p.ny = 2;
    Grouping g = run(p);
    EXPECT_EQ(g.maxgrp, 0);
    EXPECT_EQ(g.ip, (Words{1, 1, 1, 1}));
    EXPECT_EQ(joined(g.faults), "");
  }
  {
    Pattern p;
    p.nae = 2;
    p.ny = 2;
    p.add(1, 1);
    p.add(2, 2);
    Grouping g = run(p, -5);  // a negative NZ is no entry
    EXPECT_EQ(g.maxgrp, 0);
    EXPECT_EQ(g.ip, (Words{1, 1, 1}));
    EXPECT_EQ(joined(g.faults), "");
  }
  for (auto [nae, ny] : {std::pair<std::int64_t, std::int64_t>{0, 3}, {3, 0}, {-1, -1}}) {
    Pattern p;
    p.nae = nae;
    p.ny = ny;
    p.add(1, 1);
    Grouping g = run(p);
    EXPECT_EQ(g.maxgrp, 0) << nae << " " << ny;
    EXPECT_EQ(joined(g.faults), "") << nae << " " << ny;
    for (std::int64_t w : g.ip) EXPECT_EQ(w, kSentinel) << "IP written with NAE " << nae;
  }
  {
    // Rows and columns outside 1..NAE and 1..NY take no part.
    Pattern p;
    p.nae = 2;
    p.ny = 3;
    for (auto [r, c] : {std::pair{1, 1}, {1, 2}, {2, 0}, {2, 4}, {0, 3}, {3, 3}, {2, -7}}) p.add(r, c);
    Grouping g = run(p);
    EXPECT_EQ(g.maxgrp, 2);
    EXPECT_EQ(Words(g.igroup.begin(), g.igroup.begin() + 4), (Words{1, 1, 1, 2}));
    EXPECT_EQ(joined(g.faults), "");
  }
}

}  // namespace
