// The SVG spy plot: one mark per pattern entry in the right group, names escaped, small files.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "analysis.hpp"
#include "analysis_fixture.hpp"

namespace {

using u3run::test::pattern;

// The text of group id="..." of the plot.
std::string group(const std::string &svg, const std::string &id) {
  // The closing quote is part of the search, so an id that merely begins with the wanted one does
  // not match.
  const std::size_t from = svg.find("<g id=\"" + id + "\"");
  // A missing group gives an empty text and hence a count of 0, so a test that expects 0 marks
  // does not prove that the group exists.
  if (from == std::string::npos) return {};
  // The text ends at the first closing tag after the start, so a group nested inside would cut it
  // short.
  return svg.substr(from, svg.find("</g>", from) - from);
}

std::int64_t count(std::string_view text, std::string_view what) {
  std::int64_t n = 0;
  // The search resumes one character further on, so overlapping matches would count too; a tag
  // such as "<rect " cannot overlap itself.
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(SpySvg, OneMarkPerEntryInItsGroup) {
  // (1,1) and (2,2) in both, (1,1) given twice in the numerical pattern; (1,2) analytic only;
  // (2,3) numerical only.
  const std::string svg = u3run::spy_svg(pattern(2, 3, {{1, 1}, {1, 2}, {2, 2}}),
                                         pattern(2, 3, {{2, 3}, {1, 1}, {2, 2}, {1, 1}}), {});
  // Positions count from 0, with x from the column and y from the row. The entry given twice in
  // the numerical pattern must still be drawn once.
  EXPECT_EQ(count(svg, "<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\"><title>E1 / X1</title></rect>"), 1);
  EXPECT_EQ(count(group(svg, "both"), "<rect "), 2);
  EXPECT_EQ(count(group(svg, "only-analytic"), "<rect "), 1);
  EXPECT_EQ(count(group(svg, "only-numeric"), "<rect "), 1);
  EXPECT_NE(group(svg, "only-analytic").find("<title>E1 / X2</title>"), std::string::npos);
  EXPECT_NE(group(svg, "only-numeric").find("<title>E2 / X3</title>"), std::string::npos);
  // The legend counts each kind.
  EXPECT_NE(svg.find(">in both patterns (2)</text>"), std::string::npos);
  EXPECT_NE(svg.find(">only in the analytic pattern (1)</text>"), std::string::npos);
  EXPECT_NE(svg.find(">only in the numerical pattern (1)</text>"), std::string::npos);
  // One unit per entry: 3 columns wide, 2 rows high.
  EXPECT_NE(svg.find("viewBox=\"0 0 3 2\""), std::string::npos);
}

TEST(SpySvg, AnAbsentPatternLeavesEveryEntryOneSided) {
  // An empty 0 x 0 pattern beside a 2 x 2 one is accepted here, whereas compare_derivatives
  // refuses matrices of different size.
  const std::string svg = u3run::spy_svg(pattern(0, 0, {}), pattern(2, 2, {{1, 1}, {2, 1}}), {});
  EXPECT_EQ(count(group(svg, "both"), "<rect "), 0);
  EXPECT_EQ(count(group(svg, "only-numeric"), "<rect "), 2);
}

TEST(SpySvg, NamesAreEscaped) {
  // XML 1.0 does not allow the control character, and the byte ff cannot occur in UTF-8, so both
  // become question marks. The last literal is split because C is a hexadecimal digit and would
  // otherwise be read into the escape before it.
  const u3run::Names names = {{"a<b & \"c\""}, {"it's >", "ctl\x01x", "bad\xff utf8", "T \xc2\xb0" "C"}};
  const std::string svg = u3run::spy_svg(pattern(1, 4, {{1, 1}, {1, 2}, {1, 3}, {1, 4}}), pattern(1, 4, {}), names);
  const std::string marks = group(svg, "only-analytic");
  EXPECT_NE(marks.find("<title>a&lt;b &amp; &quot;c&quot; / it&apos;s &gt;</title>"), std::string::npos) << marks;
  EXPECT_NE(marks.find("<title>a&lt;b &amp; &quot;c&quot; / ctl?x</title>"), std::string::npos) << marks;
  EXPECT_NE(marks.find("<title>a&lt;b &amp; &quot;c&quot; / bad? utf8</title>"), std::string::npos) << marks;
  EXPECT_NE(marks.find("<title>a&lt;b &amp; &quot;c&quot; / T \xc2\xb0" "C</title>"), std::string::npos) << marks;
  EXPECT_EQ(svg.find("a<b"), std::string::npos);
}

TEST(SpySvg, BigPatternsStaySmall) {
  // 20,000 x 20,000, ten entries a row: under a hundred bytes a mark, names included.
  u3run::Entries a, n;
  a.nrows = a.ncols = n.nrows = n.ncols = 20000;
  for (std::int64_t i = 1; i <= 20000; ++i)
    for (std::int64_t d = 0; d < 10; ++d) {
      a.row.push_back(i);
      // Steps of 37 spread a row's ten columns without repeats, since 9 x 37 = 333 is below
      // 20,000; the remainder wraps the last rows back to column 1 onwards.
      a.col.push_back((i - 1 + 37 * d) % 20000 + 1);
    }
  n = a;
  // Index 5 is row 1 with d = 5, column 186. Moving it to 187, which row 1 does not use, leaves
  // one entry on either side alone and 199,999 shared.
  n.col[5] = n.col[5] % 20000 + 1;
  const std::string svg = u3run::spy_svg(a, n, {});
  EXPECT_EQ(count(group(svg, "both"), "<rect "), 199999);
  EXPECT_EQ(count(group(svg, "only-analytic"), "<rect "), 1);
  EXPECT_EQ(count(group(svg, "only-numeric"), "<rect "), 1);
  EXPECT_LT(svg.size(), 200001u * 100u);
  // At 600 pixels for 20,000 units a mark of 50 is 1.5 pixels wide; one of width 1 would vanish.
  EXPECT_NE(svg.find("width=\"50\" height=\"50\""), std::string::npos);  // visible at 600 pixels
}

TEST(SpySvg, RefusesAnEntryOutsideItsMatrix) {
  EXPECT_THROW(u3run::spy_svg(pattern(2, 2, {{1, 3}}), pattern(2, 2, {}), {}), std::invalid_argument);
}

}  // namespace
