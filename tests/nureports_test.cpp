// The analytic pattern check (each message, the order of the range
// messages, IERR left alone on a good pattern) and the reports of the
// numeric layer, against texts written by hand from their layouts: the
// pattern comparison at each print level, headings cut to 10 and to 3
// characters, a difference list, the Jacobian comparison's threshold on
// both sides, and the dump of a new numeric-layer bead.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "base/packtext.hpp"
#include "fixture.hpp"

namespace {

using u3test::kReportUnit;
using Words = std::vector<std::int64_t>;

std::string B(std::size_t n) { return std::string(n, ' '); }
std::string D(std::size_t n) { return std::string(n, '-'); }
// A name field: 44 characters.
std::string N(const std::string &s) { return s + B(44 - s.size()); }
// Lines joined as the unit keeps them.
std::string text(const std::vector<std::string> &lines) {
  std::string t;
  for (const auto &l : lines) t += l + "\n";
  return t;
}

// ---- name fields ----------------------------------------------------------------------

TEST(NameField, SameAsCutThenUnpack) {
  // The marker in every position of a word, at the end, absent, doubled;
  // fields shorter and longer than the text.
  const char *texts[] = {"B1.EQ1", ".ABC", "ABC.", "ABCD.EFGH.IJ", "NODOT", "", "A.B.C", "ABCDEFGHIJKL."};
  for (const char *t : texts)
    for (std::size_t nword : {1u, 2u, 3u, 4u})
      for (std::size_t len : {3u, 8u, 20u}) {
        SCOPED_TRACE(std::string(t) + " " + std::to_string(nword) + " " + std::to_string(len));
        const Words w = u3test::packed(t, nword);
        Words cut(nword);
        u3::cut_after_marker('.', u3::Marker::first, w, cut);
        std::string want(len, '?'), got(len, '?');
        u3::unpack_text(cut, want);
        u3::unpack_after_marker('.', u3::Marker::first, w, got);
        EXPECT_EQ(got, want);
      }
}

// ---- the pattern check --------------------------------------------------------------

class PatternCheck : public u3test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    u3host::set_gate(u3host::Gate::all);
  }
};

struct CheckCase {
  const char *what;
  std::int64_t nae, ny;
  Words istor, jstor;
  std::vector<std::string> line2;  // the messages, in order
  std::vector<std::int64_t> numbers;
};

TEST_F(PatternCheck, MessagesInOrder) {
  const std::string head = "      Error detected in the analytic sparsity pattern:";
  const std::vector<CheckCase> cases = {
      {"NAE and NY 0", 0, 0, {1}, {1}, {"      Number of equations (NAE) is zero or less."}, {1}},
      {"NY 0", 2, 0, {1}, {1}, {"      Number of variables (NY) is zero or less."}, {2}},
      {"NZ 0", 2, 2, {}, {}, {"      Number of non-zeroes (NZ) is zero or less."}, {3}},
      {"NZ > NAE*NY", 2, 2, {1, 1, 2, 2, 2}, {1, 2, 1, 2, 2},
       {"      Number of non-zeroes is too large (NZ > NAE*NY)."}, {4}},
      {"rows decrease, bad numbers not checked", 2, 2, {1, 2, 1}, {9, 1, 1},
       {"      Row numbers are not in increasing order."}, {5}},
      {"column of entry 1, then row of entry 2", 2, 2, {1, 3}, {0, 1},
       {"      Invalid variable number in JSTOR(        1).",
        "      Invalid equation number in ISTOR(        2)."},
       {7, 6}},
      {"both numbers of one entry: row first", 2, 2, {1, 7}, {1, 7},
       {"      Invalid equation number in ISTOR(        2).",
        "      Invalid variable number in JSTOR(        2)."},
       {6, 7}},
      {"row 0 first", 2, 3, {0, 0, 2}, {1, 2, 4},
       {"      Invalid equation number in ISTOR(        1).",
        "      Invalid equation number in ISTOR(        2).",
        "      Invalid variable number in JSTOR(        3)."},
       {6, 6, 7}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    u3host::clear_logs();
    const std::int64_t nz = static_cast<std::int64_t>(c.istor.size()), kdiag = 4;
    std::int64_t ierr = 0;
    U3NU_CHK_PAT(&kdiag, &c.nae, &c.ny, &nz, c.istor.data(), c.jstor.data(), &ierr);
    EXPECT_EQ(ierr, -1);
    ASSERT_EQ(u3host::printed().size(), c.line2.size());
    ASSERT_EQ(u3host::gate_calls().size(), c.line2.size());
    for (std::size_t m = 0; m < c.line2.size(); ++m) {
      EXPECT_EQ(u3host::printed()[m], (std::vector<std::string>{u3test::pad(head, 80), u3test::pad(c.line2[m], 80)}));
      const auto &g = u3host::gate_calls()[m];
      EXPECT_EQ(g.name, "U3NU_CHK");
      const std::int64_t args[7] = {2, c.numbers[m], kdiag, -99999, 0, 0, 2};
      for (int a = 0; a < 7; ++a) EXPECT_EQ(g.args[a], args[a]) << "argument " << a + 2;
    }
  }
}

TEST_F(PatternCheck, GoodPatternsLeaveIerrAlone) {
  // A full pattern, equal rows in a run; and under stress.
  for (bool stress : {false, true}) {
    u3test::StressScope s(stress);
    const Words istor{1, 1, 2, 2}, jstor{1, 2, 1, 2};
    const std::int64_t kdiag = 4, nae = 2, ny = 2, nz = 4;
    std::int64_t ierr = 5;
    U3NU_CHK_PAT(&kdiag, &nae, &ny, &nz, istor.data(), jstor.data(), &ierr);
    EXPECT_EQ(ierr, 5);
    EXPECT_TRUE(u3host::printed().empty());
    EXPECT_TRUE(u3host::gate_calls().empty());
  }
}

TEST_F(PatternCheck, HeldBackMessagesStillCount) {
  u3host::set_gate(u3host::Gate::none);
  const Words istor{1, 3}, jstor{0, 1};
  const std::int64_t kdiag = 4, nae = 2, ny = 2, nz = 2;
  std::int64_t ierr = 0;
  U3NU_CHK_PAT(&kdiag, &nae, &ny, &nz, istor.data(), jstor.data(), &ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(u3host::gate_calls().size(), 2u);
  EXPECT_TRUE(u3host::printed().empty());
  EXPECT_EQ(report(), "");
}

// ---- the pattern comparison -------------------------------------------------------------

class Reports : public u3test::EngineTest {
 protected:
  // Equations "B1.EQ1", "B1.EQ2"; variables "X1" to "X3": two words each.
  Words enames = names({"B1.EQ1", "B1.EQ2"}), vnames = names({"X1", "X2", "X3"});
  static Words names(const std::vector<std::string> &n) {
    Words w;
    for (const auto &s : n) {
      auto p = u3test::packed(s, 2);
      w.insert(w.end(), p.begin(), p.end());
    }
    return w;
  }
  std::int64_t cmp_pat(const std::string &h1, const Words &r1, const Words &c1, const std::string &h2,
                       const Words &r2, const Words &c2, std::int64_t iprint, std::int64_t ierr = 7,
                       std::int64_t unit = kReportUnit) {
    const std::int64_t nae = 2, nword = 2, nz1 = static_cast<std::int64_t>(r1.size()),
                       nz2 = static_cast<std::int64_t>(r2.size());
    U3NU_CMP_PAT(&nae, &nword, vnames.data(), enames.data(), h1.data(), &nz1, r1.data(), c1.data(),
                 h2.data(), &nz2, r2.data(), c2.data(), &unit, &iprint, &ierr,
                 static_cast<u3_len>(h1.size()), static_cast<u3_len>(h2.size()));
    return ierr;
  }
};

const std::string kPatTitle = " Comparison between sparsity patterns " + D(80);
const std::string kCountDashes = "----------  ----------  ----------";

// The per-equation block of headings "ANALYTIC-PATTRN" (cut to 10) and
// "NUMERICAL", with the counts of EQ1 and EQ2.
std::vector<std::string> per_equation(const std::string &eq1, const std::string &eq2, const std::string &total) {
  return {"",
          kPatTitle,
          "",
          " Number of non-zero entries per equation:",
          "",
          " Equation" + B(38) + "ANALYTIC-P" + B(2) + "NUMERICAL" + B(3) + "Difference",
          " " + D(44) + "  " + kCountDashes,
          " " + N("EQ1") + "   " + eq1,
          " " + N("EQ2") + "   " + eq2,
          " " + D(44) + "  " + kCountDashes,
          B(40) + "Total" + "   " + total,
          ""};
}

TEST_F(Reports, TotalsOnlyBelowFive) {
  const Words r{1, 1, 2}, c{1, 2, 2};
  for (std::int64_t iprint : {3, 4, -1}) {
    const std::size_t from = report().size();
    EXPECT_EQ(cmp_pat("ANALYTIC-PATTRN", r, c, "NUMERICAL", r, {1, 2, 3}, iprint), 7);
    EXPECT_EQ(report().substr(from), text({"", kPatTitle, "", " Total number of non-zero entries:", "",
                              " ANALYTIC-P" + B(2) + "NUMERICAL" + B(3) + "Difference",
                              " " + kCountDashes,
                              "  " + B(7) + "3" + B(4) + B(7) + "3" + B(4) + B(7) + "0", ""}));
  }
}

TEST_F(Reports, IdenticalPatternsNoList) {
  const struct {
    const char *what;
    Words r1, c1, r2, c2;
    std::string eq1, eq2, total;
  } cases[] = {
      {"one pattern twice", {1, 1, 2}, {1, 2, 2}, {1, 1, 2}, {1, 2, 2}, "       2           2           0",
       "       1           1           0", "       3           3           0"},
      // An entry whose row lies outside 1..NAE points at no row: row 0 in
      // front lies before row 1's entries, row NAE + 1 = 3 at the end after
      // row 2's first, so that row 2 ends where the pattern does.
      {"rows 0 and NAE + 1 ignored", {1, 1, 2, 2}, {1, 2, 2, 1}, {0, 1, 1, 2, 3}, {3, 1, 2, 2, 1},
       "       2           2           0", "       2           2           0", "       4           4           0"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t from = report().size();
    EXPECT_EQ(cmp_pat("ANALYTIC-PATTRN", c.r1, c.c1, "NUMERICAL", c.r2, c.c2, 5), 7);
    EXPECT_EQ(report().substr(from), text(per_equation(c.eq1, c.eq2, c.total)));
  }
}

TEST_F(Reports, EqualTotalsNoListBelowEight) {
  // (1,1), (1,2) against (1,2), (1,3): the entries differ, the totals do not.
  EXPECT_EQ(cmp_pat("ANALYTIC-PATTRN", {1, 1}, {1, 2}, "NUMERICAL", {1, 1}, {2, 3}, 5), 7);
  EXPECT_EQ(report(), text(per_equation("       2           2           0", "       0           0           0",
                                        "       2           2           0")));
}

TEST_F(Reports, AllEntriesAtEight) {
  // Unsorted columns within a row are sorted for the list.
  const Words r{1, 1, 2};
  EXPECT_EQ(cmp_pat("ANALYTIC-PATTRN", r, {2, 1, 2}, "NUMERICAL", r, {1, 2, 2}, 8), 0);
  auto want = per_equation("       2           2           0", "       1           1           0",
                           "       3           3           0");
  const std::vector<std::string> list = {
      "",
      " List of all non-zero entries:",
      "",
      " Equation" + B(37) + "Variable" + B(37) + "ANA NUM",
      " " + D(44) + " " + D(44) + " " + "--- ---",
      " " + N("EQ1") + " " + N("X1") + "  X   X",
      " " + N("EQ1") + " " + N("X2") + "  X   X",
      " " + N("EQ2") + " " + N("X2") + "  X   X",
      "",
      ""};
  want.insert(want.end(), list.begin(), list.end());
  EXPECT_EQ(report(), text(want));
}

TEST_F(Reports, DifferenceList) {
  // (1,1), (2,2) against (1,1) at 6: the totals differ; short headings are
  // padded to 3 in the list head.  At 9 the same list although the totals
  // are equal.  The unit is taken from its low 32 bits.
  const std::int64_t unit = kReportUnit + (std::int64_t{5} << 32);
  EXPECT_EQ(cmp_pat("AN", {1, 2}, {1, 2}, "N", {1}, {1}, 6, 7, unit), 0);
  const std::string list_head = " Equation" + B(37) + "Variable" + B(37) + "AN  N  ";
  const std::string dash_line = " " + D(44) + " " + D(44) + " " + "--- ---";
  EXPECT_EQ(report(), text({"", kPatTitle, "", " Number of non-zero entries per equation:", "",
                            " Equation" + B(38) + "AN" + B(10) + "N" + B(11) + "Difference",
                            " " + D(44) + "  " + kCountDashes,
                            " " + N("EQ1") + "   " + "       1           1           0",
                            " " + N("EQ2") + "   " + "       1           0           1",
                            " " + D(44) + "  " + kCountDashes,
                            B(40) + "Total" + "   " + "       2           1           1", "", "",
                            " List of non-zero entries not common to both patterns:", "", list_head,
                            dash_line, " " + N("EQ2") + " " + N("X2") + "  X    ", "", ""}));

  const std::size_t from = report().size();
  EXPECT_EQ(cmp_pat("AN", {1, 1}, {1, 2}, "N", {1, 1}, {2, 3}, 9), 0);
  const std::string r = report().substr(from);
  const std::string tail = text({"", " List of non-zero entries not common to both patterns:", "", list_head,
                                 dash_line, " " + N("EQ1") + " " + N("X1") + "  X    ",
                                 " " + N("EQ1") + " " + N("X3") + "      X", "", ""});
  ASSERT_GE(r.size(), tail.size());
  EXPECT_EQ(r.substr(r.size() - tail.size()), tail);
}

TEST_F(Reports, PatternComparisonUnderStressLeavesNothing) {
  u3test::StressScope s(true);
  EXPECT_EQ(cmp_pat("A", {1, 2, 2}, {3, 1, 2}, "B", {2}, {2}, 9), 0);
  EXPECT_NE(report().find(" " + N("EQ1") + " " + N("X3") + "  X    "), std::string::npos);
}

// ---- the Jacobian comparison ----------------------------------------------------------

const std::string kJacTitle = " Comparison between Jacobians ----------" + D(78);
const std::string kTolerances = " (DCRTOL = 1.0000E-02 and DCATOL = 1.0000E-06)";

TEST_F(Reports, JacobianThresholdBothSides) {
  // DCRTOL 0.01, DCATOL 1e-6: 100/101 differs, 100/100.5 does not; 0/1e-8
  // differs (threshold 1e-8), 0/0.9e-8 does not; a value that is not a
  // number differs.
  const Words irow{1, 1, 2, 2, 2}, icol{1, 2, 2, 3, 1};
  const std::vector<double> a1{100.0, 100.0, 0.0, 0.0, -2.5}, a2{101.0, 100.5, 1.0e-8, 0.9e-8, std::nan("")};
  const double rtol = 0.01, atol = 1.0e-6;
  // The list head takes 13 characters of each heading: a longer one is cut,
  // a shorter one padded up to the second heading's column.
  const struct {
    std::string h1, h2, head;
    std::int64_t iprint;
  } cases[] = {
      {"ANALYTIC", "NUMERICAL DERIVATIVES", "ANALYTIC" + B(6) + "NUMERICAL DER", 4},
      {"ANALYTIC", "NUMERICAL DERIVATIVES", "", 3},
      {"ANALYTIC JACOBIAN", "NUMERICAL", "ANALYTIC JACO" + B(1) + "NUMERICAL", 4},
  };
  for (const auto &[h1, h2, head, iprint] : cases) {
    const std::size_t from = report().size();
    const std::int64_t nword = 2, nz = 5, unit = kReportUnit;
    std::int64_t ierr = 7;
    U3NU_CMP_JAC(&nword, vnames.data(), enames.data(), &nz, irow.data(), icol.data(), h1.data(), a1.data(),
                 h2.data(), a2.data(), &rtol, &atol, &unit, &iprint, &ierr, static_cast<u3_len>(h1.size()),
                 static_cast<u3_len>(h2.size()));
    EXPECT_EQ(ierr, 0);
    std::vector<std::string> want = {"", kJacTitle, kTolerances};
    if (iprint == 4) {
      const std::vector<std::string> list = {
          "",
          " List of differences:",
          "",
          " Equation" + B(37) + "Variable" + B(37) + head,
          " " + D(44) + " " + D(44) + " " + "------------- -------------",
          " " + N("EQ1") + " " + N("X1") + " " + " 1.000000E+02" + " " + " 1.010000E+02",
          " " + N("EQ2") + " " + N("X2") + " " + " 0.000000E+00" + " " + " 1.000000E-08",
          " " + N("EQ2") + " " + N("X1") + " " + "-2.500000E+00" + " " + B(10) + "NaN"};
      want.insert(want.end(), list.begin(), list.end());
    }
    want.insert(want.end(), {"", " Jacobian comparison shows       3 differences out of       5 Jacobian entries.", ""});
    EXPECT_EQ(report().substr(from), text(want));
  }
}

TEST_F(Reports, JacobianCountsOnlyBelowFour) {
  // 5 differences out of 40 entries at IPRINT 3: the title and the summary.
  Words irow(40, 1), icol(40, 1);
  std::vector<double> a1(40, 1.0), a2(40, 1.0);
  for (int k = 0; k < 5; ++k) a2[static_cast<std::size_t>(7 * k)] = 2.0;
  const double rtol = 1.0e-3, atol = 1.0e-123;
  const std::int64_t nword = 2, nz = 40, unit = kReportUnit, iprint = 3;
  std::int64_t ierr = 7;
  U3NU_CMP_JAC(&nword, vnames.data(), enames.data(), &nz, irow.data(), icol.data(), "A", a1.data(), "B",
               a2.data(), &rtol, &atol, &unit, &iprint, &ierr, 1, 1);
  EXPECT_EQ(ierr, 0);
  // An exponent of three digits takes the place of the "E".
  EXPECT_EQ(report(), text({"", kJacTitle, " (DCRTOL = 1.0000E-03 and DCATOL = 1.0000-123)", "",
                            " Jacobian comparison shows       5 differences out of      40 Jacobian entries.", ""}));
}

// ---- the dump ----------------------------------------------------------------------------

TEST_F(Reports, DumpOfANewBead) {
  std::int64_t ibead = 0, ierr = -9;
  U3NU_CREATE(&ibead, &ierr);
  ASSERT_EQ(ierr, 0);
  const std::int64_t unit = kReportUnit;
  ierr = -9;
  U3NU_DUMP(&ibead, &unit, &ierr);
  EXPECT_EQ(ierr, 0);
  const std::string z13 = B(12) + "0";
  EXPECT_EQ(report(), text({"", " U3NU_DUMP: USER3 numeric layer bead contents " + D(34), "",
                            "      Numeric option flag           (numflg) 0",
                            "      Comparison option flag        (cmpflg) 0",
                            "      Perturbation multiplier       (persiz) 1.000000E-06",
                            "      Zero tolerance                (zertol) 1.000000E-08",
                            "      Move values away from zero?   (imovez) 1",
                            "      Amount to move away from zero (zmvtol) 1.000000E-02",
                            "      Threshold for Jac. comparison (cjrtol) 1.000000E-02",
                            "      Absolute-Relative diff switch (cjztol) 1.000000E-06",
                            "      Variable grouping bead no.    (nbvgrp)" + z13,
                            "      Fn. pointer to R3NUML         (fpr3nu)" + z13,
                            "      Fn. pointer to MODEL          (fpmodl)" + z13,
                            "      Fn. pointer to MODEL1         (fpmdl1)" + z13, ""}));

  // Fields that do not fit show asterisks.
  const std::size_t from = report().size();
  const std::int64_t big = 123, ptr = std::numeric_limits<std::int64_t>::min();
  U3NU_SET_NUMFLG(&ibead, &big, &ierr);
  U3NU_PUT_FPMODL(&ibead, &ptr, &ierr);
  U3NU_DUMP(&ibead, &unit, &ierr);
  EXPECT_NE(report().find("      Numeric option flag           (numflg)**\n", from), std::string::npos);
  EXPECT_NE(report().find("      Fn. pointer to MODEL          (fpmodl)*************\n", from), std::string::npos);

  U3NU_DESTROY(&ibead, &ierr);
}

TEST_F(Reports, DumpOfAnInvalidBeadWritesNothing) {
  for (const std::int64_t ibead : {std::int64_t{0}, std::int64_t{-4}, std::int64_t{99999}}) {
    const std::int64_t unit = kReportUnit;
    std::int64_t ierr = -9;
    U3NU_DUMP(&ibead, &unit, &ierr);
    EXPECT_EQ(ierr, 2);
  }
  EXPECT_EQ(report(), "");
}

}  // namespace
