// The permutations that compress an EO problem: the records of the three
// create routines (keep patterns, each reason to drop, N = 0), the
// self-inverse property over random patterns, rows and columns mapped into
// the compressed numbering (also from arrays that lie in the plex while the
// store moves), compressed to full with its out-of-range lines, and refused
// allocations.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "fixture.hpp"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;
using Words = std::vector<std::int64_t>;

class EoPerm : public u3test::EngineTest {
 protected:
  // Every record and array a test gets is released at its end.
  void TearDown() override {
    for (const std::int64_t loc : owned_) RTO_IFREE(&loc);
    EngineTest::TearDown();
  }
  std::int64_t own(std::int64_t loc) {
    if (loc != 0) owned_.push_back(loc);
    return loc;
  }

  // The variables' attribute words: fixed where KEEP is 0.
  static Words vattr(const std::vector<int> &keep) {
    Words v(keep.size(), 0);
    for (std::size_t j = 0; j < keep.size(); ++j) {
      const std::int64_t type = static_cast<std::int64_t>(j % 7);
      U3VPPT(&v[j], &type);
      if (!keep[j]) U3FXV(&v[j]);
    }
    return v;
  }

  // A record's words, N + 3 of them from its plex index.
  static Words record(std::int64_t lperm) {
    return Words(ib0() + lperm, ib0() + lperm + ib0()[lperm]);
  }
  // N words of a mapped index array.
  static Words mapped(std::int64_t m, std::int64_t n) { return Words(ib0() + m, ib0() + m + n); }

  struct Made {
    std::int64_t lperm = -9, nc = -9;
  };
  Made var_create(const Words &va, std::int64_t n) {
    Made r;
    ZQ_U3PERM_VAR_CREATE(va.data(), &n, &r.lperm, &r.nc);
    own(r.lperm);
    return r;
  }
  Made eqn_create(const Words &ea) {
    Made r;
    const auto n = static_cast<std::int64_t>(ea.size());
    ZQ_U3PERM_EQN_CREATE(ea.data(), &n, &r.lperm, &r.nc);
    own(r.lperm);
    return r;
  }
  Made jac_create(const Words &ea, const Words &va, const Words &irow, const Words &icol) {
    Made r;
    const auto n = static_cast<std::int64_t>(irow.size());
    ZQ_U3PERM_JAC_CREATE(ea.data(), va.data(), irow.data(), icol.data(), &n, &r.lperm, &r.nc);
    own(r.lperm);
    return r;
  }

 private:
  std::vector<std::int64_t> owned_;
};

// An equation's attribute word: included or not, its math type, and other
// fields set that must not matter.
std::int64_t eqn(bool excluded, std::int64_t mt) {
  std::int64_t w = std::int64_t{7} << 20;
  const std::int64_t spec = 3, conn = 1;
  const double neg = -1.0;
  U3R_SET_PRECON2(&w, &spec, &conn);
  U3RPSN(&w, &neg);
  U3RPMT(&w, &mt);
  if (excluded) U3UNCR(&w);
  return w;
}

// The record a keep pattern gives: N + 3, p, N, NC.
Words rec(const Words &p, std::int64_t nc) {
  const auto n = static_cast<std::int64_t>(p.size());
  Words r = {n + 3};
  r.insert(r.end(), p.begin(), p.end());
  r.push_back(n);
  r.push_back(nc);
  return r;
}

TEST_F(EoPerm, VariableRecordsOfKeepPatterns) {
  struct Case {
    const char *what;
    std::vector<int> keep;  // 1 kept, 0 fixed
    Words p;
    std::int64_t nc;
  };
  const Case cases[] = {
      {"dropped, kept, dropped, kept, kept", {0, 1, 0, 1, 1}, {5, 2, 4, 3, 1}, 3},
      {"all kept: identity", {1, 1, 1, 1}, {1, 2, 3, 4}, 4},
      {"all dropped: identity", {0, 0, 0}, {1, 2, 3}, 0},
      {"N = 0", {}, {}, 0},
      {"one kept", {1}, {1}, 1},
      {"one dropped", {0}, {1}, 0},
      {"kept items of the tail fill the front holes from the back", {0, 0, 1, 1}, {4, 3, 2, 1}, 2},
      {"dropped tail items stay, the last hole stays", {1, 0, 1, 0}, {1, 3, 2, 4}, 2},
      {"dropped in the middle", {1, 1, 0, 1, 1, 0, 1}, {1, 2, 7, 4, 5, 6, 3}, 5},
  };
  for (const Case &c : cases) {
    const Made m = var_create(vattr(c.keep), static_cast<std::int64_t>(c.keep.size()));
    ASSERT_GT(m.lperm, 0) << c.what;
    EXPECT_EQ(m.nc, c.nc) << c.what;
    EXPECT_EQ(record(m.lperm), rec(c.p, c.nc)) << c.what;
  }
}

TEST_F(EoPerm, NegativeCountIsARecordOfNoItems) {
  const Words va = vattr({1, 0});
  const Made m = var_create(va, -4);
  ASSERT_GT(m.lperm, 0);
  EXPECT_EQ(m.nc, 0);
  EXPECT_EQ(record(m.lperm), (Words{3, 0, 0}));
}

TEST_F(EoPerm, EquationsAreDroppedWhenExcludedOrOfMathTypeFive) {
  const Words ea = {
      eqn(false, 0),  // kept
      eqn(true, 0),   // excluded
      eqn(false, 5),  // math type 5, though included
      eqn(false, 3),  // kept
      eqn(true, 5),   // both
      eqn(false, 4),  // kept
      eqn(true, 2),   // excluded whatever its type
      eqn(false, 1),  // kept
  };
  // kept: 1, 4, 6, 8; the holes at 2 and 3 take 8 and 6.
  const Made m = eqn_create(ea);
  EXPECT_EQ(m.nc, 4);
  EXPECT_EQ(record(m.lperm), rec({1, 8, 6, 4, 5, 3, 7, 2}, 4));
}

// Three equations (2 excluded, 3 of math type 5) and four variables (3 fixed).
struct Model {
  Words ea = {eqn(false, 0), eqn(true, 0), eqn(false, 5)};
  Words va;
  // Entries: (row, column) and whether a compressed problem keeps them.
  Words irow = {1, 1, 2, 1, 3, 1, 2, 3, 1};
  Words icol = {1, 3, 2, 4, 1, 2, 4, 3, 3};
};

TEST_F(EoPerm, JacobianEntriesAreDroppedForEachOfTheThreeReasons) {
  Model md;
  md.va = vattr({1, 1, 0, 1});
  // entry:  1 kept; 2 column fixed; 3 row excluded; 4 kept; 5 row of math
  // type 5; 6 kept; 7 row excluded; 8 row type 5 and column fixed; 9 column fixed.
  const Made m = jac_create(md.ea, md.va, md.irow, md.icol);
  EXPECT_EQ(m.nc, 3);
  // kept 1, 4, 6: the holes at 2 and 3 take 6 and 4.
  EXPECT_EQ(record(m.lperm), rec({1, 6, 4, 3, 5, 2, 7, 8, 9}, 3));
}

TEST_F(EoPerm, KeptItemsFillTheFrontAndThePermutationIsItsOwnInverse) {
  std::mt19937_64 rng(20240523);
  for (int round = 0; round < 400; ++round) {
    const std::size_t n = round < 20 ? static_cast<std::size_t>(round) : rng() % 300;
    const double share = static_cast<double>(rng() % 101) / 100.0;
    std::vector<int> keep(n);
    for (auto &k : keep) k = std::uniform_real_distribution<double>(0, 1)(rng) < share;
    const Made m = var_create(vattr(keep), static_cast<std::int64_t>(n));
    ASSERT_GT(m.lperm, 0);
    const Words r = record(m.lperm);
    const auto nn = static_cast<std::int64_t>(n);
    ASSERT_EQ(r.size(), n + 3);
    EXPECT_EQ(r[n + 1], nn);
    const std::int64_t nc = std::count(keep.begin(), keep.end(), 1);
    EXPECT_EQ(m.nc, nc);
    EXPECT_EQ(r[n + 2], nc);
    for (std::int64_t k = 1; k <= nn; ++k) {
      const std::int64_t pk = r[static_cast<std::size_t>(k)];
      ASSERT_TRUE(pk >= 1 && pk <= nn) << "round " << round << ", p(" << k << ") = " << pk;
      EXPECT_EQ(r[static_cast<std::size_t>(pk)], k) << "round " << round << ": p(p(" << k << "))";
      EXPECT_EQ(keep[static_cast<std::size_t>(pk - 1)] == 1, k <= nc)
          << "round " << round << ": item " << pk << " at position " << k;
      if (pk != k) {
        EXPECT_NE(k <= nc, pk <= nc) << "an exchange across NC";
      }
    }
  }
}

TEST_F(EoPerm, RowsAndColumnsAreMappedIntoTheCompressedNumbering) {
  Model md;
  md.va = vattr({0, 1, 1, 1});  // variable 1 fixed
  md.ea = {eqn(true, 0), eqn(false, 0), eqn(false, 1)};
  md.irow = {1, 3, 2, 2, 3, 1, 3};
  md.icol = {2, 4, 3, 1, 2, 4, 3};
  // kept entries: 2 (3,4), 3 (2,3), 5 (3,2), 7 (3,3); dropped 1, 4, 6.
  const Made eq = eqn_create(md.ea), var = var_create(md.va, 4),
             jac = jac_create(md.ea, md.va, md.irow, md.icol);
  // Equations: p = (3, 2, 1), NC 2.  Variables: p = (4, 2, 3, 1), NC 3.
  // Entries: p = (7, 2, 3, 5, 4, 6, 1), NC 4.
  ASSERT_EQ(record(eq.lperm), rec({3, 2, 1}, 2));
  ASSERT_EQ(record(var.lperm), rec({4, 2, 3, 1}, 3));
  ASSERT_EQ(record(jac.lperm), rec({7, 2, 3, 5, 4, 6, 1}, 4));
  std::int64_t rows = -9, cols = -9;
  ZQ_U3PERM_JAC_COPY_APPLY_ROW(&jac.lperm, &eq.lperm, md.irow.data(), &rows);
  ZQ_U3PERM_JAC_COPY_APPLY_COL(&jac.lperm, &var.lperm, md.icol.data(), &cols);
  own(rows);
  own(cols);
  ASSERT_GT(rows, 0);
  ASSERT_GT(cols, 0);
  // Element k: row / column of entry p(k) in permuted numbering.  Row 3 is
  // at position 1, row 2 at 2, row 1 at 3; column 4 at 1, 1 at 4.
  EXPECT_EQ(mapped(rows, 7), (Words{1, 1, 2, 1, 2, 3, 3}));
  EXPECT_EQ(mapped(cols, 7), (Words{3, 1, 3, 2, 4, 1, 2}));
  // The kept entries in compressed numbering, each within the compressed sizes.
  for (std::int64_t k = 1; k <= jac.nc; ++k) {
    const std::int64_t e = ib0()[jac.lperm + k];
    EXPECT_EQ(ZQ_U3PERM_COMP2UNCOMP(&eq.lperm, &ib0()[rows + k - 1]), md.irow[e - 1]);
    EXPECT_EQ(ZQ_U3PERM_COMP2UNCOMP(&var.lperm, &ib0()[cols + k - 1]), md.icol[e - 1]);
  }
}

// Where a caller's array lies: in its own memory, in a scratch area of the
// plex (which keeps its index when the store moves) or in a bead (which
// moves to another index as well).
enum class Lies { caller, scratch, bead };

// WORDS where LIES says; at() is their address now.
class Placed {
 public:
  Placed(const Words &w, Lies lies) : words_(w), lies_(lies) {
    const std::int64_t n = std::max<std::int64_t>(static_cast<std::int64_t>(w.size()), 1);
    if (lies_ == Lies::scratch) loc_ = RTO_IMALLOC(&n);
    if (lies_ == Lies::bead) DMS_ALLOCI(&n, &bead_, &loc_);
    std::copy(w.begin(), w.end(), where());
  }
  ~Placed() {
    if (lies_ == Lies::scratch) RTO_IFREE(&loc_);
    if (lies_ == Lies::bead) DMS_FREEBD(&bead_);
  }
  Placed(const Placed &) = delete;
  Placed &operator=(const Placed &) = delete;
  const std::int64_t *at() { return where(); }

 private:
  std::int64_t *where() {
    switch (lies_) {
      case Lies::scratch: return ib0() + loc_;
      case Lies::bead: return ib0() + u3host::bead_index(bead_);
      case Lies::caller: break;
    }
    return words_.data();
  }

  Words words_;
  Lies lies_;
  std::int64_t loc_ = 0, bead_ = 0;
};

TEST_F(EoPerm, ArraysLyingInThePlexGiveWhatCopiesInCallerMemoryGive) {
  // Every allocation moves the store (and the beads) while the routines run.
  const u3test::StressScope stress(true);
  Model md;
  std::mt19937_64 rng(5203);
  std::vector<int> keep(23);
  for (auto &k : keep) k = rng() % 3 != 0;
  md.va = vattr(keep);
  md.ea.clear();
  for (int i = 0; i < 17; ++i)
    md.ea.push_back(eqn(rng() % 4 == 0, static_cast<std::int64_t>(rng() % 6)));
  md.irow.clear();
  md.icol.clear();
  for (int k = 0; k < 90; ++k) {
    md.irow.push_back(static_cast<std::int64_t>(rng() % md.ea.size()) + 1);
    md.icol.push_back(static_cast<std::int64_t>(rng() % md.va.size()) + 1);
  }
  const auto njac = static_cast<std::int64_t>(md.irow.size());
  const auto nvar = static_cast<std::int64_t>(md.va.size());

  // The five calls with arrays at the given addresses: the three records
  // and the mapped rows and columns.
  struct Got {
    Words var, eqn, jac, rows, cols;
    std::int64_t ncvar = -9, nceqn = -9, ncjac = -9;
  };
  auto run = [&](Placed &va, Placed &ea, Placed &ir, Placed &ic) {
    Got g;
    std::int64_t pv = 0, pe = 0, pj = 0, rows = 0, cols = 0;
    const std::int64_t neqn = static_cast<std::int64_t>(md.ea.size());
    ZQ_U3PERM_VAR_CREATE(va.at(), &nvar, &pv, &g.ncvar);
    ZQ_U3PERM_EQN_CREATE(ea.at(), &neqn, &pe, &g.nceqn);
    ZQ_U3PERM_JAC_CREATE(ea.at(), va.at(), ir.at(), ic.at(), &njac, &pj, &g.ncjac);
    for (const std::int64_t loc : {pv, pe, pj}) own(loc);
    if (pv == 0 || pe == 0 || pj == 0) return g;
    ZQ_U3PERM_JAC_COPY_APPLY_ROW(&pj, &pe, ir.at(), &rows);
    ZQ_U3PERM_JAC_COPY_APPLY_COL(&pj, &pv, ic.at(), &cols);
    own(rows);
    own(cols);
    g.var = record(pv);
    g.eqn = record(pe);
    g.jac = record(pj);
    if (rows != 0) g.rows = mapped(rows, njac);
    if (cols != 0) g.cols = mapped(cols, njac);
    return g;
  };
  Got want;
  {
    Placed va(md.va, Lies::caller), ea(md.ea, Lies::caller), ir(md.irow, Lies::caller),
        ic(md.icol, Lies::caller);
    want = run(va, ea, ir, ic);
  }
  ASSERT_EQ(want.rows.size(), md.irow.size());
  ASSERT_EQ(want.cols.size(), md.icol.size());
  ASSERT_GT(want.ncjac, 0);
  ASSERT_LT(want.ncjac, njac);

  struct Case {
    const char *what;
    Lies vattr, eattr, irow, icol;
  };
  constexpr Lies mine = Lies::caller, scr = Lies::scratch, bead = Lies::bead;
  const Case cases[] = {
      {"attribute words in scratch areas", scr, scr, mine, mine},
      {"attribute words in beads", bead, bead, mine, mine},
      {"rows and columns in scratch areas", mine, mine, scr, scr},
      {"rows and columns in beads", mine, mine, bead, bead},
      {"all four in the plex", bead, scr, scr, bead},
      {"all four in the plex, the other way", scr, bead, bead, scr},
  };
  for (const Case &c : cases) {
    Placed va(md.va, c.vattr), ea(md.ea, c.eattr), ir(md.irow, c.irow), ic(md.icol, c.icol);
    const Got g = run(va, ea, ir, ic);
    EXPECT_EQ(g.var, want.var) << c.what << ": variables";
    EXPECT_EQ(g.ncvar, want.ncvar) << c.what << ": variables kept";
    EXPECT_EQ(g.eqn, want.eqn) << c.what << ": equations";
    EXPECT_EQ(g.nceqn, want.nceqn) << c.what << ": equations kept";
    EXPECT_EQ(g.jac, want.jac) << c.what << ": entries";
    EXPECT_EQ(g.ncjac, want.ncjac) << c.what << ": entries kept";
    EXPECT_EQ(g.rows, want.rows) << c.what << ": rows";
    EXPECT_EQ(g.cols, want.cols) << c.what << ": columns";
  }

  // The mapped rows of one copy-and-apply as the index array of the next:
  // an array of the plex that no bead holds.
  const Made eq = eqn_create(md.ea), jac = jac_create(md.ea, md.va, md.irow, md.icol);
  std::int64_t first = 0, again = 0, copy = 0;
  ZQ_U3PERM_JAC_COPY_APPLY_ROW(&jac.lperm, &eq.lperm, md.irow.data(), &first);
  ASSERT_GT(own(first), 0);
  const Words rows = mapped(first, njac);
  ZQ_U3PERM_JAC_COPY_APPLY_ROW(&jac.lperm, &eq.lperm, rows.data(), &copy);
  ZQ_U3PERM_JAC_COPY_APPLY_ROW(&jac.lperm, &eq.lperm, ib0() + first, &again);
  ASSERT_GT(own(copy), 0);
  ASSERT_GT(own(again), 0);
  EXPECT_EQ(mapped(again, njac), mapped(copy, njac));
  EXPECT_EQ(mapped(first, njac), rows) << "the index array changed";
}

TEST_F(EoPerm, NoItemsGiveAThreeWordRecordAndAnEmptyMappedArray) {
  const Words none;
  const Made eq = eqn_create(none), var = var_create(none, 0),
             jac = jac_create(none, none, none, none);
  for (const Made &m : {eq, var, jac}) {
    EXPECT_EQ(m.nc, 0);
    EXPECT_EQ(record(m.lperm), (Words{3, 0, 0}));
  }
  const u3host::Census before = u3host::census();
  std::int64_t rows = -9;
  ZQ_U3PERM_JAC_COPY_APPLY_ROW(&jac.lperm, &eq.lperm, none.data(), &rows);
  own(rows);
  EXPECT_GT(rows, 0) << "an empty array of its own";
  EXPECT_EQ(u3host::census().int_scratch, before.int_scratch + 1);
  EXPECT_EQ(u3host::census().words, before.words);
  EXPECT_EQ(record(jac.lperm), (Words{3, 0, 0}));
}

TEST_F(EoPerm, CompressedToFullInRangeAndOutOfRange) {
  const Made m = var_create(vattr({0, 1, 0, 1, 1}), 5);  // p = (5, 2, 4, 3, 1), NC 3
  struct Case {
    std::int64_t ic, want;
    const char *lines;  // standard output, empty in range
  };
  const Case cases[] = {
      {1, 5, ""},
      {2, 2, ""},
      {3, 4, ""},  // IC = NC
      {0, 0, "!! zq_u3perm_comp2uncomp: i is out of bounds\n  i   = 0\n  nxc = 3\n"},
      {-1, 0, "!! zq_u3perm_comp2uncomp: i is out of bounds\n  i   = -1\n  nxc = 3\n"},
      {4, 0, "!! zq_u3perm_comp2uncomp: i is out of bounds\n  i   = 4\n  nxc = 3\n"},
      {5, 0, "!! zq_u3perm_comp2uncomp: i is out of bounds\n  i   = 5\n  nxc = 3\n"},
      {INT64_MIN, 0,
       "!! zq_u3perm_comp2uncomp: i is out of bounds\n  i   = -9223372036854775808\n  nxc = 3\n"},
  };
  const Words before = record(m.lperm);
  for (const Case &c : cases) {
    CaptureStdout();
    EXPECT_EQ(ZQ_U3PERM_COMP2UNCOMP(&m.lperm, &c.ic), c.want) << "IC " << c.ic;
    EXPECT_EQ(GetCapturedStdout(), c.lines) << "IC " << c.ic;
  }
  EXPECT_EQ(record(m.lperm), before);
  // A record of no items has no position to give.
  const Made none = var_create({}, 0);
  const std::int64_t one = 1;
  CaptureStdout();
  EXPECT_EQ(ZQ_U3PERM_COMP2UNCOMP(&none.lperm, &one), 0);
  EXPECT_EQ(GetCapturedStdout(),
            "!! zq_u3perm_comp2uncomp: i is out of bounds\n  i   = 1\n  nxc = 0\n");
}

TEST_F(EoPerm, RefusedAllocationsGiveZeroAndWriteNothing) {
  Model md;
  md.va = vattr({1, 1, 0, 1});
  const u3host::Census clean = u3host::census();
  const std::int64_t word0 = ib0()[0];
  // Each create routine: LPERM and NC 0, nothing allocated, plex word 0 as it was.
  for (int which = 0; which < 3; ++which) {
    u3host::fail_allocation_at(1);
    const Made m = which == 0   ? var_create(md.va, 4)
                   : which == 1 ? eqn_create(md.ea)
                                : jac_create(md.ea, md.va, md.irow, md.icol);
    u3host::fail_allocation_at(0);
    EXPECT_EQ(m.lperm, 0) << which;
    EXPECT_EQ(m.nc, 0) << which;
    EXPECT_EQ(u3host::census(), clean) << which;
    EXPECT_EQ(ib0()[0], word0) << which;
  }
  // A refused mapped array: NEWIDX 0.
  const Made eq = eqn_create(md.ea), jac = jac_create(md.ea, md.va, md.irow, md.icol);
  const u3host::Census made = u3host::census();
  std::int64_t rows = -9;
  u3host::fail_allocation_at(1);
  ZQ_U3PERM_JAC_COPY_APPLY_ROW(&jac.lperm, &eq.lperm, md.irow.data(), &rows);
  u3host::fail_allocation_at(0);
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(u3host::census(), made);
  // A record refused before (index 0) is no record: NEWIDX 0, nothing asked of the engine.
  const std::int64_t zero = 0, asked = u3host::allocation_count();
  for (const auto &[pjac, q] : {std::pair{zero, eq.lperm}, std::pair{jac.lperm, zero}}) {
    rows = -9;
    ZQ_U3PERM_JAC_COPY_APPLY_ROW(&pjac, &q, md.irow.data(), &rows);
    EXPECT_EQ(rows, 0);
  }
  EXPECT_EQ(u3host::allocation_count(), asked);
  EXPECT_EQ(ib0()[0], word0);
  // And compressed to full on it: no position.
  const std::int64_t one = 1;
  CaptureStdout();
  EXPECT_EQ(ZQ_U3PERM_COMP2UNCOMP(&zero, &one), 0);
  EXPECT_EQ(GetCapturedStdout(),
            "!! zq_u3perm_comp2uncomp: i is out of bounds\n  i   = 1\n  nxc = 0\n");
}

}  // namespace
