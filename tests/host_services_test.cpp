// Tests of the engine stand-in's services besides the plex: common blocks,
// message gate and buffer, output units, text, routine look-up, attribute
// words and the component lists.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "u3frame.hpp"

namespace {

using u3test::id2;
using u3test::packed;
using u3test::pad;
using u3test::unpacked;

// Calls the service routines directly with words and texts built here, then compares what they
// return, write into their arguments, store in the common blocks, or print. Integers go in by
// address, while the lengths of texts follow as plain trailing values. Common blocks, logs, unit
// routes and the routine registry are shared state that outlives a call, so tests clear or reset
// it wherever a count or text must start afresh. Routine look-up and call form a chain: the
// address DMS_FINDFUN yields is the one DMS_DOCALL_10 jumps to.
class HostServices : public u3test::EngineTest {};

TEST_F(HostServices, CommonBlocksStartAtTheirDefaults) {
  // Five areas are spoiled before the reset, so the checks below show that reset rewrites them;
  // values left from start-up would not pass.
  DMS_GLOBAL[7] = 0;
  PPEXEC_USER[1] = 0;
  UU_SCLBLK[3] = 9.0;
  std::memset(DMS_ERROUT, 'x', sizeof DMS_ERROUT);
  DMS_NCOMP[0] = 3;
  u3host::reset();
  struct Case {
    const char *what;
    std::int64_t have, want;
  };
  // MISSR is a real kept in an integer word, so its bit pattern is compared. Converting 1.0e35 to
  // an integer instead would overflow, as 64 bits end near 9.2e18.
  const Case cases[] = {
      {"MISSR", PPEXEC_USER[0], std::bit_cast<std::int64_t>(1.0e35)},
      {"MISSI", PPEXEC_USER[1], -99999},
      {"stream diagnostic level", PPEXEC_USER[6], 4},
      {"history diagnostic level", PPEXEC_USER[7], 4},
      {"report unit", DMS_GLOBAL[4], 6},
      {"global diagnostic level", DMS_GLOBAL[5], 4},
      {"gate argument", DMS_GLOBAL[7], 2147483647},
      {"NCOMP", DMS_NCOMP[0], 0},
      {"run-time entry", UU_USER3RT[0], 0},
      {"U3_SUP2 word 17", U3_SUP2[16], 0},
  };
  for (const Case &c : cases) EXPECT_EQ(c.have, c.want) << c.what;
  EXPECT_EQ(DMS_RGLOB[0], 1.0e35);
  EXPECT_EQ(DMS_RGLOB[1], 1.0e-10);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(UU_SCLBLK[i], 1.0) << "scale " << i + 1;
  // The buffer is ten lines of 80 characters stored end to end, so one 800-character text starting
  // at row 0 covers it whole.
  EXPECT_EQ(std::string(DMS_ERROUT[0], 800), std::string(800, ' '));
  // The first argument lands in the stream level and the second in the global level; two different
  // values would expose a swap.
  u3host::set_diag(7, 2);
  EXPECT_EQ(PPEXEC_USER[6], 7);
  EXPECT_EQ(DMS_GLOBAL[5], 2);
}

// The missing value and the flow tolerance (DMS_RGLOB words 1 and 2) are
// set through the set-up API and back at their defaults after a reset.
TEST_F(HostServices, MissingValueAndFlowToleranceSettable) {
  u3host::set_missing_value(-1.0);
  u3host::set_flow_tolerance(1.0e-3);
  EXPECT_EQ(DMS_RGLOB[0], -1.0);
  EXPECT_EQ(DMS_RGLOB[1], 1.0e-3);
  u3host::reset();
  EXPECT_EQ(DMS_RGLOB[0], 1.0e35);
  EXPECT_EQ(DMS_RGLOB[1], 1.0e-10);
}

// The gate's answer in each mode, and what it records of each call.
TEST_F(HostServices, GateAnswersByModeAndRecordsItsArguments) {
  struct Case {
    u3host::Gate gate;
    std::int64_t level, kdiag;
    bool passes;
  };
  // Under the severity gate a message passes when its level does not exceed kdiag: 2 against 2 and
  // 1 against 4 pass, 3 against 2 does not. The first two cases use levels that severity would
  // answer the other way, so they show that all and none ignore both numbers.
  const Case cases[] = {
      {u3host::Gate::all, 9, 0, true},        {u3host::Gate::none, 0, 9, false},
      {u3host::Gate::severity, 2, 2, true},   {u3host::Gate::severity, 1, 4, true},
      {u3host::Gate::severity, 3, 2, false},
  };
  auto name = packed("U3_MSTRM", 2);
  for (const Case &c : cases) {
    // Without this the calls of earlier cases would stay in the log and the size check of 1 would
    // fail from the second case on.
    u3host::clear_logs();
    u3host::set_gate(c.gate);
    const std::int64_t a3 = 1, a5 = 2147483647, a6 = 0, a7 = -3, a8 = 2;
    std::int64_t r = DMS_IRRCHK(name.data(), &c.level, &a3, &c.kdiag, &a5, &a6, &a7, &a8);
    EXPECT_EQ(r != 0, c.passes) << "level " << c.level << " kdiag " << c.kdiag;
    ASSERT_EQ(u3host::gate_calls().size(), 1u);
    const u3host::GateCall &g = u3host::gate_calls()[0];
    EXPECT_EQ(g.name, "U3_MSTRM");
    const std::int64_t want[7] = {c.level, 1, c.kdiag, 2147483647, 0, -3, 2};
    // args leaves out the name, so args[0] is the routine's second argument; hence i + 2 in the
    // message.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(g.args[i], want[i]) << "argument " << i + 2;
    EXPECT_EQ(g.passed, c.passes);
  }
  // The name is the two words' first four characters each.
  auto short_name = packed("U3NP", 1);
  // The second word is "AT" and two blanks, so the recorded name has eight characters and ends in
  // blanks.
  short_name.push_back(packed("AT", 1)[0]);
  std::int64_t z = 0;
  DMS_IRRCHK(short_name.data(), &z, &z, &z, &z, &z, &z, &z);
  EXPECT_EQ(u3host::gate_calls().back().name, "U3NPAT  ");
}

TEST_F(HostServices, ErrprtPrintsFullWidthLinesAndRecordsThem) {
  struct Case {
    std::int64_t n;
    std::size_t lines;
  };
  // The count is held to 0..10, the lines the buffer has: 12 prints ten lines and -3 prints none.
  // A call that prints nothing is still recorded, as an entry with no lines.
  for (Case c : {Case{2, 2}, Case{0, 0}, Case{12, 10}, Case{-3, 0}}) {
    SCOPED_TRACE(c.n);
    // Reset must come first: it blanks DMS_ERROUT and drops the unit routes, so the report unit,
    // its capture and the ten lines are set up again after it for each case.
    u3host::reset();
    u3host::set_report_unit(u3test::kReportUnit);
    u3host::capture_unit(u3test::kReportUnit);
    for (int i = 0; i < 10; ++i) {
      std::string line = pad("      line " + std::to_string(i + 1), 80);
      std::memcpy(DMS_ERROUT[i], line.data(), 80);
    }
    DMS_ERRPRT(&c.n);
    ASSERT_EQ(u3host::printed().size(), 1u);
    const auto &p = u3host::printed()[0];
    ASSERT_EQ(p.size(), c.lines);
    std::string want;
    for (std::size_t i = 0; i < c.lines; ++i) {
      EXPECT_EQ(p[i], pad("      line " + std::to_string(i + 1), 80));
      want += pad("      line " + std::to_string(i + 1), 80) + "\n";  // trailing blanks kept
    }
    EXPECT_EQ(report(), want);
  }
}

TEST_F(HostServices, ReportUnitIsTheLow32BitsOfItsWord) {
  // The upper half holds 5, so the whole word is 21474836480 more than the unit number; the right
  // unit comes out only if that half is dropped.
  DMS_GLOBAL[4] = (std::int64_t{5} << 32) | u3test::kReportUnit;
  EXPECT_EQ(u3host::report_unit(), u3test::kReportUnit);
  std::memcpy(DMS_ERROUT[0], pad("boxed", 80).data(), 80);
  std::int64_t one = 1;
  DMS_ERRPRT(&one);
  EXPECT_EQ(report(), pad("boxed", 80) + "\n");
}

TEST_F(HostServices, LinesGoToCapturesFilesOrStandardOutput) {
  const std::int64_t captured = 12, filed = 13, plain = 14;
  u3host::capture_unit(captured);
  std::string path = ::testing::TempDir() + "u3host_unit_13.txt";
  // A file left by an earlier run is removed, so the exact comparison below cannot depend on old
  // lines.
  std::remove(path.c_str());
  u3host::unit_to_file(filed, path);
  const std::string line = "a line   ";
  for (std::int64_t u : {captured, filed, filed}) DMS_WRITLN(&u, line.data(), 9);
  // A null text is accepted when the length is 0, and gives a bare line end.
  DMS_WRITLN(&captured, nullptr, 0);  // an empty line
  ::testing::internal::CaptureStdout();
  DMS_WRITLN(&plain, "to stdout", 9);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "to stdout\n");
  // Lines keep their full width, trailing blanks included.
  EXPECT_EQ(u3host::unit_text(captured), "a line   \n\n");
  EXPECT_EQ(u3host::unit_text(plain), "");
  // The file is read while its route is still in force, so both lines must have reached it by the
  // time DMS_WRITLN returned.
  std::ifstream in(path);
  std::stringstream file;
  file << in.rdbuf();
  EXPECT_EQ(file.str(), "a line   \na line   \n");
  // reset forgets the routes: the unit writes to standard output again.
  u3host::reset();
  ::testing::internal::CaptureStdout();
  DMS_WRITLN(&captured, "x", 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "x\n");
  EXPECT_EQ(u3host::unit_text(captured), "");
  std::remove(path.c_str());
}

TEST_F(HostServices, StrlenAndStruprSeeOnlyTheTextsLength) {
  struct Case {
    std::string text;
    std::int64_t len, want;
  };
  // Only trailing blanks are dropped: " A B " gives 4, counting the leading and the inner blank. A
  // negative length counts as an empty text, and "ABCDEF" with length 3 gives 3 because the rest
  // is not looked at.
  const Case cases[] = {{"ABC   ", 6, 3}, {"      ", 6, 0}, {"", 0, 0}, {" A B ", 5, 4}, {"XYZ", -2, 0},
                        {"ABCDEF", 3, 3}};
  for (const Case &c : cases) EXPECT_EQ(DMS_STRLEN(c.text.data(), c.len), c.want) << '"' << c.text << '"';
  std::string s = "mixed Case 9z{";
  // The text has 14 characters and the length given is 12, which ends at the "9"; the "z" after it
  // must therefore stay lower case.
  DMS_STRUPR(s.data(), 12);
  EXPECT_EQ(s, "MIXED CASE 9z{");
}

TEST_F(HostServices, TextsPackIntoWordsOfFourCharacters) {
  // DMS_CS2INT: NCHAR characters, blank beyond the text, (NCHAR+3)/4 words.
  struct Cs {
    std::string text;
    std::int64_t nchar;
    std::vector<std::string> words;
  };
  // NCHAR 6 gives (6+3)/4 = 2 words although the text has two characters, so the second is blank.
  // NCHAR 5 also gives 2, the second holding just "E" since F to H lie past the count; NCHAR 0
  // gives none.
  const Cs cs[] = {{"H2O     ", 8, {"H2O", ""}},
                   {"METHANOL", 8, {"METH", "ANOL"}},
                   {"AB", 6, {"AB", ""}},
                   {"ABCDEFGH", 5, {"ABCD", "E"}},
                   {"ABC", 0, {}}};
  for (const Cs &c : cs) {
    SCOPED_TRACE(c.text + "/" + std::to_string(c.nchar));
    // 99 marks words not written; the check after the loop finds it still standing just past the
    // last word due.
    std::vector<std::int64_t> w(4, 99);
    DMS_CS2INT(c.text.data(), w.data(), &c.nchar, static_cast<std::int64_t>(c.text.size()));
    for (std::size_t i = 0; i < c.words.size(); ++i) EXPECT_EQ(w[i], packed(c.words[i], 1)[0]) << i;
    EXPECT_EQ(w[c.words.size()], 99) << "nothing written beyond (NCHAR+3)/4 words";
  }
  // IU_STR2I4: NWORD words from the start of the text, blanks beyond it.
  std::vector<std::int64_t> w(4, 99);
  const std::int64_t three = 3, none = 0;
  IU_STR2I4("ABCDEF", w.data(), &three, 6);
  EXPECT_EQ(w, (std::vector<std::int64_t>{packed("ABCD", 1)[0], packed("EF", 1)[0], u3::kBlankWord, 99}));
  // With NWORD 0 nothing is written, so the first word keeps "ABCD" from the call before.
  IU_STR2I4("ZZZZ", w.data(), &none, 4);
  EXPECT_EQ(w[0], packed("ABCD", 1)[0]);
  // Every length of the text against the words asked for: whole words, a
  // last word cut short, words beyond the text, and a text longer than the
  // words.
  struct Str2i4 {
    std::int64_t len, nword;
    std::vector<std::string> words;
  };
  const std::string text = "ABCDEFGHIJ";
  // Length 5 with two words gives "ABCD" and "E" padded with blanks; length 10 with two words
  // drops "IJ". A negative length acts as an empty text, giving blank words.
  for (const Str2i4 &c : {Str2i4{0, 2, {"", ""}}, Str2i4{1, 1, {"A"}}, Str2i4{3, 2, {"ABC", ""}},
                          Str2i4{4, 2, {"ABCD", ""}}, Str2i4{5, 2, {"ABCD", "E"}},
                          Str2i4{8, 2, {"ABCD", "EFGH"}}, Str2i4{10, 2, {"ABCD", "EFGH"}},
                          Str2i4{10, 3, {"ABCD", "EFGH", "IJ"}}, Str2i4{-4, 1, {""}}}) {
    SCOPED_TRACE(std::to_string(c.len) + "/" + std::to_string(c.nword));
    std::vector<std::int64_t> got(4, 99);
    IU_STR2I4(text.data(), got.data(), &c.nword, c.len);
    // Starting from 99 as well lets one comparison cover both the words asked for and the
    // untouched ones behind them.
    std::vector<std::int64_t> want(4, 99);
    for (std::size_t i = 0; i < c.words.size(); ++i) want[i] = packed(c.words[i], 1)[0];
    EXPECT_EQ(got, want);
  }
  // IU_I42STR: the first min(NCHAR, length) characters, the rest blank.
  auto id = id2("COMP_XYZ");
  struct Back {
    std::int64_t nchar, len;
    std::string want;
  };
  for (const Back &b : {Back{8, 8, "COMP_XYZ"}, Back{8, 10, "COMP_XYZ  "}, Back{5, 8, "COMP_   "},
                        Back{8, 6, "COMP_X"}, Back{0, 3, "   "}, Back{4, 6, "COMP  "},
                        Back{3, 3, "COM"}, Back{7, 8, "COMP_XY "}}) {
    // The '#' fill shows up in the comparison if a position is neither copied nor blanked.
    std::string s(static_cast<std::size_t>(b.len), '#');
    IU_I42STR(id.data(), s.data(), &b.nchar, b.len);
    EXPECT_EQ(s, b.want) << b.nchar << "/" << b.len;
  }
}

// The look-up test uses these two routines for their addresses alone and does not call them.
void some_routine() {}
void other_routine() {}

// Names compare exactly, case included, as the engine compares them; only
// trailing blanks do not count.
TEST_F(HostServices, FindfunFindsRegisteredRoutinesByExactNames) {
  u3host::register_function("XKU3AMF", "USER3I_C", reinterpret_cast<void *>(&some_routine));
  u3host::register_function("XKUSER3 ", "U3_MSTRM_X2PLX_2", reinterpret_cast<void *>(&other_routine));
  u3host::register_function("lower", "mixed_Case", reinterpret_cast<void *>(&other_routine));
  struct Case {
    std::string module, entry;
    void (*want)();
  };
  // Trailing blanks are ignored on both sides: "XKUSER3 " was registered with one, and "XKU3AMF
  // " is looked up with three. A leading blank does count. Module and entry must match as a pair,
  // so XKUSER3 with USER3I_C fails though each name is registered.
  const Case cases[] = {{"XKU3AMF", "USER3I_C", &some_routine},
                        {"XKU3AMF   ", "USER3I_C  ", &some_routine},
                        {"xku3amf", "USER3I_C", nullptr},
                        {"XKU3AMF", "User3i_c", nullptr},
                        {"XKUSER3", "U3_MSTRM_X2PLX_2", &other_routine},
                        {"lower", "mixed_Case", &other_routine},
                        {"LOWER", "MIXED_CASE", nullptr},
                        {" XKU3AMF", "USER3I_C", nullptr},
                        {"XKUSER3", "USER3I_C", nullptr},
                        {"NOSUCH", "U3_MSTRM_X2PLX_2", nullptr},
                        {"", "", nullptr}};
  std::int64_t calls = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.module + "/" + c.entry);
    // -7 is neither a valid status nor an expected address, so a failed look-up must also write
    // both outputs: address 0 and status 1.
    std::int64_t istat = -7, iaddr = -7;
    DMS_FINDFUN(c.module.data(), c.entry.data(), &istat, &iaddr,
                static_cast<std::int64_t>(c.module.size()), static_cast<std::int64_t>(c.entry.size()));
    EXPECT_EQ(iaddr, static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(c.want)));
    EXPECT_EQ(istat, c.want ? 0 : 1);
    // Failed look-ups are counted too, so the counter rises by one in each case.
    EXPECT_EQ(u3host::findfun_calls(), ++calls);
  }
  u3host::reset();
  EXPECT_EQ(u3host::findfun_calls(), 0);
  std::int64_t istat = 0, iaddr = 0;
  DMS_FINDFUN("XKU3AMF", "USER3I_C", &istat, &iaddr, 7, 8);
  EXPECT_EQ(iaddr, 0) << "reset clears the registry";
}

// A routine with the ten-argument frame: records what it was given.
std::vector<void *> docall_args;
void ten(void *a1, void *a2, void *a3, void *a4, void *a5, void *a6, void *a7, void *a8, void *a9,
         void *a10) {
  // Replaces the whole list on each call, so its size tells whether the routine ran since the last
  // clear.
  docall_args = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10};
}

TEST_F(HostServices, DocallCallsTheRoutineFoundWithItsTenArguments) {
  u3host::register_function("XKUSER3", "U3_MSTRM_X2PLX_2", reinterpret_cast<void *>(&ten));
  std::int64_t istat = 1, iaddr = 0;
  DMS_FINDFUN("XKUSER3", "U3_MSTRM_X2PLX_2", &istat, &iaddr, 7, 16);
  std::int64_t w[10] = {};
  docall_args.clear();
  // The first argument is the address of the word holding the routine's address, not the routine's
  // address itself.
  DMS_DOCALL_10(&iaddr, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &w[7], &w[8], &w[9]);
  ASSERT_EQ(docall_args.size(), 10u);
  // Pointers are compared because the ten words all hold 0: this proves that the caller's own
  // addresses arrive, in order, rather than copies.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(docall_args[static_cast<std::size_t>(i)], &w[i]) << i + 1;
  docall_args.clear();
  std::int64_t none = 0;
  DMS_DOCALL_10(&none, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &w[7], &w[8], &w[9]);
  EXPECT_TRUE(docall_args.empty()) << "address 0 calls nothing";
}

TEST_F(HostServices, IsortOrdersKeysAndCarriesTheSecondArray) {
  using V = std::vector<std::int64_t>;
  struct Case {
    std::int64_t kflag;
    V ix, iy, want_x, want_y;
  };
  // The sign of the flag sets the direction and a magnitude of 2 moves IY along with the keys. For
  // -2, keys -5, 7, 0 become 7, 0, -5, so their partners 1, 2, 3 become 2, 3, 1.
  const Case cases[] = {
      {1, {3, 1, 2}, {30, 10, 20}, {1, 2, 3}, {30, 10, 20}},      // IY untouched
      {2, {3, 1, 3, 2}, {1, 2, 3, 4}, {1, 2, 3, 3}, {2, 4, 1, 3}},  // ties keep their order
      {-1, {3, 1, 2}, {0, 0, 0}, {3, 2, 1}, {0, 0, 0}},
      {-2, {-5, 7, 0}, {1, 2, 3}, {7, 0, -5}, {2, 3, 1}},
      {3, {2, 1}, {1, 2}, {2, 1}, {1, 2}},                          // not a flag: nothing
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kflag);
    V x = c.ix, y = c.iy;
    auto n = static_cast<std::int64_t>(x.size());
    SLATEC_ISORT(x.data(), y.data(), &n, &c.kflag);
    EXPECT_EQ(x, c.want_x);
    EXPECT_EQ(y, c.want_y);
  }
  V x = {2, 1};
  const std::int64_t zero = 0, one = 1;
  // A count of 0 leaves the keys as they are.
  SLATEC_ISORT(x.data(), nullptr, &zero, &one);
  EXPECT_EQ(x, (V{2, 1}));
  std::int64_t two = 2;
  SLATEC_ISORT(x.data(), nullptr, &two, &one);  // IY is not needed for flag 1
  EXPECT_EQ(x, (V{1, 2}));
}

TEST_F(HostServices, AttributeWordsHoldTheTypeCodeAndTheFixedFlag) {
  struct Case {
    std::int64_t word, code;
  };
  // The starting words have the type bits both clear and set, so storing a code must clear old
  // bits as well as set new ones: code 0 put into a word of all ones has to read back as 0.
  for (Case c : {Case{0, 11}, Case{~std::int64_t{0}, 0}, Case{0x7f, 99}, Case{0x12300, 43}}) {
    SCOPED_TRACE(c.word);
    std::int64_t w = c.word;
    U3VPPT(&w, &c.code);
    std::int64_t got = -1;
    U3VGPT(&w, &got);
    EXPECT_EQ(got, c.code);
    EXPECT_EQ(w & ~u3host::kAttrTypeMask, c.word & ~u3host::kAttrTypeMask) << "other bits kept";
    // The flag is taken from the starting word, which works because it lies outside the type bits
    // and so survives U3VPPT.
    bool fixed = (c.word & u3host::kAttrFixed) != 0;
    EXPECT_EQ(U3VFXD(&w), fixed ? -1 : 0);
    // For the word of all ones the flag is already set; fixing it again must leave it set.
    U3FXV(&w);
    EXPECT_EQ(U3VFXD(&w), -1);
    U3VGPT(&w, &got);
    EXPECT_EQ(got, c.code) << "fixing keeps the code";
  }
  std::int64_t w = 20, bad = 100;
  U3VPPT(&w, &bad);
  EXPECT_EQ(w, 20) << "a code outside 0..99 is not stored";
}

TEST_F(HostServices, ComponentListsAreTablesOfTwoWordIds) {
  u3host::set_components({"WATER", "METHANOL", "N2", "TOOLONGNAME"});
  u3host::set_second_list({"CAT"});
  EXPECT_EQ(DMS_NCOMP[0], 4);
  EXPECT_EQ(DMS_NCOMP[1], 1);
  // Entry k takes two words starting at offset + 2k - 1: entry 1 starts at offset + 1, entry 2 at
  // offset + 3. Callers read the offset from DMS_IPOFF4 each time, since replacing a list may move
  // its table.
  auto id = [](std::int64_t off, std::int64_t k) { return u3::name8(ib0() + off + 2 * k - 1); };
  EXPECT_EQ(id(DMS_IPOFF4[1], 1), "WATER   ");
  EXPECT_EQ(id(DMS_IPOFF4[1], 2), "METHANOL");
  EXPECT_EQ(id(DMS_IPOFF4[1], 3), "N2      ");
  // IDs longer than eight characters are cut, not refused.
  EXPECT_EQ(id(DMS_IPOFF4[1], 4), "TOOLONGN");
  EXPECT_EQ(u3::IB(DMS_IPOFF4[1] + 1), packed("WATE", 1)[0]) << "four characters, four blanks";
  EXPECT_EQ(id(DMS_IPOFF4[3], 1), "CAT     ");
  // One table for each of the two lists.
  EXPECT_EQ(u3host::census().engine_tables, 2);
  // From packed words, as a Fortran program states them; the old table goes.
  std::vector<std::int64_t> ids = id2("A");
  auto b = id2("BB");
  ids.insert(ids.end(), b.begin(), b.end());
  // The count is in components, not words: two IDs take four words in ids.
  const std::int64_t n = 2;
  U3HOST_SETCOMP(&n, ids.data());
  EXPECT_EQ(DMS_NCOMP[0], 2);
  EXPECT_EQ(id(DMS_IPOFF4[1], 1), "A       ");
  EXPECT_EQ(id(DMS_IPOFF4[1], 2), "BB      ");
  // Still two, since the new component table replaces the old one and the second list is
  // untouched.
  EXPECT_EQ(u3host::census().engine_tables, 2);
  U3HOST_RESET();
  EXPECT_EQ(DMS_NCOMP[0], 0);
  EXPECT_EQ(u3host::census().engine_tables, 0);
}

}  // namespace
