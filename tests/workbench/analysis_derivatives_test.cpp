// The comparison of analytic with numerical derivatives and its text summary.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis.hpp"
#include "analysis_fixture.hpp"

namespace {

using u3run::Entries;
using u3run::PointJacobians;
using u3run::test::matrix;
using u3run::test::pattern;
using Pairs = std::vector<std::pair<std::int64_t, std::int64_t>>;

// Feeds small hand-written Jacobian pairs to compare_derivatives and checks the result at two
// levels: the lists and figures kept for a point, and the overall sound flag with its verdict
// sentence. A pair holds an analytic and a numerical matrix, and two separate questions are asked
// of it: whether both patterns hold the same entries, and whether shared entries agree in value.
// Some tests pass a bare tolerance, others an EntryRule that also sets the threshold near zero.
// The summary tests hand the same result on to write_derivative_summary together with names. Rows
// and columns count from 1 throughout.
constexpr double kInf = std::numeric_limits<double>::infinity();
// NaN compares unequal even to itself, so results expected to be NaN are tested with std::isnan
// rather than EXPECT_EQ.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A model of three equations: the derivative of E2 in X2 is wrong (3 against 4.5), and the
// analytic pattern misses E2's entry in X3. Entries are given out of order, and (1,1) of the
// analytic Jacobian in two parts that sum to the numerical value.
PointJacobians faulty_point(const std::string &label) {
  // The two parts of (1,1) give 1.5 + 0.5 = 2 against 2 + 1e-9, a relative error of 5e-10, which
  // must pass at a tolerance of 1e-6. Compared part by part, the entry would be reported as a
  // second fault.
  return {label,
          matrix(3, 3, {{3, 3, 4}, {1, 2, 1}, {1, 1, 1.5}, {2, 2, 3}, {3, 1, 1}, {1, 1, 0.5}}),
          matrix(3, 3, {{1, 1, 2 + 1e-9}, {1, 2, 1}, {2, 2, 4.5}, {2, 3, 0.5}, {3, 1, 1}, {3, 3, 4}})};
}

// Equation names come first, then variable names, in row and column order: entry (2,2) reads
// MIX.EB / S1.TEMP and (2,3) reads MIX.EB / Q.DUTY. The expected summary text is laid out for
// these names, so changing one means changing that text and its rules of dashes.
const u3run::Names kNames = {{"MIX.MB.WATER", "MIX.EB", "MIX.PRES"}, {"S1.F.WATER", "S1.TEMP", "Q.DUTY"}};

TEST(CompareDerivatives, FindsTheWrongDerivativeAndTheMissingPatternEntry) {
  const std::vector<PointJacobians> points = {faulty_point("base")};
  const u3run::DerivativeCheck d = u3run::compare_derivatives(points, 1e-6);
  // An ASSERT rather than an EXPECT, since the next line indexes points and must not run on an
  // empty vector.
  ASSERT_EQ(d.points.size(), 1u);
  const u3run::PointCheck &p = d.points[0];
  EXPECT_EQ(p.label, "base");
  ASSERT_EQ(p.differing.size(), 1u);
  EXPECT_EQ(p.differing[0].row, 2);
  EXPECT_EQ(p.differing[0].col, 2);
  EXPECT_EQ(p.differing[0].analytic, 3.0);
  EXPECT_EQ(p.differing[0].numeric, 4.5);
  // |4.5 - 3| / 3 = 0.5. The divisor is the analytic value, not the numerical one, which would
  // give 0.333.
  EXPECT_DOUBLE_EQ(p.differing[0].relative, 0.5);
  EXPECT_EQ(p.only_analytic, Pairs{});
  // An entry missing from the analytic pattern is listed here and not among the differing entries,
  // so its numerical value of 0.5 leaves the largest relative error below untouched.
  EXPECT_EQ(p.only_numeric, (Pairs{{2, 3}}));
  EXPECT_DOUBLE_EQ(p.largest_relative, 0.5);
  EXPECT_EQ(p.largest_row, 2);
  EXPECT_EQ(p.largest_col, 2);
  // Difference: 1e-9 at (1,1), 1.5 at (2,2), 0.5 at (2,3); analytic norm^2 = 4+1+9+1+16.
  EXPECT_NEAR(p.frobenius_ratio, std::sqrt(2.5 + 1e-18) / std::sqrt(31.0), 1e-15);
  // One fault of either kind is enough to clear the flag. The verdict counts the two kinds apart:
  // (2,2) differs in value, and (2,3) is in one pattern only.
  EXPECT_FALSE(d.sound);
  EXPECT_EQ(d.verdict,
            "Derivative fault at 1 of 1 point: 1 entry differs and 1 entry is in one pattern only; "
            "largest relative error 5.000e-01, tolerance 1.000e-06");
}

TEST(CompareDerivatives, OneRuleJudgesAnEntryAsTheLibrarysComparisonDoes) {
  // The library's rule: differs when |num - ana| >= rtol x |ana| above ztol, rtol x ztol
  // below it; the figure |num - ana| / max(|ana|, ztol). A small entry of the wrong sign (SI
  // units: kmol/s against Pa) differs; a value that is not finite is not judged but named.
  struct Case {
    // The expected figure is |num - ana| / max(|ana|, ztol): 1.5e-5 against -1.5e-5 gives 3e-5 /
    // 1.5e-5 = 2, and 0 against 1e-8 gives 1e-8 / 1e-6 = 0.01. In the rows that are not finite it
    // is a filler that no check reads.
    double ana, num, rtol, ztol, relative;
    bool differs, nonfinite;
  } cases[] = {
      {2.0, 2.0, 0.01, 1e-6, 0.0, false, false},
      {1.5e-5, -1.5e-5, 0.01, 1e-6, 2.0, true, false},        // the sign flipped below 1
      {100.0, 101.0, 0.01, 1e-6, 0.01, true, false},          // the threshold itself differs
      {100.0, 100.5, 0.01, 1e-6, 0.005, false, false},
      {0.0, 1e-8, 0.01, 1e-6, 0.01, true, false},             // absolute below cjztol
      {0.0, 0.9e-8, 0.01, 1e-6, 0.009, false, false},
      {-0.5, 0.5, 1e-6, 1.0, 1.0, true, false},
      {1.0, 1.25, 0.3, 1.0, 0.25, false, false},
      {2.0, 2.0, 0.0, 1e-6, 0.0, true, false},                // rtol 0: every entry, as the library
      {kNaN, 1.0, 1e-6, 1e-6, 0.0, true, true},
      {1.0, kNaN, 1e-6, 1e-6, 0.0, true, true},
      {kInf, kInf, 1e-6, 1e-6, 0.0, true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE("ana " + std::to_string(c.ana) + " num " + std::to_string(c.num));
    const std::vector<PointJacobians> points = {{"", matrix(1, 1, {{1, 1, c.ana}}), matrix(1, 1, {{1, 1, c.num}})}};
    // Both thresholds are passed explicitly, because a bare tolerance goes with a cjztol of 1, as
    // the summary test's text shows; the small values here would then be judged on an absolute
    // scale.
    const u3run::DerivativeCheck d = u3run::compare_derivatives(points, u3run::EntryRule{c.rtol, c.ztol});
    // The bare rule answers true for NaN and infinite values as well. Sorting those into their own
    // list is left to compare_derivatives, which is why the next two expectations treat them
    // apart.
    EXPECT_EQ(u3run::entry_differs(c.ana, c.num, {c.rtol, c.ztol}), c.differs);
    ASSERT_EQ(d.points[0].differing.size(), c.differs && !c.nonfinite ? 1u : 0u);
    ASSERT_EQ(d.points[0].nonfinite.size(), c.nonfinite ? 1u : 0u);
    // The largest relative error also covers entries within the tolerance: 100 against 100.5 must
    // yield 0.005 although nothing is listed as differing.
    if (!c.nonfinite) {
      EXPECT_NEAR(d.points[0].largest_relative, c.relative, 1e-12);
    }
    if (c.differs && !c.nonfinite) {
      EXPECT_NEAR(d.points[0].differing[0].relative, c.relative, 1e-12);
    }
    EXPECT_EQ(d.sound, !c.differs && !c.nonfinite);
  }
}

TEST(CompareDerivatives, ZeroValuedAnalyticEntriesAndWhatIsNotFinite) {
  // Row 1: an analytic entry the numerical pattern lacks, valued 0 (sound) and valued 2 (a
  // fault); row 2: an analytic value NaN, and an entry found numerically only; row 3: a
  // numerical value that is infinite.  At the second point E2's residual is NaN: then only
  // what is not finite is said, the rest of that point is not judged.
  const u3run::Entries ana = matrix(3, 3, {{1, 1, 1}, {1, 2, 0}, {1, 3, 2}, {2, 1, kNaN}, {2, 2, 1}, {3, 3, 1}});
  // The numerical pattern lacks (1,2), (1,3) and (2,1), and adds (2,3). Of the entries both
  // patterns share, (3,3) is the one with an infinite value.
  const u3run::Entries num = matrix(3, 3, {{1, 1, 1}, {2, 2, 1}, {2, 3, 5}, {3, 3, kInf}});
  // The fourth member holds the residuals, one per equation. Both points share the same matrices,
  // so whatever differs between their results comes from the NaN residual of E2.
  const std::vector<PointJacobians> points = {{"start", ana, num, {0.0, 0.0, 1.0}}, {"moved", ana, num, {0.0, kNaN, 1.0}}};
  const u3run::Names names = {{"E1", "E2", "E3"}, {"X1", "X2", "X3"}};
  const u3run::DerivativeCheck d = u3run::compare_derivatives(points, u3run::EntryRule{0.01, 1e-6}, names);
  const u3run::PointCheck &p = d.points[0];
  // The same gap in the numerical pattern is read by value: (1,2) is 0 and agrees with a missing
  // entry, while (1,3) is 2 and is a fault.
  EXPECT_EQ(p.analytic_zero, (Pairs{{1, 2}}));
  EXPECT_EQ(p.only_analytic, (Pairs{{1, 3}}));
  EXPECT_EQ(p.only_numeric, (Pairs{{2, 3}}));
  EXPECT_TRUE(p.nonfinite_residuals.empty());
  ASSERT_EQ(p.nonfinite.size(), 2u);
  // Row and column are packed into one number, so 21 stands for (2,1), the analytic NaN. This
  // stays unambiguous as long as columns have a single digit.
  EXPECT_EQ(p.nonfinite[0].row * 10 + p.nonfinite[0].col, 21);
  EXPECT_EQ(p.nonfinite[1].row * 10 + p.nonfinite[1].col, 33);
  const u3run::PointCheck &q = d.points[1];
  ASSERT_EQ(q.nonfinite_residuals.size(), 1u);
  EXPECT_EQ(q.nonfinite_residuals[0].first, 2);
  // The analytic NaN at (2,1) is still named, but the infinite numerical value at (3,3) is not:
  // with a residual that is not finite, the numerical side of the point is not judged.
  ASSERT_EQ(q.nonfinite.size(), 1u);
  EXPECT_EQ(q.nonfinite[0].row * 10 + q.nonfinite[0].col, 21);
  EXPECT_TRUE(q.only_analytic.empty() && q.only_numeric.empty() && q.differing.empty());
  EXPECT_FALSE(d.sound);
  // What is not finite comes first, by name.
  EXPECT_EQ(d.verdict.rfind("Derivative fault at 2 of 2 points: 1 residual is not finite (E2 nan), 2 entries are not "
                            "finite (E2 / X1: analytic nan, numerical 0.000e+00, E3 / X3: analytic 1.000e+00, "
                            "numerical inf) and 2 entries are in one pattern only; ",
                            0),
            0u)
      << d.verdict;

  // Zero-valued analytic entries alone are sound.
  const std::vector<PointJacobians> zeros = {{"", matrix(2, 2, {{1, 1, 1}, {1, 2, 0}, {2, 2, 1e-9}}),
                                              matrix(2, 2, {{1, 1, 1}})}};
  // The entry (2,2) of 1e-9 lies below rtol x ztol = 0.01 x 1e-6 = 1e-8, so it counts as
  // zero-valued just like the exact 0 at (1,2).
  const u3run::DerivativeCheck z = u3run::compare_derivatives(zeros, u3run::EntryRule{0.01, 1e-6});
  EXPECT_TRUE(z.sound) << z.verdict;
  EXPECT_EQ(z.points[0].analytic_zero, (Pairs{{1, 2}, {2, 2}}));

  // A small derivative that the numerical pattern drops (a change of at most zertol) is
  // judged against the numerical value at the analytic pattern, when given.
  struct Case {
    // The field at is the numerical value found at the analytic entry. For an analytic 0.005 the
    // limit is 0.01 x 0.005 = 5e-5, so the flipped sign, 0.01 away, is a fault; for an analytic 0
    // the limit is 1e-8, which 1e-9 keeps and 0.005 breaks.
    double ana, at;
    bool sound;
  } small[] = {{0.005, 0.005, true}, {0.005, -0.005, false}, {0.0, 1e-9, true}, {0.0, 0.005, false}};
  for (const Case &c : small) {
    SCOPED_TRACE(std::to_string(c.ana) + " against " + std::to_string(c.at));
    PointJacobians p{"", matrix(1, 2, {{1, 1, 1}, {1, 2, c.ana}}), matrix(1, 2, {{1, 1, 1}}), {}};
    // The numerical matrix proper still lacks (1,2); these values are what decides whether that
    // gap is a fault. Without them an analytic 0.005 would be held against 0 and fail even when
    // right.
    p.numeric_at_analytic = matrix(1, 2, {{1, 1, 1}, {1, 2, c.at}});
    const u3run::DerivativeCheck k =
        u3run::compare_derivatives(std::vector<PointJacobians>{p}, u3run::EntryRule{0.01, 1e-6});
    EXPECT_EQ(k.sound, c.sound) << k.verdict;
    // A wrong value found this way is filed as an entry in the analytic pattern only, since the
    // numerical pattern does lack it.
    EXPECT_EQ(k.points[0].only_analytic.size(), c.sound ? 0u : 1u);
  }
}

// The ratio is the norm of the difference over the norm of the analytic matrix. Scaling 3 and 4 by
// 1.1 gives sqrt(0.09 + 0.16) / 5 = 0.1, and dropping the 4 gives 4 / 5 = 0.8. Squaring 1e200
// directly would overflow a double, so that case needs a scaled sum. Two zero matrices give 0, not
// 0 / 0.
TEST(CompareDerivatives, FrobeniusRatio) {
  struct Case {
    const char *what;
    Entries ana, num;
    double ratio;
  } cases[] = {
      {"equal", matrix(2, 2, {{1, 1, 3}, {2, 2, 4}}), matrix(2, 2, {{1, 1, 3}, {2, 2, 4}}), 0.0},
      {"scaled", matrix(2, 2, {{1, 1, 3}, {2, 2, 4}}), matrix(2, 2, {{1, 1, 3.3}, {2, 2, 4.4}}), 0.1},
      {"entry only in the analytic pattern counts against zero", matrix(1, 2, {{1, 1, 3}, {1, 2, 4}}),
       matrix(1, 2, {{1, 1, 3}}), 0.8},
      {"both zero", matrix(1, 1, {{1, 1, 0}}), matrix(1, 1, {{1, 1, 0}}), 0.0},
      {"analytic zero, numerical not", matrix(1, 1, {{1, 1, 0}}), matrix(1, 1, {{1, 1, 1e-3}}), kInf},
      {"no entries at all", matrix(2, 2, {}), matrix(2, 2, {}), 0.0},
      {"large values stay finite", matrix(1, 1, {{1, 1, 1e200}}), matrix(1, 1, {{1, 1, 2e200}}), 1.0},
      {"a NaN", matrix(1, 1, {{1, 1, kNaN}}), matrix(1, 1, {{1, 1, 1}}), kInf},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<PointJacobians> points = {{"", c.ana, c.num}};
    const double ratio = u3run::compare_derivatives(points, 1e-6).points[0].frobenius_ratio;
    // The difference of two infinities is NaN, so an infinite ratio is compared for equality
    // instead of by distance.
    if (std::isinf(c.ratio)) {
      EXPECT_EQ(ratio, c.ratio);
    } else {
      EXPECT_NEAR(ratio, c.ratio, 1e-12);
    }
  }
}

TEST(CompareDerivatives, PatternsWithoutValuesCompareOnlyThePatterns) {
  // The two patterns list the same entries in opposite order, which must not count as a
  // disagreement.
  const std::vector<PointJacobians> same = {{"", pattern(2, 2, {{1, 1}, {2, 2}}), pattern(2, 2, {{2, 2}, {1, 1}})}};
  u3run::DerivativeCheck d = u3run::compare_derivatives(same, 1e-6);
  EXPECT_TRUE(d.sound);
  // NaN says that no value was compared. A 0 here would read as perfect agreement.
  EXPECT_TRUE(std::isnan(d.points[0].largest_relative));
  EXPECT_TRUE(std::isnan(d.points[0].frobenius_ratio));
  EXPECT_EQ(d.verdict, "Derivatives sound at 1 point: values not compared, the patterns agree");

  // Values on one side only: still only the patterns.
  const std::vector<PointJacobians> mixed = {
      {"", matrix(2, 2, {{1, 1, 5}, {1, 2, 1}}), pattern(2, 2, {{1, 1}, {2, 1}})}};
  d = u3run::compare_derivatives(mixed, 1e-6);
  EXPECT_FALSE(d.sound);
  // The analytic 5 at (1,1) has no numerical value to be held against, and the missing value must
  // not be taken for 0, or the entry would be listed.
  EXPECT_TRUE(d.points[0].differing.empty());
  EXPECT_EQ(d.points[0].only_analytic, (Pairs{{1, 2}}));
  EXPECT_EQ(d.points[0].only_numeric, (Pairs{{2, 1}}));
}

TEST(CompareDerivatives, OnePointOfThreeCanHideNothing) {
  const PointJacobians good = {"", matrix(2, 2, {{1, 1, 1}, {2, 2, 2}}), matrix(2, 2, {{1, 1, 1}, {2, 2, 2}})};
  const std::vector<PointJacobians> points = {good, faulty_point("perturbed 1"), good};
  const u3run::DerivativeCheck d = u3run::compare_derivatives(points, 1e-6);
  ASSERT_EQ(d.points.size(), 3u);
  // The faulty point sits between two good ones, so neither a check of the first point alone nor
  // one of the last alone would pass this test.
  EXPECT_TRUE(d.points[0].differing.empty());
  EXPECT_EQ(d.points[1].differing.size(), 1u);
  EXPECT_FALSE(d.sound);
  EXPECT_EQ(d.verdict.rfind("Derivative fault at 1 of 3 points: ", 0), 0u) << d.verdict;

  // An entry wrong at every point is counted once, as is one missing from a pattern at
  // every point; the points are counted apart.
  const std::vector<PointJacobians> same_fault = {faulty_point("a"), faulty_point("b"), faulty_point("c")};
  // The entries are counted as distinct row and column pairs over all points: three points with
  // the same two faults still give 1 and 1, not 3 and 3.
  EXPECT_EQ(u3run::compare_derivatives(same_fault, 1e-6).verdict,
            "Derivative fault at 3 of 3 points: 1 entry differs and 1 entry is in one pattern only; "
            "largest relative error 5.000e-01, tolerance 1.000e-06");

  const std::vector<PointJacobians> all_good = {good, good, good};
  const u3run::DerivativeCheck ok = u3run::compare_derivatives(all_good, 1e-6);
  EXPECT_TRUE(ok.sound);
  EXPECT_EQ(ok.verdict,
            "Derivatives sound at 3 points: largest relative error 0.000e+00, tolerance 1.000e-06, the patterns agree");
}

TEST(CompareDerivatives, ListsComeOrderedByRowThenColumn) {
  const std::vector<PointJacobians> points = {
      {"", matrix(3, 3, {{3, 1, 1}, {1, 3, 1}, {2, 2, 1}, {1, 1, 1}}),
       matrix(3, 3, {{3, 3, 9}, {1, 2, 9}, {2, 2, 9}, {1, 1, 9}})}};
  // The check is copied, because the result it is taken from is a temporary that ends with this
  // statement; a reference into its vector would dangle.
  const u3run::PointCheck p = u3run::compare_derivatives(points, 1e-6).points[0];
  // The entries both patterns share are (1,1) and (2,2), with 1 against 9. They are given in
  // reverse order, so the sorted result cannot come from keeping the input order.
  ASSERT_EQ(p.differing.size(), 2u);
  EXPECT_EQ(p.differing[0].row * 10 + p.differing[0].col, 11);
  EXPECT_EQ(p.differing[1].row * 10 + p.differing[1].col, 22);
  EXPECT_EQ(p.only_analytic, (Pairs{{1, 3}, {3, 1}}));
  EXPECT_EQ(p.only_numeric, (Pairs{{1, 2}, {3, 3}}));
}

TEST(CompareDerivatives, RefusesBadInput) {
  // Removing one column index, or below one value, makes the parallel arrays unequal in length, a
  // state that matrix() itself cannot produce.
  Entries cols_short = matrix(2, 2, {{1, 1, 1}, {2, 2, 1}});
  cols_short.col.pop_back();
  Entries vals_short = matrix(2, 2, {{1, 1, 1}, {2, 2, 1}});
  vals_short.val.pop_back();
  const Entries ok = matrix(2, 2, {{1, 1, 1}});
  struct Case {
    std::vector<PointJacobians> points;
    // NaN has to be refused along with negative numbers: it fails every comparison, so a test for
    // tolerance < 0 would let it through.
    double tolerance;
    const char *message;
  } cases[] = {
      {{{"base", matrix(2, 2, {{3, 1, 1}}), ok}}, 1e-6,
       "the analytic Jacobian at base: entry 1 (row 3, column 1) lies outside its 2 x 2 matrix"},
      {{{"", ok, matrix(2, 2, {{1, 1, 1}, {1, 0, 1}})}}, 1e-6,
       "the numerical Jacobian at point 1: entry 2 (row 1, column 0) lies outside its 2 x 2 matrix"},
      {{{"", cols_short, ok}}, 1e-6, "the analytic Jacobian at point 1: 2 row indices but 1 column indices"},
      {{{"", ok, vals_short}}, 1e-6, "the numerical Jacobian at point 1: 2 entries but 1 values"},
      {{{"", ok, matrix(2, 3, {})}}, 1e-6, "the Jacobians at point 1 differ in size: analytic 2 x 2, numerical 2 x 3"},
      {{{"", ok, ok}}, -1e-6, "the tolerance -1.000e-06 is not >= 0"},
      {{{"", ok, ok}}, kNaN, "the tolerance nan is not >= 0"},
      {{}, 1e-6, "no point to compare the derivatives at"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.message);
    try {
      u3run::compare_derivatives(c.points, c.tolerance);
      // Reached when nothing was thrown. An exception of another type is not caught here and fails
      // the test by itself.
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument &e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(DerivativeSummary, NamesEveryEntryByEquationAndVariable) {
  const std::vector<PointJacobians> points = {faulty_point("base")};
  std::ostringstream os;
  u3run::write_derivative_summary(os, u3run::compare_derivatives(points, 1e-6), kNames);
  // The raw string begins with a line break, so the summary must open with an empty line. The
  // whole text is compared, spacing included. The ratio shown is sqrt(2.5) / sqrt(31) = 0.284.
  EXPECT_EQ(os.str(), R"(
 Derivative summary ------------------------------------------------------------

 An entry differs when |num - ana| >= cjrtol x max(|ana|, cjztol) (the library's comparison's rule);
 its relative error |num - ana| / max(|ana|, cjztol); cjrtol 1.000e-06, cjztol 1.000e+00

 Point: base
   Figure                                           Value  Where
   -------------------------------------------  ---------  ----------------
   Largest relative error                       5.000e-01  MIX.EB / S1.TEMP
   ||J - Jnum||_F / ||J||_F                     2.840e-01
   Entries that differ                                  1
   Entries only in the analytic pattern                 0
   Entries only in the numerical pattern                1
   Analytic entries valued 0, none numerically          0
   Residuals not finite                                 0
   Entries not finite                                   0

   Entries that differ beyond the tolerance:
   Equation  Variable   Analytic  Numerical   Relative
   --------  --------  ---------  ---------  ---------
   MIX.EB    S1.TEMP   3.000e+00  4.500e+00  5.000e-01

   Entries in one pattern only:
   Equation  Variable  Found in
   --------  --------  --------------
   MIX.EB    Q.DUTY    numerical only

 Derivative fault at 1 of 1 point: 1 entry differs and 1 entry is in one pattern only; largest relative error 5.000e-01, tolerance 1.000e-06
)");
}

TEST(DerivativeSummary, UnnamedEntriesAndUnlabelledPoints) {
  const std::vector<PointJacobians> points = {
      {"", matrix(2, 12, {{2, 12, 1}}), matrix(2, 12, {{2, 12, 2}})}};
  std::ostringstream os;
  // One name given, the others made up from their numbers.
  u3run::write_derivative_summary(os, u3run::compare_derivatives(points, 1e-6), {{"ONLY.E1"}, {}});
  // A point without a label is called by its number, counted from 1, as in the error messages.
  EXPECT_NE(os.str().find("\n Point: point 1\n"), std::string::npos) << os.str();
  // The list of equation names ends before row 2 and that of variables is empty, so both fall back
  // to a letter and number. The relative error is |2 - 1| / 1 = 1.
  EXPECT_NE(os.str().find("\n   E2        X12       1.000e+00  2.000e+00  1.000e+00\n"), std::string::npos) << os.str();
}

}  // namespace
