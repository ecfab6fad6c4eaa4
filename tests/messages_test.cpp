// Messages: the gate's arguments, the lines the engine's buffer receives and
// prints, the code line and its facility, the empty line on the report unit,
// information text, and the entries for NUL-terminated text.
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fixture.hpp"

// The C++ message helper that the rest of the library uses is internal; the
// test binary is built with its source to reach it.
#include "base/message.hpp"

namespace {

using u3test::pad;
using Lines = std::vector<std::string>;

// What the library's routines hand to the gate as facility words.
const std::string kLibFacility = "U3ERRR  ";
const std::string kEoFacility = "RTOERR  ";

// A printed line: six blanks and TEXT, 80 characters.
std::string ind(std::string_view text) { return pad("      " + std::string(text), 80); }

// A CHARACTER array of LINES with element length LEN.
std::vector<char> farray(const Lines &lines, std::size_t len) {
  std::vector<char> a(lines.size() * len + 1, ' ');
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string s = pad(lines[i], len);
    std::memcpy(a.data() + i * len, s.data(), len);
  }
  return a;
}

// NUMBERED lines "LINE 1", "LINE 2", ...
Lines numbered(int n) {
  Lines l;
  for (int i = 1; i <= n; ++i) l.push_back("LINE " + std::to_string(i));
  return l;
}

// Line I (1-based) of the engine's buffer.
std::string errout(int i) { return std::string(DMS_ERROUT[i - 1], 80); }

using SigFn = void (*)(const int64_t *, const char *, const int64_t *, const int64_t *, const char *,
                       u3_len, u3_len);

class MessagesTest : public u3test::EngineTest {
 protected:
  // Raises a message through FN with KDIAG 4 and lines of 74 characters.
  void sig(SigFn fn, std::string_view name, std::int64_t code, const Lines &lines,
           std::int64_t nlines = -999, std::size_t len = 74) {
    std::int64_t kdiag = 4;
    std::int64_t n = nlines == -999 ? static_cast<std::int64_t>(lines.size()) : nlines;
    auto a = farray(lines, len);
    fn(&kdiag, name.data(), &code, &n, a.data(), static_cast<u3_len>(name.size()),
       static_cast<u3_len>(len));
  }

  // Starts a case of a table: the engine's logs emptied, the report unit's
  // text so far set aside.
  void next_case() {
    u3host::clear_logs();
    mark_ = report().size();
  }
  // The report unit's text since the case began.
  std::string written() const { return report().substr(mark_); }

  // The one message printed: its lines; they must also be the buffer's
  // first lines.
  Lines printed_once() {
    const auto &p = u3host::printed();
    EXPECT_EQ(p.size(), 1u);
    if (p.size() != 1) return {};
    for (std::size_t i = 0; i < p[0].size(); ++i)
      EXPECT_EQ(errout(static_cast<int>(i + 1)), p[0][i]) << "buffer line " << i + 1;
    return p[0];
  }

  // What the report unit must show for printed lines P: each at its full
  // 80 characters, trailing blanks included, then the empty line.
  static std::string report_of(const Lines &p) {
    std::string r;
    for (const auto &l : p) r += l + "\n";
    return r + "\n";
  }

 private:
  std::size_t mark_ = 0;
};

// ---- the routines of fixed severity ------------------------------------------

struct SeverityCase {
  const char *routine;
  SigFn fn;
  std::int64_t level;
  const char *head;
};

const SeverityCase kSeverities[] = {
    {"TERMINAL", U3ERROR_SIG_TERMINAL, 0, "(Error code: "},
    {"SEVERE", U3ERROR_SIG_SEVERE, 1, "(Error code: "},
    {"ERROR", U3ERROR_SIG_ERROR, 2, "(Error code: "},
    {"WARNING", U3ERROR_SIG_WARNING, 3, "(Error code: "},
    {"ZQINFO", U3ERROR_SIG_ZQINFO, 4, "(Information code: "},
};

TEST_F(MessagesTest, EachSeverityGatesPreparesPrintsAndSeparates) {
  for (const auto &c : kSeverities) {
    SCOPED_TRACE(c.routine);
    next_case();
    DMS_GLOBAL[7] = 123456;
    sig(c.fn, "MYSTEP", 42, {"FIRST LINE", "SECOND LINE"});

    ASSERT_EQ(u3host::gate_calls().size(), 1u);
    const auto &g = u3host::gate_calls()[0];
    EXPECT_EQ(g.name, kLibFacility);
    const std::int64_t want_args[7] = {c.level, 1, 4, 123456, 0, 0, 2};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(g.args[i], want_args[i]) << "gate argument " << i + 2;

    Lines want = {ind("FIRST LINE"), ind("SECOND LINE"), ind(std::string(c.head) + "MYSTEP-00042)")};
    EXPECT_EQ(printed_once(), want);
    EXPECT_EQ(written(), report_of(want));
  }
}

TEST_F(MessagesTest, LineCountIsCutToNineAndNegativeCountsAsNone) {
  struct {
    std::int64_t nlines;
    std::size_t text_lines;
  } cases[] = {{0, 0}, {-3, 0}, {1, 1}, {9, 9}, {12, 9}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.nlines);
    next_case();
    sig(U3ERROR_SIG_SEVERE, "MYSTEP", 3, numbered(12), c.nlines);
    Lines want;
    for (const auto &l : numbered(static_cast<int>(c.text_lines))) want.push_back(ind(l));
    want.push_back(ind("(Error code: MYSTEP-00003)"));
    EXPECT_EQ(printed_once(), want);
  }
}

TEST_F(MessagesTest, CodeSignPicksFacilityAndMagnitudeFillsFiveDigits) {
  struct {
    std::int64_t code;
    const std::string &facility;
    const char *digits;
  } cases[] = {
      {0, kLibFacility, "00000"},       {7, kLibFacility, "00007"},
      {-7, kEoFacility, "00007"},       {99999, kLibFacility, "99999"},
      {-99999, kEoFacility, "99999"},   {100000, kLibFacility, "*****"},
      {-100000, kEoFacility, "*****"},  {INT64_MAX, kLibFacility, "*****"},
      {INT64_MIN, kEoFacility, "*****"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.code);
    next_case();
    sig(U3ERROR_SIG_ERROR, "MYSTEP", c.code, {"TEXT"});
    ASSERT_EQ(u3host::gate_calls().size(), 1u);
    EXPECT_EQ(u3host::gate_calls()[0].name, c.facility);
    EXPECT_EQ(u3host::gate_calls()[0].args[0], 2);
    Lines p = printed_once();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[1], ind("(Error code: MYSTEP-" + std::string(c.digits) + ")"));
  }
}

TEST_F(MessagesTest, TextLinesUseExactly74Characters) {
  std::string long_line;
  for (int i = 0; i < 100; ++i) long_line += static_cast<char>('A' + i % 26);
  struct {
    std::string text;
    std::size_t len;
    std::string want;
  } cases[] = {
      {long_line, 100, long_line.substr(0, 74)},  // cut after the 74th
      {long_line, 74, long_line.substr(0, 74)},
      {"SHORT", 10, "SHORT"},                      // padded to 74
      {"  LEADING", 20, "  LEADING"},              // leading blanks kept
      {"", 0, ""},                                 // zero-length elements: blank lines
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.len);
    next_case();
    sig(U3ERROR_SIG_WARNING, "MYSTEP", 1, {c.text, c.text}, 2, c.len);
    Lines p = printed_once();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0], ind(c.want));
    EXPECT_EQ(p[0].size(), 80u);
    EXPECT_EQ(p[1], ind(c.want));  // the element length strides the array
  }
}

TEST_F(MessagesTest, NameIsTrimmedAndCutToFitTheCodeLine) {
  std::string n60(60, 'N');
  struct {
    SigFn fn;
    std::string name;
    std::string want;
  } cases[] = {
      {U3ERROR_SIG_ERROR, pad("ABC", 12), "(Error code: ABC-00001)"},
      {U3ERROR_SIG_ERROR, "", "(Error code: -00001)"},
      {U3ERROR_SIG_ERROR, "  LEAD  ", "(Error code:   LEAD-00001)"},
      {U3ERROR_SIG_ERROR, std::string(54, 'N'), "(Error code: " + std::string(54, 'N') + "-00001)"},
      {U3ERROR_SIG_ERROR, n60, "(Error code: " + std::string(54, 'N') + "-00001)"},
      {U3ERROR_SIG_ZQINFO, n60, "(Information code: " + std::string(48, 'N') + "-00001)"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    next_case();
    sig(c.fn, c.name, 1, {});
    Lines p = printed_once();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0], ind(c.want));
  }
  // The last case, cut to the limit, ends its code line in column 80.
  EXPECT_EQ(u3host::printed()[0][0].back(), ')');
}

TEST_F(MessagesTest, NegativeNameLengthCountsAsEmpty) {
  std::int64_t kdiag = 4, code = 5, n = 0;
  U3ERROR_SIG_SEVERE(&kdiag, "MYSTEP", &code, &n, " ", -3, 1);
  EXPECT_EQ(printed_once(), Lines{ind("(Error code: -00005)")});
}

TEST_F(MessagesTest, CallerTextIsNeverAFormat) {
  sig(U3ERROR_SIG_SEVERE, "%s%n%d", 1, {"100% %s %n %x %%"});
  EXPECT_EQ(printed_once(), (Lines{ind("100% %s %n %x %%"), ind("(Error code: %s%n%d-00001)")}));
}

TEST_F(MessagesTest, RejectedMessageWritesNothingAtAll) {
  u3host::set_gate(u3host::Gate::none);
  for (const auto &c : kSeverities) {
    SCOPED_TRACE(c.routine);
    next_case();
    std::memset(DMS_ERROUT, 'X', sizeof DMS_ERROUT);
    sig(c.fn, "MYSTEP", 42, {"FIRST LINE"});
    ASSERT_EQ(u3host::gate_calls().size(), 1u);
    EXPECT_FALSE(u3host::gate_calls()[0].passed);
    EXPECT_TRUE(u3host::printed().empty());
    EXPECT_EQ(written(), "");
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(errout(i), std::string(80, 'X'));
  }
}

TEST_F(MessagesTest, GateDecidesFromLevelAndDiagnosticLevel) {
  u3host::set_gate(u3host::Gate::severity);
  std::int64_t kdiag = 2, code = 1, n = 0;
  U3ERROR_SIG_WARNING(&kdiag, "W", &code, &n, " ", 1, 1);  // level 3 > 2: dropped
  U3ERROR_SIG_SEVERE(&kdiag, "S", &code, &n, " ", 1, 1);   // level 1 <= 2: shown
  EXPECT_EQ(printed_once(), Lines{ind("(Error code: S-00001)")});
}

TEST_F(MessagesTest, ReportUnitIsTheLow32BitsOfItsWord) {
  DMS_GLOBAL[4] = (std::int64_t{0x7f} << 32) | u3test::kReportUnit;
  sig(U3ERROR_SIG_SEVERE, "MYSTEP", 1, {});
  EXPECT_EQ(written(), ind("(Error code: MYSTEP-00001)") + "\n\n");
}

// ---- a level given by the caller -------------------------------------------------

TEST_F(MessagesTest, ZqPrintLevelChoosesCodeLine) {
  struct {
    std::int64_t level;
    const char *head;  // nullptr: no code line
  } cases[] = {{-1, nullptr}, {0, "(Error code: "}, {3, "(Error code: "},
               {4, "(Information code: "}, {7, "(Information code: "}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.level);
    next_case();
    std::int64_t kdiag = 9, code = -12, n = 2;
    auto a = farray({"ONE", "TWO"}, 74);
    U3ERROR_ZQ_PRINT(&kdiag, &c.level, &code, "ZQ", &n, a.data(), 2, 74);
    ASSERT_EQ(u3host::gate_calls().size(), 1u);
    EXPECT_EQ(u3host::gate_calls()[0].name, kEoFacility);
    EXPECT_EQ(u3host::gate_calls()[0].args[0], c.level);
    EXPECT_EQ(u3host::gate_calls()[0].args[2], 9);
    Lines want = {ind("ONE"), ind("TWO")};
    if (c.head) want.push_back(ind(std::string(c.head) + "ZQ-00012)"));
    EXPECT_EQ(printed_once(), want);
    EXPECT_EQ(written(), report_of(want));
  }
}

TEST_F(MessagesTest, ZqPrintWithoutCodeLineOrTextPrintsNoLines) {
  std::int64_t kdiag = 4, level = -1, code = 1, n = 0;
  U3ERROR_ZQ_PRINT(&kdiag, &level, &code, "ZQ", &n, " ", 2, 1);
  EXPECT_EQ(printed_once(), Lines{});
  EXPECT_EQ(written(), "\n");
}

// ---- information text --------------------------------------------------------------

TEST_F(MessagesTest, InfoWritesEveryLineWithoutGate) {
  u3host::set_gate(u3host::Gate::none);
  std::string long_line(100, 'Z');
  // Each line is six blanks and 74 characters, blank-padded: 80 in all.
  std::string all12 = "\n";
  for (const auto &l : numbered(12)) all12 += ind(l) + "\n";
  struct {
    std::int64_t nlines;
    Lines text;
    std::size_t len;
    std::string want;
  } cases[] = {
      {12, numbered(12), 74, all12},  // no cap of nine here
      {0, numbered(3), 74, "\n"},
      {-4, numbered(3), 74, "\n"},
      {1, {long_line}, 100, "\n      " + std::string(74, 'Z') + "\n"},
      {2, {"SHORT", "ABC"}, 5, "\n" + ind("SHORT") + "\n" + ind("ABC") + "\n"},  // padded to 74
      {1, {""}, 0, "\n" + std::string(80, ' ') + "\n"},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.nlines);
    next_case();
    std::int64_t kdiag = -100, code = 1;
    auto a = farray(c.text, c.len);
    U3ERROR_SIG_INFO(&kdiag, "IGNORED", &code, &c.nlines, a.data(), 7, static_cast<u3_len>(c.len));
    EXPECT_EQ(written(), c.want);
    EXPECT_TRUE(u3host::gate_calls().empty());
    EXPECT_TRUE(u3host::printed().empty());
  }
}

// ---- NUL-terminated text ------------------------------------------------------------

TEST_F(MessagesTest, CTextSplitsIntoAtMostNineLinesOf74) {
  std::string l100(100, 'Q');
  std::string twelve;
  for (int i = 1; i <= 12; ++i) twelve += "LINE " + std::to_string(i) + (i < 12 ? "\n" : "");
  struct {
    std::string text;
    Lines want;
  } cases[] = {
      {"A\nB\n", {"A", "B", ""}},
      {"", {""}},
      {"\n", {"", ""}},
      {"ONLY", {"ONLY"}},
      {l100, {l100.substr(0, 74)}},
      {l100 + "\nB", {l100.substr(0, 74), "B"}},  // dropped characters keep the newline
      {twelve, numbered(9)},
      {"1\n2\n3\n4\n5\n6\n7\n8\n9\n", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}},
      {std::string(11, '\n'), Lines(9, "")},
      {"TAB\tCR\r%s", {"TAB\tCR\r%s"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    next_case();
    u3error_sig_warning_c(4, "CSTEP", 8, c.text.c_str());
    Lines want;
    for (const auto &l : c.want) want.push_back(ind(l));
    want.push_back(ind("(Error code: CSTEP-00008)"));
    EXPECT_EQ(printed_once(), want);
  }
}

TEST_F(MessagesTest, CEntriesForwardWithTheirLevelAndWidenedArguments) {
  using CFn = void (*)(int32_t, const char *, int32_t, const char *);
  struct {
    CFn fn;
    std::int64_t level;
  } cases[] = {{u3error_sig_terminal_c, 0}, {u3error_sig_severe_c, 1}, {u3error_sig_error_c, 2},
               {u3error_sig_warning_c, 3}};
  // A negative diagnostic level, to see it widened with its sign: the
  // engine's gate would drop every message at it, so this one lets all pass.
  u3host::set_gate(u3host::Gate::all);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.level);
    next_case();
    c.fn(-5, "CSTEP", -7, "TEXT");
    ASSERT_EQ(u3host::gate_calls().size(), 1u);
    const auto &g = u3host::gate_calls()[0];
    EXPECT_EQ(g.name, kEoFacility);
    EXPECT_EQ(g.args[0], c.level);
    EXPECT_EQ(g.args[2], -5);
    EXPECT_EQ(printed_once(), (Lines{ind("TEXT"), ind("(Error code: CSTEP-00007)")}));
  }
}

TEST_F(MessagesTest, CEntriesTakeMissingNameAndTextAsEmpty) {
  u3error_sig_error_c(4, nullptr, 3, nullptr);
  EXPECT_EQ(printed_once(), (Lines{ind(""), ind("(Error code: -00003)")}));
}

TEST_F(MessagesTest, CInfoWritesSplitLinesWithoutGate) {
  u3host::set_gate(u3host::Gate::none);
  u3error_sig_info_c(0, "IGNORED", 1, "A\nB\n");
  EXPECT_EQ(written(), "\n" + ind("A") + "\n" + ind("B") + "\n" + ind("") + "\n");
  EXPECT_TRUE(u3host::gate_calls().empty());
}

// ---- the C++ helper ---------------------------------------------------------------

TEST_F(MessagesTest, HelperTakesPlainStrings) {
  std::string id = "FEED";
  u3::signal(u3::Severity::severe, 4, "U3_MSTRM_P2X", 1, {"STREAM " + id, "SECOND"});
  std::vector<std::string> many(11, "X");
  u3::signal(u3::Severity::info, 4, "U3_MSTRM_P2X", 2, many);
  u3::signal_level(-1, 4, "U3_MSTRM_P2X", 3, std::vector<std::string>{"BARE"});
  const auto &p = u3host::printed();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0], (Lines{ind("STREAM FEED"), ind("SECOND"), ind("(Error code: U3_MSTRM_P2X-00001)")}));
  ASSERT_EQ(p[1].size(), 10u);
  EXPECT_EQ(p[1][8], ind("X"));
  EXPECT_EQ(p[1][9], ind("(Information code: U3_MSTRM_P2X-00002)"));
  EXPECT_EQ(p[2], Lines{ind("BARE")});

  next_case();
  u3::info(std::vector<std::string>(10, "I"));
  std::string want = "\n";
  for (int i = 0; i < 10; ++i) want += ind("I") + "\n";
  EXPECT_EQ(written(), want);
}

// The one way to the engine: the gate's eight arguments in their order,
// the lines from column 1 cut or padded to 80, at most the buffer's ten,
// and nothing at all when the gate says no.
TEST_F(MessagesTest, EmitterAsksTheGateFillsTheBufferAndPrints) {
  const std::string wide(100, 'W');
  struct Case {
    const char *what;
    std::vector<std::string_view> lines;
    Lines want;
  };
  const std::vector<Case> cases = {
      {"two lines, as given", {"AB", "  CD"}, {pad("AB", 80), pad("  CD", 80)}},
      {"a long line is cut", {wide}, {std::string(80, 'W')}},
      {"no line", {}, {}},
  };
  u3::GateArgs gate{{u3::pack4("ABCD"), u3::pack4("EFGH")}, 5, 6, 7, 8};
  gate.sixth = 9;
  gate.seventh = 10;
  gate.eighth = 11;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    next_case();
    EXPECT_TRUE(u3::emit(gate, c.lines));
    ASSERT_EQ(u3host::gate_calls().size(), 1u);
    const auto &g = u3host::gate_calls()[0];
    EXPECT_EQ(g.name, "ABCDEFGH");
    for (int i = 0; i < 7; ++i) EXPECT_EQ(g.args[i], 5 + i) << "gate argument " << i + 2;
    EXPECT_EQ(printed_once(), c.want);
    std::string shown;
    for (const auto &l : c.want) shown += l + "\n";
    EXPECT_EQ(written(), shown) << "full width, and no empty line of its own";
  }

  next_case();
  std::vector<std::string_view> twelve(12, "L");
  EXPECT_TRUE(u3::emit(u3::GateArgs{{0, 0}, 1, 1, 1, 1}, twelve));
  EXPECT_EQ(printed_once(), Lines(10, pad("L", 80)));

  next_case();
  u3host::set_gate(u3host::Gate::none);
  std::memset(DMS_ERROUT, 'X', sizeof DMS_ERROUT);
  EXPECT_FALSE(u3::emit(gate, {"REJECTED"}));
  EXPECT_EQ(u3host::gate_calls().size(), 1u);
  EXPECT_TRUE(u3host::printed().empty());
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(errout(i), std::string(80, 'X'));
}

}  // namespace
