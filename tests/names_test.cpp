// Generated variable and equation names: the formats of model, default,
// stream-variable and stream-set equation names, compaction of IDs, cutting
// to NWORD words and to the 256-character working text, and name lists.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fixture.hpp"

// The fraction-form variant of the stream variable name is internal to the
// library; the test binary is built with its source to reach it.
#include "equations/names.hpp"

namespace {

using u3test::id2;
using u3test::packed;
using u3test::unpacked;
using Words = std::vector<std::int64_t>;

// A word that no name routine writes: what lies past a name must keep it.
constexpr std::int64_t kSentinel = 0x5a5a5a5a5a5a5a5aLL;
constexpr std::int64_t kBlank = 0x2020202020202020LL;

// Components of the engine for every test: one upper-case and one
// lower-case ID.
class NamesTest : public u3test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    u3host::set_components({"WATER", "methanol"});
  }

  // Runs WRITE on a buffer of NWORD words followed by a sentinel word, checks
  // that the sentinel survived and returns the text of the NWORD words.
  template <class F>
  std::string name_of(std::int64_t nword, F write) {
    Words w(static_cast<std::size_t>(nword) + 1, kSentinel);
    write(w.data());
    EXPECT_EQ(w.back(), kSentinel) << "written past word " << nword;
    return unpacked(w.data(), static_cast<std::size_t>(nword));
  }
};

// ---- model variable and equation names --------------------------------------

TEST_F(NamesTest, ModelNames) {
  struct Case {
    const char *blk;
    std::string lname;
    bool equation;
    std::int64_t nword;
    const char *want;
  } cases[] = {
      {"B1", "TOUT", false, 8, "B1.BLK.TOUT"},
      {"B1", "TOUT", true, 8, "B1.BLKEQN_TOUT"},
      {"b 1", "TOUT", false, 8, "B1.BLK.TOUT"},
      {"b 1", "TOUT", true, 8, "B1.BLKEQN_TOUT"},
      // All of the text is upper-cased, the local name too.
      {"blk1", "tout", false, 8, "BLK1.BLK.TOUT"},
      // The local name in its full length: leading blanks stay.
      {"B1", "  TOUT", false, 8, "B1.BLK.  TOUT"},
      {"B1", "TOUT    ", true, 8, "B1.BLKEQN_TOUT"},
      {"B1", "", false, 8, "B1.BLK."},
      // Cut to 4*NWORD characters.
      {"B1", "TOUT", true, 3, "B1.BLKEQN_TO"},
      {"B1", "TOUT", false, 1, "B1.B"},
      // Blanks inside both words of the block ID are dropped.
      {"A B C D ", "X", false, 8, "ABCD.BLK.X"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.blk) + " / '" + c.lname + "'");
    const Words blk = id2(c.blk);
    std::string got = name_of(c.nword, [&](std::int64_t *out) {
      if (c.equation)
        U3ENAM(blk.data(), c.lname.data(), &c.nword, out, static_cast<u3_len>(c.lname.size()));
      else
        U3VNAM(blk.data(), c.lname.data(), &c.nword, out, static_cast<u3_len>(c.lname.size()));
    });
    EXPECT_EQ(got, c.want);
  }
}

TEST_F(NamesTest, ModelNameLongerThanWorkingTextIsCut) {
  const Words blk = id2("B1");
  const std::string lname(300, 'x');
  const std::int64_t nword = 70;  // room for 280 characters
  Words out(nword, kSentinel);
  U3VNAM(blk.data(), lname.data(), &nword, out.data(), static_cast<u3_len>(lname.size()));
  EXPECT_EQ(unpacked(out), "B1.BLK." + std::string(256 - 7, 'X'));
  // Beyond the 256 characters the words are blank.
  for (std::size_t i = 64; i < out.size(); ++i) EXPECT_EQ(out[i], kBlank) << "word " << i + 1;
}

TEST_F(NamesTest, NoWordsWritesNothing) {
  const Words blk = id2("B1"), feed = id2("FEED");
  const std::string lname = "TOUT";
  for (std::int64_t nword : {0, -1}) {
    SCOPED_TRACE(nword);
    std::int64_t out = kSentinel, kind = 1;
    U3VNAM(blk.data(), lname.data(), &nword, &out, 4);
    U3ENAM(blk.data(), lname.data(), &nword, &out, 4);
    U3SVID(blk.data(), feed.data(), &kind, &nword, &out);
    U3SEID(blk.data(), &kind, &nword, &out);
    std::int64_t nvar = 1, neqn = 1;
    U3DNAM(blk.data(), &nword, &nvar, &neqn, &out, &out);
    EXPECT_EQ(out, kSentinel);
  }
}

// ---- stream variable names ----------------------------------------------------

TEST_F(NamesTest, StreamVariableNames) {
  struct Case {
    const char *blk;
    const char *id;
    std::int64_t kind;
    std::int64_t nword;
    const char *want;
  } cases[] = {
      {"B1", "FEED", 1, 8, "B1.FEED.STR.WATER.FLOW"},
      {"B1", "FEED", -1, 8, "B1.FEED.STR.FLOW"},
      {"B1", "FEED", -2, 8, "B1.FEED.STR.ENTH"},
      {"B1", "FEED", -3, 8, "B1.FEED.STR.PRES"},
      {"B1", "FEED", -4, 8, "B1.FEED.STR.HEAT"},
      {"B1", "FEED", -5, 8, "B1.FEED.STR.WORK"},
      {"B1", "FEED", -6, 8, "B1.FEED.STR.TEMP"},
      {"B1", "FEED", -7, 8, "B1.FEED.STR.MVOL"},
      // Kinds outside the table end the name after its fixed prefix.
      {"B1", "FEED", 0, 8, "B1.FEED.STR."},
      {"B1", "FEED", -8, 8, "B1.FEED.STR."},
      {"B1", "FEED", INT64_MIN, 8, "B1.FEED.STR."},
      // So does a component index beyond the engine's list.
      {"B1", "FEED", 3, 8, "B1.FEED.STR."},
      {"B1", "FEED", INT64_MAX, 8, "B1.FEED.STR."},
      // Compaction drops every blank of both IDs.
      {"b 1", "FEED", 1, 8, "B1.FEED.STR.WATER.FLOW"},
      {"B1", "FE D", -2, 8, "B1.FED.STR.ENTH"},
      {"B1", "F  DX  Y", -1, 8, "B1.FDXY.STR.FLOW"},
      // The "." stays when an ID compacts to nothing.
      {"B1", "", -1, 8, "B1..STR.FLOW"},
      {"", "", -1, 8, "..STR.FLOW"},
      // Block and stream IDs are upper-cased, a component ID keeps its case.
      {"b1", "feed", 2, 8, "B1.FEED.STR.methanol.FLOW"},
      {"b1", "feed", -3, 8, "B1.FEED.STR.PRES"},
      // Cut to 4*NWORD characters.
      {"B1", "FEED", 1, 4, "B1.FEED.STR.WATE"},
      {"B1", "FEED", 1, 1, "B1.F"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.blk) + " / " + c.id + " / " + std::to_string(c.kind));
    const Words blk = id2(c.blk), id = id2(c.id);
    EXPECT_EQ(name_of(c.nword,
                      [&](std::int64_t *out) { U3SVID(blk.data(), id.data(), &c.kind, &c.nword, out); }),
              c.want);
  }
}

TEST_F(NamesTest, FractionFormDropsFlowAfterComponent) {
  struct Case {
    const char *id;
    std::int64_t kind;
    const char *want;
  } cases[] = {
      {"FEED", 1, "B1.FEED.STR.WATER"},
      {"feed", 2, "B1.FEED.STR.methanol"},
      // Quantities are the same in both forms.
      {"FEED", -1, "B1.FEED.STR.FLOW"},
      {"FEED", -7, "B1.FEED.STR.MVOL"},
      {"FEED", 0, "B1.FEED.STR."},
      {"FEED", 3, "B1.FEED.STR."},
  };
  const Words blk = id2("b 1");
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.id) + " / " + std::to_string(c.kind));
    const Words id = id2(c.id);
    EXPECT_EQ(name_of(8, [&](std::int64_t *out) {
                u3::stream_var_name(blk.data(), id.data(), c.kind, true, 8, out);
              }),
              c.want);
  }
}

TEST_F(NamesTest, IdCompactionDropsEveryBlankWherever) {
  // Every word over blanks, letters and the bytes next to a blank (and
  // beyond ASCII), in either word of the ID, against a plain compaction;
  // in a name the text past the ID stays blank.
  const char alphabet[] = {' ', 'a', 'Z', '!', '\x1f', '\0', '\xa0'};
  const std::int64_t others[] = {kBlank, id2("AB  ")[0], id2(" C D")[0], id2("EFGH")[0]};
  auto word = [&](int code) {
    char c[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    for (int i = 0; i < 4; ++i, code /= 7) c[i] = alphabet[code % 7];
    std::int64_t w;
    std::memcpy(&w, c, 8);
    return w;
  };
  auto plain = [](const std::int64_t id[2]) {
    std::string s;
    for (int w = 0; w < 2; ++w)
      for (int i = 0; i < 4; ++i) {
        const char c = reinterpret_cast<const char *>(&id[w])[i];
        if (c != ' ') s += c;
      }
    return s;
  };
  for (int code = 0; code < 7 * 7 * 7 * 7; ++code)
    for (std::int64_t other : others)
      for (int first = 0; first < 2; ++first) {
        const std::int64_t id[2] = {first ? word(code) : other, first ? other : word(code)};
        const std::string want = plain(id);
        SCOPED_TRACE(::testing::Message() << "word " << code << " first " << first);
        ASSERT_EQ(std::string(u3::CompactId(id).view()), want);
        u3::NameText t;
        t.append("B.").append_id(id);
        ASSERT_EQ(t.size(), 2 + want.size());
        ASSERT_EQ(std::string(t.text()), "B." + want + std::string(254 - want.size(), ' '));
      }
  // At the end of the working text what passes it is dropped.
  const Words id = id2("AB CDEFG");
  u3::NameText t;
  t.append(std::string(252, 'x')).append_id(id.data());
  EXPECT_EQ(t.size(), 256u);
  EXPECT_EQ(std::string(t.text()), std::string(252, 'x') + "ABCD");
}

TEST_F(NamesTest, ComponentIdIsReadFromTheEngineAtEachCall) {
  const Words blk = id2("B1"), id = id2("FEED");
  const std::int64_t kind = 2, nword = 8;
  u3host::set_components({"N 2", "C O2", "H2O"});
  EXPECT_EQ(name_of(nword, [&](std::int64_t *out) { U3SVID(blk.data(), id.data(), &kind, &nword, out); }),
            "B1.FEED.STR.CO2.FLOW");
  EXPECT_EQ(name_of(nword, [&](std::int64_t *out) { U3SEID(blk.data(), &kind, &nword, out); }),
            "B1.STREQN_COMPBAL_CO2");
}

// ---- stream-set equation names --------------------------------------------------

TEST_F(NamesTest, StreamEquationNames) {
  struct Case {
    const char *blk;
    std::int64_t kind;
    std::int64_t nword;
    const char *want;
  } cases[] = {
      {"B1", 1, 8, "B1.STREQN_COMPBAL_WATER"},
      {"B1", -1, 8, "B1.STREQN_OVERBAL"},
      {"B1", -2, 8, "B1.STREQN_ENERBAL"},
      {"B1", -3, 8, "B1.STREQN_WORKBAL"},
      {"b 1", -1, 8, "B1.STREQN_OVERBAL"},
      {"b 1", 1, 8, "B1.STREQN_COMPBAL_WATER"},
      // A lower-case component ID is not upper-cased.
      {"b1", 2, 8, "B1.STREQN_COMPBAL_methanol"},
      // Kinds outside the table, and components beyond the list.
      {"B1", 0, 8, "B1.STREQN_"},
      {"B1", -4, 8, "B1.STREQN_"},
      {"B1", 3, 8, "B1.STREQN_"},
      {"", -2, 8, ".STREQN_ENERBAL"},
      {"B1", 1, 4, "B1.STREQN_COMPBA"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.blk) + " / " + std::to_string(c.kind));
    const Words blk = id2(c.blk);
    EXPECT_EQ(name_of(c.nword, [&](std::int64_t *out) { U3SEID(blk.data(), &c.kind, &c.nword, out); }),
              c.want);
  }
}

// ---- default names ---------------------------------------------------------------

// A name list of NWORD words per name from texts, "" for a blank name.
Words name_list(const std::vector<std::string> &names, std::size_t nword) {
  Words w;
  for (const auto &n : names) {
    Words p = packed(n, nword);
    w.insert(w.end(), p.begin(), p.end());
  }
  return w;
}

std::vector<std::string> texts(const Words &w, std::size_t nword) {
  std::vector<std::string> t;
  for (std::size_t i = 0; i < w.size(); i += nword) t.push_back(unpacked(w.data() + i, nword));
  return t;
}

TEST_F(NamesTest, DefaultNamesNumberTheBlankOnes) {
  const std::int64_t nword = 6;
  const Words blk = id2("b 1");
  Words v = name_list({"B1.BLK.X1", "", "B1.BLK.X3", ""}, nword);
  Words e = name_list({"", "B1.BLKEQN_E2", "", ""}, nword);
  const std::int64_t nvar = 4, neqn = 4;
  U3DNAM(blk.data(), &nword, &nvar, &neqn, v.data(), e.data());
  EXPECT_EQ(texts(v, nword), (std::vector<std::string>{"B1.BLK.X1", "B1.BLK.DEFVAR_1",
                                                        "B1.BLK.X3", "B1.BLK.DEFVAR_2"}));
  // Equations are numbered on their own, from 1.
  EXPECT_EQ(texts(e, nword), (std::vector<std::string>{"B1.BLKEQN_DEFEQN_1", "B1.BLKEQN_E2",
                                                        "B1.BLKEQN_DEFEQN_2",
                                                        "B1.BLKEQN_DEFEQN_3"}));
}

TEST_F(NamesTest, DefaultNamesLeaveNamedOnesUntouched) {
  const std::int64_t nword = 3;
  const Words blk = id2("B1");
  // Not blank: a text in the last word only, and a word whose last four
  // bytes are not blanks (not packed text, but not blank either).
  Words v = name_list({"", "", ""}, nword);
  v[5] = packed("Z", 1)[0];
  v[6] = 0x0000000020202020LL;
  const Words before = v;
  const std::int64_t nvar = 3, neqn = 0;
  U3DNAM(blk.data(), &nword, &nvar, &neqn, v.data(), nullptr);
  EXPECT_EQ(unpacked(v.data(), nword), "B1.BLK.DEFVA");
  EXPECT_TRUE(std::equal(v.begin() + 3, v.end(), before.begin() + 3));
}

TEST_F(NamesTest, TenthUnnamedVariableIsDefvar10) {
  const std::int64_t nword = 5, nvar = 12, neqn = 10;
  const Words blk = id2("B1");
  std::vector<std::string> names(nvar);
  names[0] = "B1.BLK.A";
  names[6] = "B1.BLK.B";
  Words v = name_list(names, nword);
  Words e = name_list(std::vector<std::string>(neqn), nword);
  U3DNAM(blk.data(), &nword, &nvar, &neqn, v.data(), e.data());
  const auto t = texts(v, nword);
  EXPECT_EQ(t[1], "B1.BLK.DEFVAR_1");
  EXPECT_EQ(t[7], "B1.BLK.DEFVAR_6");
  EXPECT_EQ(t[11], "B1.BLK.DEFVAR_10");
  EXPECT_EQ(texts(e, nword)[9], "B1.BLKEQN_DEFEQN_10");
}

TEST_F(NamesTest, DecimalNumbersAreNeverStarredOrPadded) {
  // The default number of a name: all digits, whatever the width.
  EXPECT_EQ(u3::decimal(0), "0");
  EXPECT_EQ(u3::decimal(7), "7");
  EXPECT_EQ(u3::decimal(10), "10");
  EXPECT_EQ(u3::decimal(-42), "-42");
  EXPECT_EQ(u3::decimal(12345678901234567LL), "12345678901234567");
  EXPECT_EQ(u3::decimal(INT64_MIN), "-9223372036854775808");
  const Words blk = id2("B1");
  EXPECT_EQ(name_of(10, [&](std::int64_t *out) {
              u3::default_name(blk.data(), u3::ModelItem::variable, 10000000000000000LL, 10, out);
            }),
            "B1.BLK.DEFVAR_10000000000000000");
}

// ---- blank-name test and copy ------------------------------------------------------

TEST_F(NamesTest, UnnamedTest) {
  struct Case {
    std::int64_t nword;
    Words words;
    u3_logical want;
  } cases[] = {
      {3, {kBlank, kBlank, packed("A", 1)[0]}, 0},
      {3, {kBlank, kBlank, kBlank}, 1},
      {1, {packed("A", 1)[0]}, 0},
      // Four blanks followed by four other bytes are not eight blanks.
      {2, {kBlank, 0x0000000020202020LL}, 0},
      {2, {0, 0}, 0},
      // No words: blank.
      {0, {packed("A", 1)[0]}, 1},
      {-1, {packed("A", 1)[0]}, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    EXPECT_EQ(U3_UNNAMED(&c.nword, c.words.data()), c.want);
  }
}

TEST_F(NamesTest, CopyName) {
  const std::int64_t nword = 3;
  const Words src = name_list({"S1", "SOURCE.2", "S3"}, nword);
  const Words orig = name_list({"D1", "D2", "D3", "D4"}, nword);
  struct Case {
    std::int64_t kdest, ksrc, nword;
    std::vector<std::string> want;
  } cases[] = {
      {3, 2, nword, {"D1", "D2", "SOURCE.2", "D4"}},
      {1, 3, nword, {"S3", "D2", "D3", "D4"}},
      // Nothing without words, or for a name number before the list.
      {3, 2, 0, {"D1", "D2", "D3", "D4"}},
      {3, 2, -1, {"D1", "D2", "D3", "D4"}},
      {0, 2, nword, {"D1", "D2", "D3", "D4"}},
      {2, 0, nword, {"D1", "D2", "D3", "D4"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.kdest) + " <- " + std::to_string(c.ksrc) + ", nword " +
                 std::to_string(c.nword));
    Words dest = orig;
    RTO_CPYNAM(&c.kdest, &c.ksrc, dest.data(), src.data(), &c.nword);
    EXPECT_EQ(texts(dest, nword), c.want);
  }
  // A name copied over itself stays as it is.
  Words same = orig;
  const std::int64_t k = 2;
  RTO_CPYNAM(&k, &k, same.data(), same.data(), &nword);
  EXPECT_EQ(same, orig);
}

// ---- stream-set equation name lists ---------------------------------------------------

TEST_F(NamesTest, StreamSetEquationNames) {
  struct Case {
    const char *what;
    std::int64_t nmin, nqin, nmout, nqout;
    u3_logical lovbal;
    Words icbal;
    std::vector<std::string> want;  // names appended after the five present
  } cases[] = {
      {"overall, two components, energy", 1, 0, 1, 0, -1, {2, 1},
       {"B1.STREQN_OVERBAL", "B1.STREQN_COMPBAL_methanol", "B1.STREQN_COMPBAL_WATER",
        "B1.STREQN_ENERBAL"}},
      {"no stream: no energy balance", 0, 0, 0, 0, -1, {1, 2},
       {"B1.STREQN_OVERBAL", "B1.STREQN_COMPBAL_WATER", "B1.STREQN_COMPBAL_methanol"}},
      // LOVBAL is tested on bit 0 only.
      {"LOVBAL 1 is true", 1, 0, 1, 0, 1, {}, {"B1.STREQN_OVERBAL", "B1.STREQN_ENERBAL"}},
      {"LOVBAL -2 is false", 1, 0, 1, 0, -2, {1}, {"B1.STREQN_COMPBAL_WATER", "B1.STREQN_ENERBAL"}},
      {"LOVBAL 0 is false", 1, 0, 1, 0, 0, {}, {"B1.STREQN_ENERBAL"}},
      {"an information stream is a stream", 0, 0, 0, 1, 0, {}, {"B1.STREQN_ENERBAL"}},
      // A component beyond the list, between two that are in it, ends its
      // name after the prefix; the names around it are whole.
      {"a component beyond the list", 1, 0, 1, 0, 0, {2, 3, 1},
       {"B1.STREQN_COMPBAL_methanol", "B1.STREQN_", "B1.STREQN_COMPBAL_WATER",
        "B1.STREQN_ENERBAL"}},
      // The counts are summed as given, as U3SNF sums them.
      {"a negative count offsets a stream", -1, 0, 1, 0, 0, {}, {}},
      {"counts summing to one", -1, 1, 1, 0, 0, {}, {"B1.STREQN_ENERBAL"}},
      {"nothing at all", 0, 0, 0, 0, 0, {}, {}},
  };
  const std::int64_t nword = 8;
  const Words blk = id2("b 1");
  const std::vector<std::string> present = {"E1", "E2", "E3", "E4", "E5"};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> all = present;
    all.resize(present.size() + 6, "UNTOUCHED");
    Words en = name_list(all, nword);
    std::int64_t neq = 5;
    const std::int64_t ncbal = static_cast<std::int64_t>(c.icbal.size());
    U3SEL(&c.nmin, &c.nqin, &c.nmout, &c.nqout, blk.data(), &ncbal, c.icbal.data(), &c.lovbal,
          &nword, &neq, en.data());
    EXPECT_EQ(neq, 5 + static_cast<std::int64_t>(c.want.size()));
    std::vector<std::string> want = present;
    want.insert(want.end(), c.want.begin(), c.want.end());
    want.resize(all.size(), "UNTOUCHED");
    EXPECT_EQ(texts(en, nword), want);
  }
}

TEST_F(NamesTest, StreamSetEquationNamesEdges) {
  const Words blk = id2("B1");
  const std::int64_t one = 1, zero = 0, ncbal = 1, icbal = 1;
  const u3_logical yes = -1;
  {
    SCOPED_TRACE("NWORD 4 cuts every name");
    const std::int64_t nword = 4;
    Words en(3 * nword, kSentinel);
    std::int64_t neq = 0;
    U3SEL(&one, &zero, &one, &zero, blk.data(), &ncbal, &icbal, &yes, &nword, &neq, en.data());
    EXPECT_EQ(neq, 3);
    EXPECT_EQ(texts(en, nword), (std::vector<std::string>{"B1.STREQN_OVERBA", "B1.STREQN_COMPBA",
                                                           "B1.STREQN_ENERBA"}));
  }
  {
    SCOPED_TRACE("a negative NEQ writes nothing");
    const std::int64_t nword = 4;
    Words en(3 * nword, kSentinel);
    std::int64_t neq = -1;
    U3SEL(&one, &zero, &one, &zero, blk.data(), &ncbal, &icbal, &yes, &nword, &neq, en.data());
    EXPECT_EQ(neq, -1);
    EXPECT_EQ(en, Words(3 * nword, kSentinel));
  }
  {
    SCOPED_TRACE("a negative NCBAL gives no component balance");
    const std::int64_t nword = 8, negative = -3;
    Words en(3 * nword, kSentinel);
    std::int64_t neq = 0;
    U3SEL(&one, &zero, &one, &zero, blk.data(), &negative, &icbal, &yes, &nword, &neq, en.data());
    EXPECT_EQ(neq, 2);
    EXPECT_EQ(unpacked(en.data() + nword, nword), "B1.STREQN_ENERBAL");
    EXPECT_EQ(en[2 * nword], kSentinel);
  }
}

TEST_F(NamesTest, StreamSetEquationNamesAreAsManyAsTheEquationsCounted) {
  // A model sizes its name list by U3SNF and scales by U3SETF: U3SEL must
  // append exactly that many names, whatever the counts are.
  struct Case {
    std::int64_t nmin, nqin, nmout, nqout, ncbal;
    u3_logical lovbal;
  } cases[] = {{1, 0, 1, 0, 2, -1}, {0, 0, 0, 0, 2, -1}, {0, 0, 0, 1, 0, 0},
               {-1, 0, 1, 0, 1, -1}, {-2, 1, 1, 1, 0, 0}, {2, -1, 0, 0, -3, 1},
               {-1, -1, -1, -1, 1, 0}};
  const Words blk = id2("B1");
  const Words icbal = {1, 2};
  const std::int64_t nword = 4;
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.nmin << "," << c.nqin << "," << c.nmout << ","
                                      << c.nqout << " ncbal " << c.ncbal << " lovbal " << c.lovbal);
    std::int64_t nfset = -1;
    U3SNF(&c.nmin, &c.nqin, &c.nmout, &c.nqout, &c.ncbal, &c.lovbal, &nfset);
    Words en(8 * nword, kSentinel);
    std::int64_t neq = 0;
    U3SEL(&c.nmin, &c.nqin, &c.nmout, &c.nqout, blk.data(), &c.ncbal, icbal.data(), &c.lovbal,
          &nword, &neq, en.data());
    EXPECT_EQ(neq, nfset);
    EXPECT_EQ(en[static_cast<std::size_t>(nfset * nword)], kSentinel) << "a name past the count";
    std::vector<double> escl(8, -1.0);
    const double fscl = 2, hscl = 3, unused = 0;
    std::int64_t nscl = 0;
    U3SETF(&c.nmin, &c.nqin, &c.nmout, &c.nqout, &fscl, &hscl, &unused, &unused, &c.ncbal,
           &c.lovbal, &nscl, escl.data());
    EXPECT_EQ(nscl, nfset);
  }
}

TEST_F(NamesTest, StreamSetEquationNamesMatchSingleNames) {
  // The list holds exactly what U3SEID gives for each balance.
  const Words blk = id2("b 1");
  const std::int64_t nword = 6, one = 1, zero = 0, ncbal = 2;
  const Words icbal = {2, 1};
  const u3_logical yes = -1;
  Words en(4 * nword, kSentinel);
  std::int64_t neq = 0;
  U3SEL(&zero, &one, &zero, &zero, blk.data(), &ncbal, icbal.data(), &yes, &nword, &neq, en.data());
  ASSERT_EQ(neq, 4);
  const std::int64_t kinds[] = {-1, 2, 1, -2};
  for (int i = 0; i < 4; ++i) {
    Words single(nword);
    U3SEID(blk.data(), &kinds[i], &nword, single.data());
    EXPECT_TRUE(std::equal(single.begin(), single.end(), en.begin() + i * nword)) << "name " << i + 1;
  }
}

TEST_F(NamesTest, StreamSetEquationNamesOverManyComponents) {
  // More components than are read at a time, some of ICBAL beyond the list
  // (at the ends of a batch too): each name is what U3SEID gives for it.
  std::vector<std::string> comps;
  for (int k = 1; k <= 300; ++k) comps.push_back((k % 3 ? "c" : "C D") + std::to_string(k));
  u3host::set_components(comps);
  Words icbal;
  for (std::int64_t i = 0; i < 700; ++i) icbal.push_back(i % 303);
  icbal[255] = 301;
  icbal[256] = -4;
  const Words blk = id2("b 1");
  const std::int64_t nword = 6, one = 1, zero = 0, ncbal = static_cast<std::int64_t>(icbal.size());
  const u3_logical no = 0;
  Words en((icbal.size() + 2) * nword, kSentinel);
  std::int64_t neq = 0;
  U3SEL(&one, &zero, &zero, &zero, blk.data(), &ncbal, icbal.data(), &no, &nword, &neq, en.data());
  ASSERT_EQ(neq, ncbal + 1);
  for (std::size_t i = 0; i <= icbal.size(); ++i) {
    const std::int64_t kind = i < icbal.size() ? icbal[i] : -2;
    Words single(nword);
    U3SEID(blk.data(), &kind, &nword, single.data());
    ASSERT_TRUE(std::equal(single.begin(), single.end(), en.begin() + static_cast<std::ptrdiff_t>(i * nword)))
        << "name " << i + 1 << ": " << unpacked(en.data() + i * nword, nword);
  }
  EXPECT_EQ(en[(icbal.size() + 1) * nword], kSentinel);
  EXPECT_EQ(unpacked(en.data() + 3 * nword, nword), "B1.STREQN_COMPBAL_CD3");
}

}  // namespace
