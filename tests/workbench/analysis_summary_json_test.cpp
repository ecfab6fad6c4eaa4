// The JSON summary of `u3run check`: the fields a developer's CI reads.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "analysis.hpp"
#include "analysis_fixture.hpp"

namespace {

using nlohmann::json;
using u3run::test::matrix;
using u3run::test::pattern;

// Two small 2 by 2 matrices hit each kind of derivative fault at once: (1,1) differs, (1,2) is NaN
// on the analytic side, (2,1) is only analytic and (2,2) only numeric. The lists are compared
// whole, so a missing, extra or renamed field fails the test, while the order of the keys does not
// matter.
TEST(SummaryJson, FaultsWithTheirNames) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<u3run::PointJacobians> points = {
      {"base", matrix(2, 2, {{1, 1, 2}, {1, 2, nan}, {2, 1, 1}}), matrix(2, 2, {{1, 1, 4}, {1, 2, 1}, {2, 2, 1}})}};
  const u3run::DerivativeCheck d = u3run::compare_derivatives(points, 1e-6);
  // Both equations use only variable 1 and nothing uses variable 2, so at most one equation can be
  // matched: rank 1 of 2.
  const u3run::StructuralReport s = u3run::analyse_structure(pattern(2, 2, {{1, 1}, {2, 1}}));
  const u3run::Names names = {{"B.E1", "B.E2"}, {"B.X1", "B.X2"}};
  // Through text and back, as a CI reads it.
  const json j = json::parse(u3run::summary_json(d, s, names).dump());

  EXPECT_EQ(j["sound"], false);
  const json &der = j["derivatives"];
  EXPECT_EQ(der["sound"], false);
  EXPECT_EQ(der["tolerance"], 1e-6);
  // Compared with the report's own text, so the wording can change without touching this test.
  EXPECT_EQ(der["verdict"], d.verdict);
  ASSERT_EQ(der["points"].size(), 1u);
  const json &p = der["points"][0];
  EXPECT_EQ(p["label"], "base");
  // Entry (1,1) is 2 against 4: the difference of 2 is 1.0 relative to the analytic value, where
  // relative to the numeric one it would be 0.5. The NaN entry does not enter this maximum.
  EXPECT_EQ(p["largest_relative"], 1.0);
  // JSON has no infinity, and nlohmann writes a non-finite number as null.
  EXPECT_TRUE(p["frobenius_ratio"].is_null());  // infinite: the NaN entry
  EXPECT_EQ(p["differing"], json::parse(R"([
    {"equation": "B.E1", "variable": "B.X1", "row": 1, "col": 1, "analytic": 2.0, "numeric": 4.0, "relative": 1.0}
  ])"));
  // A value that is not finite is named as such, not as a difference.
  EXPECT_EQ(p["nonfinite_entries"], json::parse(R"([
    {"equation": "B.E1", "variable": "B.X2", "row": 1, "col": 2, "analytic": "nan", "numeric": 1.0}
  ])"));
  EXPECT_EQ(p["nonfinite_residuals"], json::array());
  EXPECT_EQ(p["only_analytic"], json::parse(R"([{"equation": "B.E2", "variable": "B.X1", "row": 2, "col": 1}])"));
  EXPECT_EQ(p["only_numeric"], json::parse(R"([{"equation": "B.E2", "variable": "B.X2", "row": 2, "col": 2}])"));

  const json &st = j["structure"];
  EXPECT_EQ(st["sound"], false);
  EXPECT_EQ(st["equations"], 2);
  EXPECT_EQ(st["variables"], 2);
  EXPECT_EQ(st["structural_rank"], 1);
  // No condition number is given for a structurally singular matrix, and the numerical flag stays
  // false: the fault is reported as structural only.
  EXPECT_TRUE(st["condition_estimate"].is_null());
  EXPECT_EQ(st["numerically_singular"], false);
  EXPECT_TRUE(st["singular_variable"].is_null());
  EXPECT_EQ(st["verdict"], s.verdict);
  // Variable 2 is left without an equation, while both equations compete for variable 1.
  EXPECT_EQ(st["under_determined"], json::parse(R"({"equations": [], "variables": [{"index": 2, "name": "B.X2"}]})"));
  EXPECT_EQ(st["over_determined"], json::parse(R"({"equations": [{"index": 1, "name": "B.E1"},
    {"index": 2, "name": "B.E2"}], "variables": [{"index": 1, "name": "B.X1"}]})"));
}

// Equal matrices and no names at all: the summary has to work with empty name lists.
TEST(SummaryJson, SoundModel) {
  const std::vector<u3run::PointJacobians> points = {
      {"base", matrix(2, 2, {{1, 1, 1}, {2, 2, 4}}), matrix(2, 2, {{1, 1, 1}, {2, 2, 4}})}};
  const json j = u3run::summary_json(u3run::compare_derivatives(points, 1e-6),
                                     u3run::analyse_structure(matrix(2, 2, {{1, 1, 1}, {2, 2, 4}})), {});
  EXPECT_EQ(j["sound"], true);
  EXPECT_EQ(j["derivatives"]["points"][0]["largest_relative"], 0.0);
  EXPECT_EQ(j["derivatives"]["points"][0]["frobenius_ratio"], 0.0);
  EXPECT_TRUE(j["derivatives"]["points"][0]["differing"].empty());
  // The diagonal 1 and 4 gives 4 / 1 = 4.
  EXPECT_DOUBLE_EQ(j["structure"]["condition_estimate"].get<double>(), 4.0);
}

// The entry (1,1) is stored with the value 0, so the pattern has full structural rank while the
// numerical rank is 0. Both parts call themselves sound, yet the top-level flag must be false.
TEST(SummaryJson, NumericallySingularIsNotSound) {
  const std::vector<u3run::PointJacobians> points = {{"", matrix(1, 1, {{1, 1, 0}}), matrix(1, 1, {{1, 1, 0}})}};
  const json j = u3run::summary_json(u3run::compare_derivatives(points, 1e-6),
                                     u3run::analyse_structure(matrix(1, 1, {{1, 1, 0}})), {{}, {"S1.TEMP"}});
  EXPECT_EQ(j["derivatives"]["sound"], true);
  EXPECT_EQ(j["structure"]["sound"], true);
  EXPECT_EQ(j["structure"]["numerically_singular"], true);
  EXPECT_EQ(j["structure"]["singular_variable"], "S1.TEMP");
  EXPECT_EQ(j["structure"]["numerical_rank"], 0);
  // The list of equation names is empty, so the equation falls back to E1, while the variable
  // keeps its given name.
  EXPECT_EQ(j["structure"]["dependent_equations"], json::parse(R"([{"index": 1, "name": "E1"}])"));
  EXPECT_EQ(j["structure"]["undetermined_variables"], json::parse(R"([{"index": 1, "name": "S1.TEMP"}])"));
  EXPECT_EQ(j["sound"], false);
}

}  // namespace
