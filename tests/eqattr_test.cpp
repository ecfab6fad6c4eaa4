// The fields of the EO equation attribute word, through both twin sets: each
// field set and read back with every other bit kept, the refused math type on
// the history device, the precondition assertion lines on standard error,
// and the residual norm.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "fixture.hpp"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;
using Words = std::vector<std::int64_t>;

// Starts a fresh history capture for each test, after the base class has set up, so a test can
// compare history_text() with the whole text its own calls should leave, often the empty string.
class EqAttr : public u3test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    u3host::capture_history();
  }
};

// Backgrounds a field is set against: nothing else set, everything else set.
const std::int64_t kBackgrounds[] = {0, -1, 0x5a5a5a5a5a5a5a5a};

// Ones in width bits from bit shift upward: mask(4, 2) is 3 << 4 = 0x30. The width must stay below
// 64, since shifting a 64-bit value by 64 is undefined.
constexpr std::uint64_t mask(int shift, int width) {
  return ((std::uint64_t{1} << width) - 1) << shift;
}
// The same 64 bits as an unsigned value. Shifting a negative word such as the background -1 right
// would drag copies of the sign bit into the field being read.
std::uint64_t bits(std::int64_t w) { return static_cast<std::uint64_t>(w); }

// One field: its bits, a setter and a getter in each twin set.
struct FieldCase {
  const char *what;
  std::uint64_t bits;
  // Both setters take the value as 64 bits, but the wrapper for the by-value twin narrows it to 32
  // bits (or turns it into a double for the sign), so the values listed must fit in 32 bits.
  std::function<void(std::int64_t &, std::int64_t)> set_ref, set_val;
  std::function<std::int64_t(std::int64_t)> get_ref, get_val;
  // Values given and the field's stored content and read-back for each.
  struct Value {
    // stored is the field's content shifted down to bit 0, and read is what the getters return.
    // They can differ: a residual of -3 is stored as 1 and reads back as -1.
    std::int64_t given, stored, read;
  };
  std::vector<Value> values;
};

std::vector<FieldCase> field_cases() {
  // Builds the case of a one-bit flag. The values 7 and -1 must both be stored as 1, so a setter
  // that copied the value's bits into the word would spill into its neighbours and fail.
  auto flag = [](const char *what, int bit, void (*put)(int64_t *, const int64_t *),
                 void (*put_c)(int64_t *, int32_t), int64_t (*get)(const int64_t *),
                 int32_t (*get_c)(int64_t)) {
    // The function pointers are captured by copy because the std::function objects outlive this
    // call; a reference to a parameter would dangle.
    return FieldCase{
        what,
        mask(bit, 1),
        [put](std::int64_t &w, std::int64_t v) { put(&w, &v); },
        [put_c](std::int64_t &w, std::int64_t v) { put_c(&w, static_cast<int32_t>(v)); },
        [get](std::int64_t w) { return get(&w); },
        [get_c](std::int64_t w) { return std::int64_t{get_c(w)}; },
        {{1, 1, 1}, {0, 0, 0}, {7, 1, 1}, {-1, 1, 1}}};
  };
  // The fields that take a single value. The preconditions, in bits 6 to 19, take a specification
  // and a connection together and have a test of their own.
  return {
      {"exclusion bit",
       mask(0, 1),
       [](std::int64_t &w, std::int64_t v) { v ? U3UNCR(&w) : U3INCR(&w); },
       [](std::int64_t &w, std::int64_t v) { v ? u3uncr_c(&w) : u3incr_c(&w); },
       [](std::int64_t w) { return U3RINC(&w); },
       [](std::int64_t w) { return std::int64_t{u3rinc_c(w)}; },
       // given 1: excluded (bit set, U3RINC 0); 0: included
       {{1, 1, 0}, {0, 0, 1}}},
      {"math type",
       mask(1, 3),
       [](std::int64_t &w, std::int64_t v) { U3RPMT(&w, &v); },
       [](std::int64_t &w, std::int64_t v) { u3rpmt_c(&w, static_cast<int32_t>(v)); },
       [](std::int64_t w) { return U3RGMT(&w); },
       [](std::int64_t w) { return std::int64_t{u3rgmt_c(w)}; },
       {{0, 0, 0}, {1, 1, 1}, {4, 4, 4}, {5, 5, 5}}},
      {"residual sign",
       mask(4, 2),
       [](std::int64_t &w, std::int64_t v) {
         // The by-reference setter needs the address of a double, so the integer is converted into
         // a local first.
         const double d = static_cast<double>(v);
         U3RPSN(&w, &d);
       },
       [](std::int64_t &w, std::int64_t v) { u3rpsn_c(&w, static_cast<double>(v)); },
       [](std::int64_t w) { return static_cast<std::int64_t>(U3RGSN(&w)); },
       [](std::int64_t w) { return static_cast<std::int64_t>(u3rgsn_c(w)); },
       {{-3, 1, -1}, {0, 0, 0}, {12, 2, 1}}},
      flag("TF flag", 20, U3RPTF, u3rptf_c, U3RGTF, u3rgtf_c),
      flag("PF flag", 21, U3RPPF, u3rppf_c, U3RGPF, u3rgpf_c),
      flag("LN flag", 22, U3RPLN, u3rpln_c, U3RGLN, u3rgln_c),
  };
}

TEST_F(EqAttr, EveryFieldIsSetAndReadInBothTwinsWithTheOtherBitsKept) {
  for (const FieldCase &f : field_cases())
    for (const auto &v : f.values)
      for (const std::int64_t bg : kBackgrounds)
        for (int twin = 0; twin < 2; ++twin) {
          SCOPED_TRACE(std::string(f.what) + (twin ? " (by value)" : " (by reference)") +
                       ", given " + std::to_string(v.given) + ", background " + std::to_string(bg));
          // Each pass starts from the untouched background, so no result depends on an earlier
          // setter call.
          std::int64_t w = bg;
          (twin ? f.set_val : f.set_ref)(w, v.given);
          // The number of trailing zeros of the mask is the field's shift: 4 for 0x30. The builtin
          // is undefined for 0, so a field needs at least one bit.
          const int shift = __builtin_ctzll(f.bits);
          // Background -1 shows whether the setter clears the field before writing: the sign of -3
          // must leave 1 in bits 4-5, where a setter that only ORs would leave 3.
          EXPECT_EQ((bits(w) & f.bits) >> shift, static_cast<std::uint64_t>(v.stored));
          EXPECT_EQ(bits(w) & ~f.bits, bits(bg) & ~f.bits) << "other bits changed";
          EXPECT_EQ(f.get_ref(w), v.read);
          EXPECT_EQ(f.get_val(w), v.read);
        }
  // Capture began in SetUp, so this one check covers all the calls above: accepted values, math
  // type 5 included, must print nothing.
  EXPECT_EQ(u3host::history_text(), "");
}

TEST_F(EqAttr, PreconditionsAreSetAndReadInBothTwinsWithTheOtherBitsKept) {
  struct Precon {
    const char *what;
    std::uint64_t spec_bits, conn_bits;
    // The types come from the functions for precondition 1. The table below compiles only while
    // those for precondition 2 have the same signatures.
    decltype(&U3R_SET_PRECON1) set;
    decltype(&u3r_set_precon1_c) set_c;
    decltype(&U3R_GET_PRECON1) get;
    decltype(&u3r_get_precon1_c) get_c;
  };
  const Precon precons[] = {
      {"precondition 1", mask(6, 4), mask(14, 3), U3R_SET_PRECON1, u3r_set_precon1_c,
       U3R_GET_PRECON1, u3r_get_precon1_c},
      {"precondition 2", mask(10, 4), mask(17, 3), U3R_SET_PRECON2, u3r_set_precon2_c,
       U3R_GET_PRECON2, u3r_get_precon2_c},
  };
  // The corners of the accepted ranges, 0 to 7 for the specification and 0 to 4 for the
  // connection, with one pair from the middle.
  const std::int64_t pairs[][2] = {{0, 0}, {7, 4}, {3, 2}, {0, 4}, {7, 0}};
  CaptureStderr();
  for (const Precon &p : precons) {
    const std::uint64_t field = p.spec_bits | p.conn_bits;
    // -9 is outside what either getter should give, so an output left unwritten shows up in the
    // checks of the fresh word.
    std::int64_t spec = -9, conn = -9;
    p.get(&kBackgrounds[0], &spec, &conn);
    EXPECT_EQ(spec, -1) << p.what << ": a fresh word has no specification";
    EXPECT_EQ(conn, 0) << p.what;
    for (const auto &sc : pairs)
      for (const std::int64_t bg : kBackgrounds)
        for (int twin = 0; twin < 2; ++twin) {
          SCOPED_TRACE(std::string(p.what) + (twin ? " (by value) " : " (by reference) ") +
                       std::to_string(sc[0]) + ", " + std::to_string(sc[1]));
          std::int64_t w = bg;
          if (twin)
            p.set_c(&w, static_cast<int32_t>(sc[0]), static_cast<int32_t>(sc[1]));
          else
            p.set(&w, &sc[0], &sc[1]);
          // The specification is stored one higher than given, which leaves 0 to mean none. For
          // precondition 1, the pair 3, 2 is stored as 4 << 6 | 2 << 14 = 0x8100, and
          // specification 7 becomes 8, which needs the fourth bit.
          EXPECT_EQ((bits(w) & p.spec_bits) >> __builtin_ctzll(p.spec_bits),
                    static_cast<std::uint64_t>(sc[0] + 1));
          EXPECT_EQ((bits(w) & p.conn_bits) >> __builtin_ctzll(p.conn_bits),
                    static_cast<std::uint64_t>(sc[1]));
          EXPECT_EQ(bits(w) & ~field, bits(bg) & ~field) << "other bits changed";
          p.get(&w, &spec, &conn);
          EXPECT_EQ(spec, sc[0]);
          EXPECT_EQ(conn, sc[1]);
          int32_t spec_c = -9, conn_c = -9;
          p.get_c(w, &spec_c, &conn_c);
          EXPECT_EQ(spec_c, sc[0]);
          EXPECT_EQ(conn_c, sc[1]);
        }
  }
  EXPECT_EQ(GetCapturedStderr(), "") << "values in range are set silently";
}

// The assertion lines of one call: each "Assertion '<setter>: <text>'
// failed in u3relutl:<line>", the line numbers in the order of the checks.
std::vector<std::string> assertion_texts(const std::string &err, std::vector<int> *lines) {
  static const std::string head = "Assertion '", tail = "' failed in u3relutl:";
  std::vector<std::string> texts;
  for (std::size_t at = 0; at < err.size();) {
    // The search for the tail can run on into a later line, so the match counts only if it lies
    // before this line's newline. Text without a final newline is rejected too.
    const std::size_t eol = err.find('\n', at), mid = err.find(tail, at);
    const bool shaped = eol != std::string::npos && err.compare(at, head.size(), head) == 0 &&
                        mid != std::string::npos && mid < eol;
    const std::string digits = shaped ? err.substr(mid + tail.size(), eol - mid - tail.size()) : "";
    if (!shaped || digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
      // This failure doesn't end the function, and the position hasn't advanced, so without the
      // break the loop would look at the same text forever.
      ADD_FAILURE() << "not an assertion line: " << err.substr(at);
      break;
    }
    texts.push_back(err.substr(at + head.size(), mid - at - head.size()));
    if (lines) lines->push_back(std::stoi(digits));
    at = eol + 1;
  }
  return texts;
}

TEST_F(EqAttr, PreconditionsOutOfRangePrintTheirAssertionLinesAndTheCallGoesOn) {
  const std::int64_t big = std::int64_t{1} << 32;  // 0 once cut to 32 bits
  struct Case {
    int which;  // 1 or 2
    std::int64_t spec, conn;
    std::vector<std::string> texts;  // after "u3r_set_precon<which>: "
    bool by_value;                   // also through the by-value twin
  };
  const Case cases[] = {
      {2, 8, 4, {"spec > VAR_INITIAL"}, true},
      {2, 7, 5, {"connected > VAR_CONNECTED_PARAM"}, true},
      {1, -1, 0, {"spec < VAR_CALC"}, true},
      {1, 0, -1, {"connected < VAR_NOT_CONNECTED"}, true},
      {1, -5, 9, {"spec < VAR_CALC", "connected > VAR_CONNECTED_PARAM"}, true},
      {2, 100, -3, {"spec > VAR_INITIAL", "connected < VAR_NOT_CONNECTED"}, true},
      // An 8-byte value is checked as given, not as its low 32 bits.
      {1, big, big, {"spec > VAR_INITIAL", "connected > VAR_CONNECTED_PARAM"}, false},
  };
  // Indexed in the order the checks are expected to run: specification too low, too high,
  // connection too low, too high. Entries gather over all cases, both setters and both twins.
  std::vector<int> check_lines[4];  // by check: the source lines printed
  for (const Case &c : cases)
    for (int twin = 0; twin < (c.by_value ? 2 : 1); ++twin)
      for (const std::int64_t bg : kBackgrounds) {
        // The printed name has no "_c" whichever twin is called, so one expected text serves both.
        const std::string setter = "u3r_set_precon" + std::to_string(c.which);
        SCOPED_TRACE(setter + (twin ? "_c " : " ") + std::to_string(c.spec) + ", " +
                     std::to_string(c.conn));
        const std::uint64_t field =
            c.which == 1 ? mask(6, 4) | mask(14, 3) : mask(10, 4) | mask(17, 3);
        std::int64_t w = bg;
        CaptureStderr();
        if (twin == 0)
          (c.which == 1 ? U3R_SET_PRECON1 : U3R_SET_PRECON2)(&w, &c.spec, &c.conn);
        else
          (c.which == 1 ? u3r_set_precon1_c : u3r_set_precon2_c)(&w, static_cast<int32_t>(c.spec),
                                                                 static_cast<int32_t>(c.conn));
        std::vector<int> lines;
        const std::vector<std::string> got = assertion_texts(GetCapturedStderr(), &lines);
        std::vector<std::string> want;
        for (const auto &t : c.texts) want.push_back(setter + ": " + t);
        // Comparing whole vectors also fixes the number and order of the lines: with -5 and 9 the
        // specification's line must come first, and the connection must still be checked after it.
        EXPECT_EQ(got, want);
        EXPECT_EQ(bits(w) & ~field, bits(bg) & ~field) << "other fields disturbed";
        for (std::size_t k = 0; k < got.size(); ++k) {
          const std::string &t = c.texts[k];
          const int check = t == "spec < VAR_CALC"                 ? 0
                            : t == "spec > VAR_INITIAL"            ? 1
                            : t == "connected < VAR_NOT_CONNECTED" ? 2
                                                                   : 3;
          check_lines[check].push_back(lines[k]);
        }
      }
  // Each check prints the line of its own source: one line per check, four
  // distinct lines, in the order the checks are made.
  int last = 0;
  for (const auto &l : check_lines) {
    // This has to stop the test, because l[0] is read just below.
    ASSERT_FALSE(l.empty());
    for (const int n : l) EXPECT_EQ(n, l[0]);
    // Strictly rising numbers prove at once that the four lines are distinct and that they follow
    // the order of the checks.
    EXPECT_GT(l[0], last);
    last = l[0];
  }
  EXPECT_EQ(u3host::history_text(), "");
}

TEST_F(EqAttr, MathTypeOutsideZeroToFiveIsRefusedOnTheHistoryDevice) {
  struct Case {
    std::int64_t mt;
    const char *shown;
    bool by_value;
  };
  // 6 and 7 would fit the three-bit field and are refused all the same, so the limit is the range
  // 0 to 5 and not the width.
  const Case cases[] = {
      {6, "6", true},
      {7, "7", true},
      {-1, "-1", true},
      {8, "8", true},
      {std::numeric_limits<std::int32_t>::min(), "-2147483648", true},
      // 8-byte values: refused as given, not as their low 32 bits (1 and 5).
      {(std::int64_t{1} << 32) + 1, "4294967297", false},
      {(std::int64_t{1} << 32) + 5, "4294967301", false},
      {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808", false},
  };
  for (const Case &c : cases)
    for (int twin = 0; twin < (c.by_value ? 2 : 1); ++twin)
      for (const std::int64_t bg : kBackgrounds) {
        SCOPED_TRACE(std::string(twin ? "u3rpmt_c " : "U3RPMT ") + c.shown);
        // Capturing again drops the text of the previous pass, so the comparison below sees one
        // message only.
        u3host::capture_history();
        std::int64_t w = bg;
        if (twin)
          u3rpmt_c(&w, static_cast<int32_t>(c.mt));
        else
          U3RPMT(&w, &c.mt);
        EXPECT_EQ(w, bg) << "the word changed";
        // Both twins report under the name u3rpmt_c, and the value is shown in full: 4294967297,
        // not 1.
        EXPECT_EQ(u3host::history_text(),
                  std::string("!! u3rpmt_c: math type is out of range. ") + c.shown + "\n");
      }
}

TEST_F(EqAttr, SignOfZeroOfEitherSignAndOfNotANumberIsNone) {
  const double values[] = {0.0, -0.0, std::nan(""), -std::nan("")};
  for (const double v : values)
    for (int twin = 0; twin < 2; ++twin) {
      std::int64_t w = 0x30;  // a negative and a positive sign before: both bits set
      if (twin)
        u3rpsn_c(&w, v);
      else
        U3RPSN(&w, &v);
      EXPECT_EQ(w, 0) << v;
      EXPECT_EQ(U3RGSN(&w), 0.0);
    }
  // Bits 4-5 holding 3, which no setter stores, read as no sign.
  const std::int64_t three = 0x30 | 0x5;
  EXPECT_EQ(U3RGSN(&three), 0.0);
  EXPECT_EQ(u3rgsn_c(three), 0.0);
  // The smallest and largest magnitudes. The sign must come from comparing the double itself,
  // since a conversion to an integer or a shorter real would turn the tiny value into 0.
  const double tiny = -std::numeric_limits<double>::denorm_min(),
               huge = std::numeric_limits<double>::infinity();
  std::int64_t w = 0;
  U3RPSN(&w, &tiny);
  EXPECT_EQ(U3RGSN(&w), -1.0);
  // The word still holds the negative sign, so this also checks that 1 is replaced by 2 and not
  // merged into 3.
  u3rpsn_c(&w, huge);
  EXPECT_EQ(u3rgsn_c(w), 1.0);
}

TEST_F(EqAttr, IncludeAndExcludeTouchOnlyTheExclusionBit) {
  std::int64_t w = 0;
  const std::int64_t mt = 3, spec = 2, conn = 1, on = 1;
  U3RPMT(&w, &mt);
  U3R_SET_PRECON2(&w, &spec, &conn);
  U3RPLN(&w, &on);
  // Math type 3 gives 0x6, the precondition 0xc00 and 0x20000, the LN flag 0x400000: together
  // 0x420c06, with bit 0 clear.
  const std::int64_t fields = w;
  U3UNCR(&w);
  EXPECT_EQ(U3RINC(&w), 0);
  EXPECT_EQ(w, fields | 1);
  U3INCR(&w);
  EXPECT_EQ(U3RINC(&w), 1);
  EXPECT_EQ(w, fields);
  EXPECT_EQ(U3RGMT(&w), 3);
  EXPECT_EQ(U3RGLN(&w), 1);
  EXPECT_EQ(U3RGTF(&w), 0);
}

TEST_F(EqAttr, FlagsSetByAnyNonZeroValueAlsoOneBeyond32Bits) {
  // The low 32 bits of 2^40 are all 0, so a setter that cut the value before testing it would
  // clear the flag.
  const std::int64_t beyond = std::int64_t{1} << 40, zero = 0;
  std::int64_t w = 0;
  U3RPTF(&w, &beyond);
  U3RPPF(&w, &beyond);
  EXPECT_EQ(bits(w), mask(20, 2));
  U3RPTF(&w, &zero);
  EXPECT_EQ(bits(w), mask(21, 1));
}

// Attribute words of equations with the given exclusion bit and math type,
// and unrelated fields set that must not matter.
std::int64_t eqn(bool excluded, std::int64_t mt) {
  std::int64_t w = 0x7f00000;  // the three flags and bits above
  w |= std::int64_t{3} << 4;   // sign bits
  const std::int64_t spec = 4, conn = 2;
  U3R_SET_PRECON1(&w, &spec, &conn);
  U3RPMT(&w, &mt);
  if (excluded) U3UNCR(&w);
  return w;
}

TEST_F(EqAttr, ResidualNormCountsIncludedEquationsOfMathTypeZero) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char *what;
    std::vector<double> r;
    Words a;
    std::int64_t n;  // count passed (may be below the array sizes)
    double want;
  };
  const std::int64_t in0 = eqn(false, 0);
  // The norm is the square root of the sum of squares over the rows that count. In the second case
  // these are 3, 4 and 12, so 9 + 16 + 144 = 169 gives 13. Squaring 3e200 directly would overflow,
  // so 5e200 comes out only if the sum is scaled.
  const Case cases[] = {
      {"3-4-5, no division by the count", {3, 4}, {in0, in0}, 2, 5.0},
      {"math type 1 and excluded rows ignored",
       {3, 100, 4, -200, 12},
       {in0, eqn(false, 1), in0, eqn(true, 0), in0},
       5,
       13.0},
      {"math types 2 to 5 ignored",
       {1, 2, 3, 4, 5},
       {eqn(false, 2), eqn(false, 3), eqn(false, 4), eqn(false, 5), in0},
       5,
       5.0},
      {"nothing counted", {7}, {eqn(true, 0)}, 1, 0.0},
      {"N = 0", {7}, {in0}, 0, 0.0},
      {"N < 0", {7}, {in0}, -4, 0.0},
      {"only the first N", {3, 4, 1000}, {in0, in0, in0}, 2, 5.0},
      {"squares beyond the largest REAL", {3e200, 4e200}, {in0, in0}, 2, 5e200},
      {"an infinite residual", {1, -inf}, {in0, in0}, 2, inf},
  };
  for (const Case &c : cases) {
    const double got = U3RMSERR(&c.n, c.r.data(), c.a.data());
    EXPECT_DOUBLE_EQ(got, c.want) << c.what;
    // The twins must agree exactly, while the expected value above is allowed a few units of
    // rounding.
    EXPECT_EQ(u3rmserr_c(static_cast<int32_t>(c.n), c.r.data(), c.a.data()), got) << c.what;
  }
  const std::int64_t two = 2;
  // Kept out of the table because NaN compares unequal even to itself, so an equality check could
  // not pass.
  const double nan_r[] = {1.0, std::nan("")};
  const Words both = {in0, in0};
  EXPECT_TRUE(std::isnan(U3RMSERR(&two, nan_r, both.data())));
}

}  // namespace
