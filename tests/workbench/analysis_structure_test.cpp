// The structure of the square system: structural rank, Dulmage-Mendelsohn blocks, KLU's
// condition estimate, and the text section naming the blocks.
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
using u3run::test::matrix;
using u3run::test::pattern;
using Numbers = std::vector<std::int64_t>;

// Runs analyse_structure on small systems whose defects are known by hand, and checks the report
// it returns and the text write_structure makes from it. The analysis has two layers: the pattern
// alone gives the structural rank and the under- and over-determined blocks, and values, where
// present, add a condition estimate or the finding that the matrix is numerically singular. The
// layers are reported apart, so a system can be structurally sound and singular at once. Equations
// and variables are numbered from 1, as rows and columns of the Jacobian.
TEST(AnalyseStructure, RankAndBlocks) {
  struct Case {
    const char *what;
    Entries jacobian;
    std::int64_t rank;
    bool sound;
    Numbers under_equations, under_variables, over_equations, over_variables;
  } cases[] = {
      {"sound: a permuted triangle", pattern(3, 3, {{1, 3}, {2, 1}, {2, 3}, {3, 2}, {3, 1}}), 3, true, {}, {}, {}, {}},
      // E2 is an equation in no variable: the equation that should determine X1 or X2 is
      // missing, and E2 is left over.
      {"missing equation: a structurally zero row", pattern(3, 3, {{1, 1}, {1, 2}, {3, 3}}), 2, false, {1}, {1, 2},
       {2}, {}},
      // E1 and E2 both determine X1 alone; X2 and X3 share E3.
      {"over-determined pair", pattern(3, 3, {{1, 1}, {2, 1}, {3, 2}, {3, 3}}), 2, false, {3}, {2, 3}, {1, 2}, {1}},
      {"a structurally zero column", pattern(3, 3, {{1, 1}, {2, 1}, {3, 2}, {2, 2}}), 2, false, {}, {3},
       {1, 2, 3}, {1, 2}},
      // E2 determines X3, which E1 then does not need: E1 is left with X1 and X2.
      {"more variables than equations", pattern(2, 3, {{1, 1}, {1, 2}, {2, 3}, {1, 3}}), 2, false, {1}, {1, 2},
       {}, {}},
      {"more equations than variables", pattern(3, 2, {{1, 1}, {2, 2}, {3, 1}, {3, 2}}), 2, false, {}, {},
       {1, 2, 3}, {1, 2}},
      {"no equation", pattern(0, 2, {}), 0, false, {}, {1, 2}, {}, {}},
      {"no variable", pattern(2, 0, {}), 0, false, {}, {}, {1, 2}, {}},
      {"empty", pattern(0, 0, {}), 0, true, {}, {}, {}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const u3run::StructuralReport r = u3run::analyse_structure(c.jacobian);
    EXPECT_EQ(r.equations, c.jacobian.nrows);
    EXPECT_EQ(r.variables, c.jacobian.ncols);
    EXPECT_EQ(r.structural_rank, c.rank);
    // Sound asks for a square system of full structural rank. The 2 x 3 case reaches rank 2, the
    // most it can, and is still deficient, while the empty system is sound at rank 0.
    EXPECT_EQ(r.sound, c.sound);
    EXPECT_EQ(r.under_equations, c.under_equations);
    EXPECT_EQ(r.under_variables, c.under_variables);
    EXPECT_EQ(r.over_equations, c.over_equations);
    EXPECT_EQ(r.over_variables, c.over_variables);
    EXPECT_TRUE(std::isnan(r.condition_estimate));  // patterns only
    // Without values nothing can be said about singularity, so the flag stays false even for the
    // deficient patterns.
    EXPECT_FALSE(r.numerically_singular);
  }
}

TEST(AnalyseStructure, Verdicts) {
  // The same pattern as the over-determined pair above. The wording follows the counts, with "1
  // equation" beside "2 variables".
  EXPECT_EQ(u3run::analyse_structure(pattern(3, 3, {{1, 1}, {2, 1}, {3, 2}, {3, 3}})).verdict,
            "Structure deficient: 3 equations in 3 free variables, structural rank 2; under-determined block of 1 "
            "equation in 2 variables; over-determined block of 2 equations in 1 variable");
  // For the diagonal 1 and 4 the 1-norm is 4 and that of the inverse is 1, hence an estimate of 4.
  EXPECT_EQ(u3run::analyse_structure(matrix(2, 2, {{1, 1, 1}, {2, 2, 4}})).verdict,
            "Structure sound: 2 equations in 2 free variables, structural rank 2; condition estimate 4.000e+00");
  EXPECT_EQ(u3run::analyse_structure(pattern(1, 1, {{1, 1}})).verdict,
            "Structure sound: 1 equation in 1 free variable, structural rank 1; no values, no condition estimate");
  EXPECT_EQ(u3run::analyse_structure(pattern(0, 0, {})).verdict, "Structure sound: no equation and no free variable");
}

TEST(AnalyseStructure, ConditionEstimateOfKnownMatrices) {
  // The 1-norm condition numbers: KLU's estimate is a lower bound, exact for these in practice;
  // allow a factor of three.
  struct Case {
    const char *what;
    Entries jacobian;
    // The exact condition number, the product of the two norms: 6 x 3.5 = 21 for the first matrix.
    // For the diagonal one the two parts of (1,1) sum to 1, the largest entry is 2 and the largest
    // of the inverse 1000, hence 2000.
    double condition;
  } cases[] = {
      {"[1 2; 3 4]: ||A||_1 = 6, ||inv(A)||_1 = 3.5", matrix(2, 2, {{1, 1, 1}, {1, 2, 2}, {2, 1, 3}, {2, 2, 4}}), 21},
      {"diagonal, duplicates summed", matrix(3, 3, {{1, 1, 0.5}, {2, 2, 1e-3}, {3, 3, 2}, {1, 1, 0.5}}), 2000},
      {"identity, permuted", matrix(3, 3, {{1, 3, 1}, {2, 1, 1}, {3, 2, 1}}), 1},
      // The tridiagonal [2 -1; -1 2 -1; -1 2] of order 4: ||A||_1 = 4, ||inv(A)||_1 = 3.
      {"tridiagonal", matrix(4, 4, {{1, 1, 2}, {1, 2, -1}, {2, 1, -1}, {2, 2, 2}, {2, 3, -1}, {3, 2, -1},
                                     {3, 3, 2}, {3, 4, -1}, {4, 3, -1}, {4, 4, 2}}),
       12},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const u3run::StructuralReport r = u3run::analyse_structure(c.jacobian);
    EXPECT_TRUE(r.sound);
    EXPECT_FALSE(r.numerically_singular);
    // A lower bound may not exceed the true value; the factor 1 + 1e-12 leaves room for rounding
    // when the estimate is exact.
    EXPECT_LE(r.condition_estimate, c.condition * (1 + 1e-12));
    // With the factor of three, the matrix of condition 21 accepts anything from 7 to 21.
    EXPECT_GE(r.condition_estimate, c.condition / 3);
  }
}

TEST(AnalyseStructure, NumericallySingularIsReportedNotThrown) {
  // Structurally sound, but X2's column is X1's: the second pivot is zero.
  const u3run::StructuralReport r =
      u3run::analyse_structure(matrix(3, 3, {{1, 1, 1}, {1, 2, 1}, {2, 1, 2}, {2, 2, 2}, {3, 3, 1}}));
  EXPECT_TRUE(r.sound);
  EXPECT_EQ(r.structural_rank, 3);
  // Eliminating X1 from E2 leaves 2 - 2 x 1 = 0 in the column of X2, which is why that column is
  // named below.
  EXPECT_TRUE(r.numerically_singular);
  EXPECT_EQ(r.singular_variable, 2);
  // A singular matrix has no finite condition number, and the report says so with NaN, not with
  // infinity.
  EXPECT_TRUE(std::isnan(r.condition_estimate));
  // The dependency named by the decomposition: E2 is twice E1, and X1 and X2 move together.
  EXPECT_EQ(r.numerical_rank, 2);
  // E3 and X3 form an independent part of the system and must stay out of both lists.
  EXPECT_EQ(r.dependent_equations, (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(r.undetermined_variables, (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(r.verdict,
            "Structure sound (3 equations in 3 free variables, structural rank 3), but the Jacobian is numerically "
            "singular at these values (numerical rank 2): the equations E1 and E2 are dependent, and leave X1 and X2 "
            "undetermined");
  // An explicit zero is an entry of the pattern, and a zero pivot of the values.
  const u3run::StructuralReport z = u3run::analyse_structure(matrix(1, 1, {{1, 1, 0}}));
  // The structure looks at which entries are present, not at their values, so the zero at (1,1)
  // still gives a structurally sound system.
  EXPECT_TRUE(z.sound);
  EXPECT_TRUE(z.numerically_singular);
  EXPECT_EQ(z.singular_variable, 1);
}

TEST(AnalyseStructure, DependentEquationsAreNamedFromTheDecomposition) {
  struct Case {
    const char *what;
    u3run::Entries jacobian;
    // The numbers expected in the two lists, in ascending order. In the second case (1,1,0) +
    // (0,1,1) = (1,2,1), so all three equations take part, although no two of them are
    // proportional.
    std::vector<std::int64_t> equations, variables;
  } cases[] = {
      // Rows 2 and 4 proportional but for rounding: KLU finds no zero pivot, its estimate is huge.
      {"dependent but for rounding", matrix(4, 4, {{1, 1, 1}, {2, 2, 0.1}, {2, 3, 0.2}, {3, 4, 1}, {4, 2, 0.3},
                                                   {4, 3, 0.6000000000000001}}),
       {2, 4}, {2, 3}},
      // Different patterns: E3 = E1 + E2 over X1..X3, each with two entries of its own.
      {"a sum of two others", matrix(3, 3, {{1, 1, 1}, {1, 2, 1}, {2, 2, 1}, {2, 3, 1}, {3, 1, 1}, {3, 2, 2}, {3, 3, 1}}),
       {1, 2, 3}, {1, 2, 3}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const u3run::StructuralReport r = u3run::analyse_structure(c.jacobian);
    EXPECT_TRUE(r.sound);
    // The flag does not depend on an exact zero pivot: in the first case rounding leaves a tiny
    // one, and the matrix must be reported as singular all the same.
    EXPECT_TRUE(r.numerically_singular) << r.verdict;
    // Both matrices have exactly one dependency, so the rank is one short of full: 3 of 4 and 2 of
    // 3.
    EXPECT_EQ(r.numerical_rank, c.jacobian.nrows - 1);
    EXPECT_EQ(r.dependent_equations, c.equations);
    EXPECT_EQ(r.undetermined_variables, c.variables);
  }
  // Well conditioned: no decomposition.
  EXPECT_EQ(u3run::analyse_structure(matrix(2, 2, {{1, 1, 1}, {2, 2, 4}})).numerical_rank, -1);
  // Above the dense limit, only KLU's column.
  u3run::Entries big;
  // One above the limit is the smallest size that skips the dense decomposition; taking it from
  // the constant keeps the test valid if the limit changes.
  big.nrows = big.ncols = u3run::kDenseLimit + 1;
  for (std::int64_t k = 1; k <= big.nrows; ++k) {
    big.row.push_back(k);
    big.col.push_back(k);
    // The identity with its seventh diagonal value set to 0. The entry itself stays in the
    // pattern, so the structure is sound and the fault lies in the values alone.
    big.val.push_back(k == 7 ? 0.0 : 1.0);
  }
  const u3run::StructuralReport r = u3run::analyse_structure(big);
  EXPECT_TRUE(r.numerically_singular);
  EXPECT_EQ(r.singular_variable, 7);
  // The zero pivot points to a variable, not to the equations that depend on each other, so
  // without the decomposition this list stays empty.
  EXPECT_TRUE(r.dependent_equations.empty());
  EXPECT_NE(r.verdict.find("a zero pivot in the column of X7 (too large"), std::string::npos) << r.verdict;
}

TEST(AnalyseStructure, ValuesThatAreNotFiniteGetNoEstimate) {
  const u3run::StructuralReport r = u3run::analyse_structure(
      matrix(2, 2, {{1, 1, 1}, {2, 2, std::numeric_limits<double>::quiet_NaN()}}));
  EXPECT_TRUE(r.sound);
  // Values that are not finite leave the question of singularity open, and the report must not
  // answer it with a false alarm. The verdict gives the reason why the estimate is missing.
  EXPECT_FALSE(r.numerically_singular);
  EXPECT_TRUE(std::isnan(r.condition_estimate));
  EXPECT_EQ(r.verdict,
            "Structure sound: 2 equations in 2 free variables, structural rank 2; a value of the Jacobian is not "
            "finite, no condition estimate");
}

TEST(AnalyseStructure, RefusesBadInput) {
  // pattern() adds rows and columns in pairs, so the unequal lengths have to be made afterwards by
  // hand.
  Entries short_cols = pattern(2, 2, {{1, 1}, {2, 2}});
  short_cols.col.pop_back();
  struct Case {
    Entries jacobian;
    const char *message;
  } cases[] = {
      {pattern(2, 2, {{1, 1}, {2, 3}}), "the Jacobian: entry 2 (row 2, column 3) lies outside its 2 x 2 matrix"},
      {pattern(-1, 2, {}), "the Jacobian: negative size -1 x 2"},
      {short_cols, "the Jacobian: 2 row indices but 1 column indices"},
  };
  for (const Case &c : cases) {
    try {
      u3run::analyse_structure(c.jacobian);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const std::invalid_argument &e) {
      // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(WriteStructure, NamesTheBlocksEquationsAndVariables) {
  // These names fit the pattern below: the first two equations both determine S3.F.A alone, and
  // MIX.EB has to determine S3.TEMP and Q.DUTY together.
  const u3run::Names names = {{"MIX.MB.A", "MIX.MB.A.COPY", "MIX.EB"}, {"S3.F.A", "S3.TEMP", "Q.DUTY"}};
  std::ostringstream os;
  u3run::write_structure(os, u3run::analyse_structure(pattern(3, 3, {{1, 1}, {2, 1}, {3, 2}, {3, 3}})), names);
  // The advice takes its numbers from the block sizes: 2 variables less 1 equation leaves 1 to
  // fix, and 2 equations less 1 variable leaves 1 to remove. The condition estimate reads "not
  // computed" because the input is a pattern without values.
  EXPECT_EQ(os.str(), R"(
 Structural analysis -----------------------------------------------------------

   Figure                     Value
   ------------------  ------------
   Equations                      3
   Free variables                 3
   Structural rank                2
   Condition estimate  not computed

 Under-determined block: 1 equation in 2 variables.
   More variables than equations: fix 1 of these variables, or add 1 equation in them.
   Kind      Number  Name
   --------  ------  -------
   equation       3  MIX.EB
   variable       2  S3.TEMP
   variable       3  Q.DUTY

 Over-determined block: 2 equations in 1 variable.
   More equations than variables: 1 of these equations is redundant or conflicting; remove it, or free 1 variable that they should determine.
   Kind      Number  Name
   --------  ------  -------------
   equation       1  MIX.MB.A
   equation       2  MIX.MB.A.COPY
   variable       1  S3.F.A

 Structure deficient: 3 equations in 3 free variables, structural rank 2; under-determined block of 1 equation in 2 variables; over-determined block of 2 equations in 1 variable
)");
}

TEST(WriteStructure, SoundAndSingularSystems) {
  // The list of equations is left empty on purpose, so the same text must mix made-up equation
  // names with given variable names.
  const u3run::Names names = {{}, {"S1.F.A", "S1.F.B"}};
  std::ostringstream sound, singular;
  u3run::write_structure(sound, u3run::analyse_structure(matrix(2, 2, {{1, 1, 1}, {2, 2, 4}})), names);
  EXPECT_NE(sound.str().find("   Condition estimate  4.000e+00 (KLU, 1-norm)\n"), std::string::npos) << sound.str();
  // A sound system must not mention blocks at all, not even empty ones.
  EXPECT_EQ(sound.str().find("block"), std::string::npos) << sound.str();
  // With all four values equal to 1 both rows are the same, so the rank is 1 of 2 although the
  // pattern is full.
  u3run::write_structure(singular, u3run::analyse_structure(matrix(2, 2, {{1, 1, 1}, {1, 2, 1}, {2, 1, 1}, {2, 2, 1}})),
                         names);
  EXPECT_NE(singular.str().find("none: numerically singular"), std::string::npos) << singular.str();
  EXPECT_NE(singular.str().find("Numerically dependent equations (numerical rank 1 of 2"), std::string::npos)
      << singular.str();
  // The four rows are searched for as one piece, which also fixes their order: equations before
  // variables, and nothing in between.
  EXPECT_NE(singular.str().find("   equation       1  E1\n   equation       2  E2\n   variable       1  S1.F.A\n"
                                "   variable       2  S1.F.B\n"),
            std::string::npos)
      << singular.str();
}

}  // namespace
