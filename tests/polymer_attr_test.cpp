// Polymer attribute transfer: U3_MSTRM_ATTR_P2X and U3_MSTRM_ATTR_X2P over
// a stream with catalyst and polymer attributes, the names that address
// them, the trace, every message, and names that do not fit the tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "eo/attr_name.hpp"
#include "fixture.hpp"
#include "u3host_problem.hpp"

namespace {

using u3host::AttributeGroup;
using u3test::pad;
using Reals = std::vector<double>;
using Words = std::vector<std::int64_t>;

constexpr double kUntouched = -7.25;

// The attribute area of every material stream, by word (0-based from NC6):
//   catalyst table, base 0:  CPSFLOW 0 (1 value), CDSFLOW 1-4 (4 sites),
//                            CVSFLOW 5-8 (4 sites)
//   polymer table, base 9:   SFLOW 9-11 (3 segments), LSEFLOW 12-23 (4 sites
//                            of 3 segments), LSZMOM 24-27 (4 sites),
//                            ZMOM 28, LONGATTR 29
// Segments STY, BD, AN in that order; PS is a component but no segment.
// Word w of S1's area holds 1000 + w.
u3host::PolymerSpec polymer_spec() {
  u3host::PolymerSpec p;
  p.polymers = {"PS"};
  p.segments = {"STY", "BD", "AN"};
  p.catalyst_attributes = {{"CPSFLOW", 1}, {"CDSFLOW", 4}, {"CVSFLOW", 4}};
  p.polymer_attributes = {{"SFLOW", 3}, {"LSEFLOW", 12}, {"LSZMOM", 4}, {"ZMOM", 1},
                          {"LONGATTR", 1}};
  return p;
}

class PolymerAttrTest : public u3test::EngineTest {
 protected:
  // A fresh engine with the problem of spec_ (without polymer data when
  // with_polymer_ is false): S1 an inlet of B4 (diagnostic level 4) and of
  // B6 (level 6).
  void SetUp() override {
    EngineTest::SetUp();
    u3host::set_components({"PS", "STY", "BD", "AN", "TICL4"});
    s1_ = u3host::add_material_stream("S1", {{0.1, 0.2, 0.3, 0.4, 0.5}, 400.0, 3.0e5});
    b4_ = u3host::add_block("B4", {"S1"}, {}, 4);
    b6_ = u3host::add_block("B6", {"S1"}, {}, 6);
    if (!with_polymer_) return;
    u3host::set_polymer(spec_);
    Reals d = u3host::stream_data(s1_);
    for (std::int64_t w = 0; w < u3host::attribute_area_words(); ++w)
      d[static_cast<std::size_t>(u3host::lsvec() + w)] = 1000.0 + static_cast<double>(w);
    u3host::set_stream_data(s1_, d);
  }

  // Moves the variables named NAMES (VARIDX 1..n of one list), in VALUES.
  void p2x(const std::vector<std::string> &names, Reals &values, std::int64_t block = 0) {
    call(true, names, values, block);
  }
  void x2p(const std::vector<std::string> &names, Reals &values, std::int64_t block = 0) {
    call(false, names, values, block);
  }
  void call(bool to_x, const std::vector<std::string> &names, Reals &values, std::int64_t block) {
    const std::int64_t list = u3host::make_variable_list(names);
    Words varidx;
    for (std::size_t i = 1; i <= names.size(); ++i) varidx.push_back(static_cast<std::int64_t>(i));
    const std::int64_t n = static_cast<std::int64_t>(names.size());
    const std::int64_t blk = block != 0 ? block : b4_;
    values.resize(names.size(), kUntouched);
    if (to_x)
      U3_MSTRM_ATTR_P2X(&blk, &s1_, nullptr, nullptr, nullptr, &n, varidx.data(), values.data(), &list);
    else
      U3_MSTRM_ATTR_X2P(&blk, &s1_, nullptr, nullptr, nullptr, &n, varidx.data(), values.data(), &list);
    u3host::release_object(list);
  }

  // S1's attribute area now.
  Reals area() const {
    const Reals d = u3host::stream_data(s1_);
    return Reals(d.begin() + u3host::lsvec(), d.end());
  }

  // The messages printed, each as its lines without trailing blanks.
  static std::vector<std::vector<std::string>> messages() {
    std::vector<std::vector<std::string>> m;
    for (const auto &lines : u3host::printed()) {
      m.emplace_back();
      for (const auto &l : lines) m.back().push_back(u3test::trim(l));
    }
    return m;
  }

  u3host::PolymerSpec spec_ = polymer_spec();
  bool with_polymer_ = true;
  std::int64_t s1_ = 0, b4_ = 0, b6_ = 0;
};

// The printed lines of a message of "u3_mstrm_attr" with CODE and TEXT.
std::vector<std::string> message(int code, const std::string &text) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%05d", code);
  return {"            " + text, "      (Error code: u3_mstrm_attr-" + std::string(digits) + ")"};
}

// ---- addressing ---------------------------------------------------------------

struct Addressed {
  const char *name;
  std::int64_t word;  // in the attribute area
};
const Addressed kAddressed[] = {
    {"B1.S1.CATSCALAR(CPSFLOW)", 0},
    // CATSITE(1,X) and CATSCALAR(X) address the same word.
    {"B1.S1.CATSITE(1,CPSFLOW)", 0},
    {"B1.S1.CATSITE(3,CDSFLOW)", 3},
    {"B1.S1.CATSITE(4,CVSFLOW)", 8},
    {"B1.S1.POLSCALAR(ZMOM)", 28},
    // BD is the second segment: base + offset + 1.
    {"B1.S1.POLSEG(BD,SFLOW)", 10},
    {"B1.S1.POLSEG(STY,ZMOM)", 28},
    // Three segments, STY the first: (2 - 1) * 3 + 1 - 1 = 3 past the
    // attribute's first value; never read as POLSITE.
    {"B1.S1.POLSITESEG(STY,2,LSEFLOW)", 15},
    {"B1.S1.POLSITESEG(AN,4,LSEFLOW)", 23},
    {"B1.S1.POLSITE(2,LSZMOM)", 25},
    // An ID of more than 8 characters is cut to 8 before the lookup.
    {"B1.S1.POLSCALAR(LONGATTRIBUTE)", 29},
    // Sites in free format: blanks around them, a sign.
    {"B1.S1.CATSITE( 2 ,CDSFLOW)", 2},
    {"B1.S1.POLSITE(+4,LSZMOM)", 27},
    // The character after the keyword is skipped, whatever it is.
    {"X[CATSCALAR_CPSFLOW)]", 0},
};

TEST_F(PolymerAttrTest, EachNameAddressesItsWordBothWays) {
  for (bool stress : {false, true}) {
    u3test::StressScope scope(stress);
    for (const Addressed &c : kAddressed) {
      SCOPED_TRACE(std::string(c.name) + (stress ? ", under stress" : ""));
      Reals v;
      p2x({c.name}, v);
      EXPECT_EQ(v, Reals{1000.0 + static_cast<double>(c.word)});

      const Reals saved = u3host::stream_data(s1_);
      Reals want = area();
      want[static_cast<std::size_t>(c.word)] = 5.5;
      Reals in = {5.5};
      x2p({c.name}, in);
      EXPECT_EQ(area(), want);
      EXPECT_EQ(in, Reals{5.5});
      u3host::set_stream_data(s1_, saved);
    }
    EXPECT_TRUE(messages().empty());
  }
}

TEST_F(PolymerAttrTest, ManyVariablesInOneCallEachGetTheirOwnWord) {
  const std::vector<std::string> names = {
      "B1.S1.POLSITESEG(BD,3,LSEFLOW)", "B1.S1.TEMP", "B1.S1.CATSITE(2,CVSFLOW)",
      "B1.S1.POLSEG(AN,SFLOW)", "B1.S1.POLSITE(1,LSZMOM)"};
  Reals v;
  p2x(names, v);
  EXPECT_EQ(v, (Reals{1019.0, kUntouched, 1006.0, 1011.0, 1024.0}));
  // The bits of the word are moved as they are, whatever the REAL.
  Reals odd = {-0.0, 17.0, std::numeric_limits<double>::quiet_NaN(), 1e300, -3.5};
  x2p(names, odd);
  const Reals a = area();
  EXPECT_EQ(std::signbit(a[19]), true);
  EXPECT_EQ(a[19], 0.0);
  EXPECT_TRUE(std::isnan(a[6]));
  EXPECT_EQ(a[11], 1e300);
  EXPECT_EQ(a[24], -3.5);
}

TEST_F(PolymerAttrTest, NameOfBothGroupsIsHandledInBothPasses) {
  const std::string both = "B1.S1.CATSCALAR(CPSFLOW).POLSCALAR(ZMOM)";
  Reals v;
  p2x({both}, v);
  // The polymer pass comes second.
  EXPECT_EQ(v, Reals{1028.0});
  Reals in = {2.0};
  x2p({both}, in);
  EXPECT_EQ(area()[0], 2.0);
  EXPECT_EQ(area()[28], 2.0);
}

TEST_F(PolymerAttrTest, VariablesAreFoundByTheirIndexInTheList) {
  const std::int64_t list =
      u3host::make_variable_list({"B1.S1.CATSCALAR(CPSFLOW)", "B1.S1.TEMP", "B1.S1.POLSCALAR(ZMOM)"});
  const Words varidx = {3, 1, 2, 9};  // 9: beyond the list, a blank name
  const std::int64_t n = 4;
  Reals v(4, kUntouched);
  U3_MSTRM_ATTR_P2X(&b4_, &s1_, nullptr, nullptr, nullptr, &n, varidx.data(), v.data(), &list);
  EXPECT_EQ(v, (Reals{1028.0, 1000.0, kUntouched, kUntouched}));
  u3host::release_object(list);
}

// ---- groups that do not take part, an empty table ----------------------------------

TEST_F(PolymerAttrTest, GroupsTakePartOnlyWhenPresentAndOn) {
  struct Case {
    const char *what;
    void (*change)(u3host::PolymerSpec &);
    Reals want;       // of CATSCALAR(CPSFLOW), POLSCALAR(ZMOM)
    bool refused;     // POLSCALAR(ZMOM) reported as not found
  };
  const Case cases[] = {
      {"no catalyst group", [](u3host::PolymerSpec &p) { p.catalyst_group = false; },
       {kUntouched, 1028.0}, false},
      {"catalyst group off", [](u3host::PolymerSpec &p) { p.catalyst_takes_part = false; },
       {kUntouched, 1028.0}, false},
      {"polymer group off", [](u3host::PolymerSpec &p) { p.polymer_takes_part = false; },
       {1000.0, kUntouched}, false},
      // A table of no entries: every attribute of the group not found.
      {"empty polymer table", [](u3host::PolymerSpec &p) { p.polymer_attributes.clear(); },
       {1000.0, kUntouched}, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    spec_ = polymer_spec();
    c.change(spec_);
    SetUp();
    Reals v;
    p2x({"B1.S1.CATSCALAR(CPSFLOW)", "B1.S1.POLSCALAR(ZMOM)"}, v);
    EXPECT_EQ(v, c.want);
    if (c.refused) {
      ASSERT_EQ(messages().size(), 1u);
      EXPECT_EQ(messages()[0], message(4, "Invalid component attribute type (ZMOM    )."));
    } else {
      EXPECT_TRUE(messages().empty());
    }
  }
}

// ---- nothing to do ---------------------------------------------------------------

TEST_F(PolymerAttrTest, NoStreamOrNoVariablesDoNothing) {
  with_polymer_ = false;  // no polymer paragraph either: not even its message
  SetUp();
  const std::int64_t list = u3host::make_variable_list({"B1.S1.CATSCALAR(CPSFLOW)"});
  const std::int64_t one = 1, zero = 0, none = 0, negative = -3;
  const Words varidx = {1};
  Reals v = {kUntouched};
  U3_MSTRM_ATTR_P2X(&b6_, &none, nullptr, nullptr, nullptr, &one, varidx.data(), v.data(), &list);
  U3_MSTRM_ATTR_X2P(&b6_, &negative, nullptr, nullptr, nullptr, &one, varidx.data(), v.data(), &list);
  U3_MSTRM_ATTR_P2X(&b6_, &s1_, nullptr, nullptr, nullptr, &zero, varidx.data(), v.data(), &list);
  U3_MSTRM_ATTR_X2P(&b6_, &s1_, nullptr, nullptr, nullptr, &negative, varidx.data(), v.data(), &list);
  EXPECT_EQ(v, Reals{kUntouched});
  EXPECT_TRUE(u3host::gate_calls().empty());
  EXPECT_EQ(report(), "");
  u3host::release_object(list);
}

TEST_F(PolymerAttrTest, NoPolymerParagraphIsReportedAndNothingMoves) {
  with_polymer_ = false;
  SetUp();
  for (bool to_x : {true, false}) {
    u3host::clear_logs();
    Reals v;
    call(to_x, {"B1.S1.CATSCALAR(CPSFLOW)", "B1.S1.POLSCALAR(ZMOM)"}, v, b6_);
    EXPECT_EQ(v, (Reals{kUntouched, kUntouched}));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0],
              message(1, "Unable to locate attributes, polymer paragraph is not found."));
    const auto &g = u3host::gate_calls().back();
    EXPECT_EQ(g.name, "U3ERRR  ");
    EXPECT_EQ(g.args[0], 1);  // severe
    EXPECT_EQ(g.args[2], 6);  // the block's diagnostic level
  }
  // Error 1 ends the call before the trace.
  EXPECT_EQ(report().find("u3_mstrm_attr_"), std::string::npos);
}

TEST_F(PolymerAttrTest, UnknownStreamIsAnInconsistencyAndTouchesNothing) {
  const std::int64_t list = u3host::make_variable_list({"B1.S1.CATSCALAR(CPSFLOW)"});
  const std::int64_t one = 1, unknown = 9999;
  const Words varidx = {1};
  Reals v = {3.0};
  const u3host::Census before = u3host::census();
  testing::internal::CaptureStdout();
  U3_MSTRM_ATTR_X2P(&b4_, &unknown, nullptr, nullptr, nullptr, &one, varidx.data(), v.data(), &list);
  U3_MSTRM_ATTR_P2X(&b4_, &unknown, nullptr, nullptr, nullptr, &one, varidx.data(), v.data(), &list);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "!! u3_mstrm_attr: stream 9999 is not known\n"
                 "!! u3_mstrm_attr: stream 9999 is not known\n");
  EXPECT_EQ(v, Reals{3.0});
  EXPECT_EQ(area()[0], 1000.0);
  EXPECT_EQ(u3host::census(), before);
  u3host::release_object(list);
}

// ---- the trace ------------------------------------------------------------------------

TEST_F(PolymerAttrTest, TraceAtLevelSixAndAbove) {
  const std::vector<std::string> names = {
      "B1.S1.CATSCALAR(CPSFLOW)", "B1.S1.CATSITE(3,CDSFLOW)", "B1.S1.POLSEG(BD,SFLOW)",
      "B1.S1.POLSITESEG(STY,2,LSEFLOW)", "B1.S1.POLSCALAR(ZMOM)", "B1.S1.POLSITE(4,LSZMOM)",
      "B1.POLSTUFF", "B1.S1.TEMP"};
  Reals v;
  p2x(names, v, b6_);
  EXPECT_EQ(report(),
            "\n"
            "      u3_mstrm_attr_p2x(S1)\n"
            "      index(  1)      1  B1.S1.CATSCALAR(CPSFLOW)\n"
            "      Attribute: CPSFLOW  Value:    1000.0000\n"
            "      index(  2)      2  B1.S1.CATSITE(3,CDSFLOW)\n"
            "      Attribute: CDSFLOW  Site:  3 Value:    1003.0000\n"
            "      index(  3)      3  B1.S1.POLSEG(BD,SFLOW)\n"
            "      Attribute: SFLOW    Segment: BD       Value:    1010.0000\n"
            "      index(  4)      4  B1.S1.POLSITESEG(STY,2,LSEFLOW)\n"
            "      Attribute: LSEFLOW  Site:  2 Segment: STY      Value:    1015.0000\n"
            "      index(  5)      5  B1.S1.POLSCALAR(ZMOM)\n"
            "      Attribute: ZMOM     Value:    1028.0000\n"
            "      index(  6)      6  B1.S1.POLSITE(4,LSZMOM)\n"
            "      Attribute: LSZMOM   Site:  4 Value:    1027.0000\n"
            // A name with ".POLS" and no keyword: its index line only.
            "      index(  7)      7  B1.POLSTUFF\n");

  // The other way, the values given; a value too wide for its field is
  // asterisks.
  const std::size_t mark = report().size();
  Reals in = {123456789.0, -0.5};
  x2p({"A.POLSCALAR(ZMOM)", "A.CATSITE(2,CDSFLOW)"}, in, b6_);
  EXPECT_EQ(report().substr(mark),
            "\n"
            "      u3_mstrm_attr_x2p(S1)\n"
            "      index(  2)      2  A.CATSITE(2,CDSFLOW)\n"
            "      Attribute: CDSFLOW  Site:  2 Value:      -0.5000\n"
            "      index(  1)      1  A.POLSCALAR(ZMOM)\n"
            "      Attribute: ZMOM     Value: ************\n");
  EXPECT_EQ(area()[28], 123456789.0);
  EXPECT_EQ(area()[2], -0.5);
}

TEST_F(PolymerAttrTest, NoTraceBelowLevelSix) {
  Reals v;
  p2x({"B1.S1.CATSCALAR(CPSFLOW)", "B1.S1.POLSCALAR(NOSUCH)"}, v, b4_);
  EXPECT_EQ(v[0], 1000.0);
  EXPECT_EQ(messages().size(), 1u);
  for (const char *traced : {"u3_mstrm_attr_", "index(", "Attribute:"})
    EXPECT_EQ(report().find(traced), std::string::npos) << traced;
}

// ---- messages, and names that do not fit the tables ----------------------------------------

struct Refused {
  const char *name;
  int code;
  const char *text;  // after the six blanks of the line
};
const Refused kRefused[] = {
    // Attributes and segments the tables do not have.
    {"B1.S1.CATSCALAR(NOSUCH)", 2, "Invalid component attribute type (NOSUCH  )."},
    {"B1.S1.CATSITE(1,NOSUCH)", 3, "Invalid component attribute type (NOSUCH  )."},
    {"B1.S1.POLSCALAR(NOSUCH)", 4, "Invalid component attribute type (NOSUCH  )."},
    {"B1.S1.POLSEG(PS,SFLOW)", 5, "Invalid segment name (PS      )."},
    {"B1.S1.POLSEG(NOCOMP,SFLOW)", 5, "Invalid segment name (NOCOMP  )."},
    {"B1.S1.POLSEG(STY,NOSUCH)", 6, "Invalid component attribute type (NOSUCH  )."},
    {"B1.S1.POLSITESEG(NOSEG,1,LSEFLOW)", 7, "Invalid segment name (NOSEG   )."},
    {"B1.S1.POLSITESEG(STY,1,NOSUCH)", 8, "Invalid component attribute type (NOSUCH  )."},
    {"B1.S1.POLSITE(1,NOSUCH)", 9, "Invalid component attribute type (NOSUCH  )."},
    // A catalyst attribute is not one of the polymer's, nor the other way.
    {"B1.S1.POLSCALAR(CPSFLOW)", 4, "Invalid component attribute type (CPSFLOW )."},
    {"B1.S1.CATSCALAR(ZMOM)", 2, "Invalid component attribute type (ZMOM    )."},
    // Sites and segments outside the attribute's values.
    {"B1.S1.CATSITE(5,CDSFLOW)", 3, "Invalid component attribute type (CDSFLOW )."},
    {"B1.S1.CATSITE(0,CDSFLOW)", 3, "Invalid component attribute type (CDSFLOW )."},
    {"B1.S1.CATSITE(-1,CDSFLOW)", 3, "Invalid component attribute type (CDSFLOW )."},
    {"B1.S1.CATSITE(2,CPSFLOW)", 3, "Invalid component attribute type (CPSFLOW )."},
    {"B1.S1.CATSITE(9223372036854775807,CDSFLOW)", 3,
     "Invalid component attribute type (CDSFLOW )."},
    {"B1.S1.POLSITESEG(STY,5,LSEFLOW)", 8, "Invalid component attribute type (LSEFLOW )."},
    {"B1.S1.POLSITESEG(AN,2,SFLOW)", 8, "Invalid component attribute type (SFLOW   )."},
    {"B1.S1.POLSITESEG(BD,3074457345618258603,LSEFLOW)", 8,
     "Invalid component attribute type (LSEFLOW )."},
    {"B1.S1.POLSEG(AN,ZMOM)", 6, "Invalid component attribute type (ZMOM    )."},
    {"B1.S1.POLSITE(5,LSZMOM)", 9, "Invalid component attribute type (LSZMOM  )."},
    // Sites that do not read as integers.
    {"B1.S1.CATSITE(X,CDSFLOW)", 3, "Invalid component attribute type (CDSFLOW )."},
    {"B1.S1.CATSITE(,CDSFLOW)", 3, "Invalid component attribute type (CDSFLOW )."},
    {"B1.S1.CATSITE(1 2,CDSFLOW)", 3, "Invalid component attribute type (CDSFLOW )."},
    {"B1.S1.CATSITE(99999999999999999999,CDSFLOW)", 3,
     "Invalid component attribute type (CDSFLOW )."},
    {"B1.S1.POLSITE(3.5,LSZMOM)", 9, "Invalid component attribute type (LSZMOM  )."},
    {"B1.S1.POLSITESEG(STY,-,LSEFLOW)", 8, "Invalid component attribute type (LSEFLOW )."},
    // Commas or the closing parenthesis missing: the attribute as far as
    // it was read.
    {"B1.S1.CATSCALAR(CPSFLOW", 2, "Invalid component attribute type (CPSFLOW )."},
    {"B1.S1.CATSCALAR", 2, "Invalid component attribute type (        )."},
    {"B1.S1.CATSITE(1)", 3, "Invalid component attribute type (        )."},
    {"B1.S1.POLSEG(STY)", 6, "Invalid component attribute type (        )."},
    {"B1.S1.POLSITESEG(STY,LSEFLOW)", 8, "Invalid component attribute type (        )."},
    {"B1.S1.POLSITESEG(AN,4,LSEFLOW", 8, "Invalid component attribute type (LSEFLOW )."},
    {"B1.S1.POLSITE(2,LSZMOM", 9, "Invalid component attribute type (LSZMOM  )."},
};

TEST_F(PolymerAttrTest, EachRefusedNameIsReportedSkippedAndTheNextHandled) {
  for (bool stress : {false, true}) {
    u3test::StressScope scope(stress);
    for (const Refused &c : kRefused) {
      SCOPED_TRACE(std::string(c.name) + (stress ? ", under stress" : ""));
      for (bool to_x : {true, false}) {
        u3host::clear_logs();
        const Reals before = area();
        Reals v = {kUntouched, 4.0};
        call(to_x, {c.name, "B1.S1.POLSITE(3,LSZMOM)"}, v, b4_);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0], message(c.code, c.text));
        const auto &g = u3host::gate_calls().back();
        EXPECT_EQ(g.args[0], 1);  // severe
        EXPECT_EQ(g.args[2], 4);  // the block's diagnostic level
        Reals want = before;
        if (to_x) {
          EXPECT_EQ(v, (Reals{kUntouched, 1026.0}));
        } else {
          want[26] = 4.0;
        }
        EXPECT_EQ(area(), want);
        u3host::set_attribute_values(s1_, AttributeGroup::polymer, "LSZMOM",
                                     {1024.0, 1025.0, 1026.0, 1027.0});
      }
    }
  }
}

TEST_F(PolymerAttrTest, KeywordAtTheEndOfTheLongestName) {
  // 247 characters and the keyword fill the 256 of the name: nothing after
  // it to skip.
  const std::string name = std::string(247, 'A') + "CATSCALAR";
  const std::string cut = std::string(246, 'A') + "POLSITE(";
  Reals v;
  p2x({name, cut}, v);
  EXPECT_EQ(v, (Reals{kUntouched, kUntouched}));
  ASSERT_EQ(messages().size(), 2u);
  EXPECT_EQ(messages()[0], message(2, "Invalid component attribute type (        )."));
  EXPECT_EQ(messages()[1], message(9, "Invalid component attribute type (        )."));
}

// ---- the name parser on its own ------------------------------------------------------------

TEST(AttrNameTest, KeywordsAreTestedInTheirPassesOrder) {
  using u3::attr::Keyword;
  using u3::attr::Pass;
  struct Case {
    const char *name;
    Pass pass;
    Keyword keyword;
  };
  const Case cases[] = {
      {"X.POLSITESEG(A,1,B)", Pass::polymer, Keyword::polsiteseg},
      {"X.POLSITE(1,B)", Pass::polymer, Keyword::polsite},
      // POLSCALAR is tested first, wherever it stands.
      {"X.POLSEG(A,B).POLSCALAR(C)", Pass::polymer, Keyword::polscalar},
      {"X.CATSITE(1,B).CATSCALAR(C)", Pass::catalyst, Keyword::catscalar},
      {"X.POLSCALAR(C)", Pass::catalyst, Keyword::none},
      {"X.CATSCALAR(C)", Pass::polymer, Keyword::none},
      {"x.catscalar(c)", Pass::catalyst, Keyword::none},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(u3::attr::parse_name(c.name, c.pass).keyword, c.keyword);
  }
}

// ---- the stand-in's polymer data ---------------------------------------------------------------

TEST_F(PolymerAttrTest, StandInKeepsStreamVectorsAndRefusesBadData) {
  // S1 existed before the polymer data: its vector is kept.
  const Reals d = u3host::stream_data(s1_);
  EXPECT_EQ(static_cast<std::int64_t>(d.size()), u3host::lsvec() + 30);
  EXPECT_EQ(Reals(d.begin(), d.begin() + 5), (Reals{0.1, 0.2, 0.3, 0.4, 0.5}));
  EXPECT_EQ(DMS_NCOMP[5], u3host::lsvec());
  EXPECT_EQ(u3host::attribute_word(AttributeGroup::polymer, "LSEFLOW"), u3host::lsvec() + 12);
  // A stream made later carries the area too.
  const std::int64_t s2 = u3host::add_material_stream("S2", {{0, 0, 0, 0, 1}, 300.0, 1e5});
  EXPECT_EQ(u3host::attribute_values(s2, AttributeGroup::catalyst, "CDSFLOW"), Reals(4, 0.0));

  u3host::PolymerSpec bad = polymer_spec();
  bad.segments.push_back("NOCOMP");
  EXPECT_THROW(u3host::set_polymer(bad), std::invalid_argument);
  bad = polymer_spec();
  bad.polymer_attributes.push_back({"SFLOW", 1});
  EXPECT_THROW(u3host::set_polymer(bad), std::invalid_argument);
  // Nothing changed.
  EXPECT_EQ(u3host::attribute_values(s1_, AttributeGroup::polymer, "SFLOW"),
            (Reals{1009.0, 1010.0, 1011.0}));

  const std::int64_t nchar = 8, list[3] = {4, 2, 3}, n = 3, two = 2, five = 5;
  EXPECT_EQ(DMS_KCCIDC("BD      ", &nchar, 8), 3);
  EXPECT_EQ(DMS_KCCIDC("BDX", &two, 3), 3);  // the first NCHAR characters
  EXPECT_EQ(DMS_KCCIDC("XYZ     ", &nchar, 8), 0);
  EXPECT_EQ(SHS_INDX(&n, list, &two), 2);
  EXPECT_EQ(SHS_INDX(&n, list, &five), 0);
}

}  // namespace
