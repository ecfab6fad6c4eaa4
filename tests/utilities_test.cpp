// Vector and string utilities: copying and filling vectors, packing text into
// 4-character words and back, cutting packed names after a marker, and the
// one-time binding of the engine's USER3 run-time entry.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "fixture.hpp"

namespace {

using u3test::packed;
using Words = std::vector<std::int64_t>;

// Fills destinations before a call, so any word the routine should leave alone must still hold it.
// Packed text ends each word in four blanks, so no packed word can equal this value.
constexpr std::int64_t kSentinel = 0x5a5a5a5a5a5a5a5aLL;
// Eight ASCII spaces, which is what a packed word without any text looks like.
constexpr std::int64_t kBlank = 0x2020202020202020LL;

// A word with four characters and, after them, bytes other than blanks.
std::int64_t dirty(const char *four) {
  // The tail is chosen to be noticed: a routine that reads past the fourth character picks up a
  // control byte or the 'z', which a later test uses as a marker that must not be found. The
  // argument must have at least four readable characters.
  char b[8] = {four[0], four[1], four[2], four[3], '\x01', 'z', '\x7f', '\0'};
  std::int64_t w;
  std::memcpy(&w, b, 8);
  return w;
}

class UtilitiesTest : public u3test::EngineTest {};

// ---- vectors ------------------------------------------------------------------

TEST_F(UtilitiesTest, VectorRoutinesTouchExactlyNElements) {
  // Counts of zero or less must write nothing, and 3 out of 4 leaves one element behind the range
  // to show an overrun.
  for (std::int64_t n : {-1, 0, 1, 3}) {
    SCOPED_TRACE(n);
    // Clamped before the cast, since -1 as an unsigned size would be huge and every element would
    // count as touched.
    std::size_t touched = n > 0 ? static_cast<std::size_t>(n) : 0;
    const Words isrc = {11, -22, 33, 44};
    const std::vector<double> rsrc = {1.5, -2.5, 3.5, 4.5};

    Words icopy(4, kSentinel), ifill(4, kSentinel);
    std::vector<double> rcopy(4, -9.0), rfill(4, -9.0);
    std::int64_t ival = -7;
    double rval = 0.25;
    U3IVCOPY(&n, isrc.data(), icopy.data());
    U3IVINIT(&n, &ival, ifill.data());
    U3RVCOPY(&n, rsrc.data(), rcopy.data());
    U3RVINIT(&n, &rval, rfill.data());

    for (std::size_t i = 0; i < 4; ++i) {
      bool in = i < touched;
      EXPECT_EQ(icopy[i], in ? isrc[i] : kSentinel) << i;
      EXPECT_EQ(ifill[i], in ? ival : kSentinel) << i;
      EXPECT_EQ(rcopy[i], in ? rsrc[i] : -9.0) << i;
      EXPECT_EQ(rfill[i], in ? rval : -9.0) << i;
    }
  }
}

TEST_F(UtilitiesTest, RealCopyIsBitExact) {
  const std::uint64_t bits[] = {0x7ff8dead0000beefULL,  // quiet NaN with a payload
                                0x7ff0000000000001ULL,  // signalling NaN
                                0x8000000000000000ULL,  // -0.0
                                0x0000000000000001ULL,  // smallest subnormal
                                std::bit_cast<std::uint64_t>(std::numeric_limits<double>::infinity())};
  std::vector<double> src, dst(5, 1.0);
  for (auto b : bits) src.push_back(std::bit_cast<double>(b));
  std::int64_t n = 5;
  U3RVCOPY(&n, src.data(), dst.data());
  // Compared as bits because NaN never equals itself and -0.0 equals 0.0, so comparing doubles
  // would fail on good copies and miss a lost sign.
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(std::bit_cast<std::uint64_t>(dst[i]), bits[i]) << i;
}

TEST_F(UtilitiesTest, OverlappingCopyKeepsTheSource) {
  Words v = {1, 2, 3, 4, 5};
  std::int64_t n = 4;
  // A plain ascending loop would read elements it had just overwritten and give 1, 1, 1, 1, 1.
  U3IVCOPY(&n, v.data(), v.data() + 1);  // shift right by one
  EXPECT_EQ(v, (Words{1, 1, 2, 3, 4}));
  std::vector<double> r = {1, 2, 3, 4, 5};
  // The opposite overlap: here a descending loop would smear the 5 over the whole vector. The last
  // element is outside the four written and stays 5.
  U3RVCOPY(&n, r.data() + 1, r.data());  // shift left by one
  EXPECT_EQ(r, (std::vector<double>{2, 3, 4, 5, 5}));
}

// ---- packing text ---------------------------------------------------------------

TEST_F(UtilitiesTest, S2IPacksFourCharactersAndFourBlanksPerWord) {
  // The word count limits the output, not the text length: ten characters into two words keep
  // ABCDEFGH and drop IJ, while a short text leaves the remaining words blank.
  struct {
    std::string str;
    std::int64_t nword;
    Words want;
  } cases[] = {
      {"ABCDEF", 2, packed("ABCDEF", 2)},
      {"ABCDEF", 3, packed("ABCDEF", 3)},  // the third word blank
      {"ABCDEFGHIJ", 2, packed("ABCDEFGH", 2)},
      {"", 2, {kBlank, kBlank}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.str + "/" + std::to_string(c.nword));
    // One word more than the routine is told about, as a guard against writing past nword.
    Words w(static_cast<std::size_t>(c.nword) + 1, kSentinel);
    U3S2I(c.str.data(), &c.nword, w.data(), static_cast<u3_len>(c.str.size()));
    EXPECT_EQ(w.back(), kSentinel);
    w.pop_back();
    EXPECT_EQ(w, c.want);
  }
  // Literal bytes of one word: the characters, then four blanks.
  Words one(1);
  std::int64_t nw = 1;
  U3S2I("AB", &nw, one.data(), 2);
  // Checked against a literal so that the layout does not rest on the packed helper, which
  // supplies most expected values here.
  EXPECT_EQ(std::memcmp(one.data(), "AB      ", 8), 0);
}

TEST_F(UtilitiesTest, S2IWithNoWordsWritesNothing) {
  for (std::int64_t nw : {0, -2}) {
    Words w = {kSentinel};
    U3S2I("ABCD", &nw, w.data(), 4);
    EXPECT_EQ(w[0], kSentinel);
  }
}

TEST_F(UtilitiesTest, I2SBlanksTheStringAndFillsWhatFits) {
  const Words w = {dirty("ABCD"), packed("EF", 1)[0]};  // bytes past the fourth are not text
  // Output is bounded by both the words and the string length: two words offer eight characters,
  // so a length of 10 gets two trailing blanks and a length of 3 cuts the first word.
  struct {
    std::int64_t nword;
    std::size_t len;
    std::string want;
  } cases[] = {
      {2, 6, "ABCDEF"},
      {2, 10, "ABCDEF    "},
      {2, 3, "ABC"},
      {1, 6, "ABCD  "},
      {0, 5, "     "},  // still blanked
      {-1, 5, "     "},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.nword) + "/" + std::to_string(c.len));
    // The '#' fill shows both errors: one left inside the range means a position was not blanked,
    // and the extra last one must survive.
    std::string s(c.len + 1, '#');
    U3I2S(&c.nword, w.data(), s.data(), static_cast<u3_len>(c.len));
    EXPECT_EQ(s.back(), '#') << "written past the string";
    s.pop_back();
    EXPECT_EQ(s, c.want);
  }
}

// ---- cutting after a marker --------------------------------------------------------

using TrimFn = void (*)(const char *, const int64_t *, const int64_t *, int64_t *, u3_len);

TEST_F(UtilitiesTest, TrimKeepsWhatFollowsTheFirstOrLastMarker) {
  // In B1.FEED.STR.FLOW the markers sit at offsets 2, 7 and 11, so LOFC keeps the text from offset
  // 3 and ROFC the text from offset 12. The other rows move the marker to word edges, where the
  // kept text starts in another word or is empty.
  struct {
    const char *routine;
    TrimFn fn;
    const char *marker;
    std::string text;
    std::size_t nword;
    std::string want;
  } cases[] = {
      {"LOFC", U3TRIM_LOFC, ".", "B1.FEED.STR.FLOW", 4, "FEED.STR.FLOW"},
      {"ROFC", U3TRIM_ROFC, ".", "B1.FEED.STR.FLOW", 4, "FLOW"},
      {"LOFC", U3TRIM_LOFC, ".", "ABCDEFG.", 2, ""},  // marker in the last character
      {"ROFC", U3TRIM_ROFC, ".", "ABCDEFG.", 2, ""},
      {"LOFC", U3TRIM_LOFC, ".", ".ABCDEFG", 2, "ABCDEFG"},  // marker first
      {"ROFC", U3TRIM_ROFC, ".", ".ABCDEFG", 2, "ABCDEFG"},
      {"LOFC", U3TRIM_LOFC, ".", "ABCD.XYZW", 3, "XYZW"},  // first of word 2
      {"ROFC", U3TRIM_ROFC, ".", "A.B.C.D.E.F", 3, "F"},
      {"ROFC", U3TRIM_ROFC, ".", "A.B.CD", 2, "CD"},  // two markers in the found word
      {"LOFC", U3TRIM_LOFC, ".", "A.B.CD", 2, "B.CD"},
      {"LOFC", U3TRIM_LOFC, ".XY", "P.Q", 1, "Q"},  // only the first character marks
      {"LOFC", U3TRIM_LOFC, "_", "AB_CD", 2, "CD"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.routine) + " " + c.text);
    Words src = packed(c.text, c.nword);
    Words dst(c.nword + 1, kSentinel);
    auto n = static_cast<std::int64_t>(c.nword);
    c.fn(c.marker, &n, src.data(), dst.data(), static_cast<u3_len>(std::strlen(c.marker)));
    EXPECT_EQ(dst.back(), kSentinel);
    dst.pop_back();
    EXPECT_EQ(dst, packed(c.want, c.nword));  // blank-filled, four blanks after each word
    EXPECT_EQ(src, packed(c.text, c.nword));
  }
}

TEST_F(UtilitiesTest, TrimWordByWordAsTheEngineSeesIt) {
  Words src = packed("B1.FEED.STR.FLOW", 4);
  Words dst(4);
  std::int64_t n = 4;
  U3TRIM_LOFC(".", &n, src.data(), dst.data(), 1);
  // The text moves left by three characters, so an output word draws on two source words: FEED
  // takes F from the first and EED from the second.
  EXPECT_EQ(dst, (Words{packed("FEED", 1)[0], packed(".STR", 1)[0], packed(".FLO", 1)[0],
                        packed("W", 1)[0]}));
  // Reuses the filled destination, so the three blank words prove that old content is overwritten.
  U3TRIM_ROFC(".", &n, src.data(), dst.data(), 1);
  EXPECT_EQ(dst, (Words{packed("FLOW", 1)[0], kBlank, kBlank, kBlank}));
}

TEST_F(UtilitiesTest, TrimWithoutMarkerCopiesEveryByte) {
  // The non-blank tails tell a verbatim copy from a rebuilt one, which would have blanks there.
  const Words src = {dirty("AB.C"), dirty("DEFG"), dirty("HIJK")};
  struct {
    TrimFn fn;
    const char *marker;
    u3_len len;
  } cases[] = {{U3TRIM_LOFC, "/", 1}, {U3TRIM_ROFC, "/", 1},
               // a marker past the first four bytes of a word is not in the text
               {U3TRIM_LOFC, "z", 1}, {U3TRIM_ROFC, "z", 1},
               // an empty marker occurs nowhere
               {U3TRIM_LOFC, ".", 0}, {U3TRIM_ROFC, ".", 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.marker) + "/" + std::to_string(c.len));
    Words dst(3, kSentinel);
    std::int64_t n = 3;
    c.fn(c.marker, &n, src.data(), dst.data(), c.len);
    EXPECT_EQ(dst, src);
  }
  // Found: every word is rewritten as four characters and four blanks.
  Words dst(3);
  std::int64_t n = 3;
  // Same source, but now the marker is found at offset 2, so the nine characters after it are
  // repacked as CDEF, GHIJ and K and the odd tails disappear.
  U3TRIM_LOFC(".", &n, src.data(), dst.data(), 1);
  EXPECT_EQ(dst, packed("CDEFGHIJK", 3));
}

TEST_F(UtilitiesTest, TrimInPlaceAndWithNoWords) {
  Words w = packed("B1.FEED.STR.FLOW", 4);
  std::int64_t n = 4;
  // Source and destination are the same array, and the second call works on the result of the
  // first.
  U3TRIM_LOFC(".", &n, w.data(), w.data(), 1);
  EXPECT_EQ(w, packed("FEED.STR.FLOW", 4));
  U3TRIM_ROFC(".", &n, w.data(), w.data(), 1);
  EXPECT_EQ(w, packed("FLOW", 4));

  for (std::int64_t none : {0, -1}) {
    Words src = packed("A.B", 1), dst = {kSentinel};
    U3TRIM_LOFC(".", &none, src.data(), dst.data(), 1);
    U3TRIM_ROFC(".", &none, src.data(), dst.data(), 1);
    EXPECT_EQ(dst[0], kSentinel);
  }
}

// ---- the USER3 run-time entry ---------------------------------------------------------

void user3_entry() {}

// The engine finds a routine only under its exact names, case included: the
// entry is bound only when the library asks for "XKU3AMF" and "USER3I_C".
TEST_F(UtilitiesTest, InitKfpLooksUpTheEntryOnlyWhileUnbound) {
  u3host::register_function("XKU3AMF", "USER3I_C", reinterpret_cast<void *>(&user3_entry));
  // Taken after registering and compared as a difference, so only lookups made by U3_INITKFP
  // count. The first call looks up only if the slot is still 0 on entry.
  auto before = u3host::findfun_calls();
  U3_INITKFP();
  EXPECT_EQ(u3host::findfun_calls(), before + 1);
  EXPECT_EQ(UU_USER3RT[0], static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(&user3_entry)));
  U3_INITKFP();
  EXPECT_EQ(u3host::findfun_calls(), before + 1);
  EXPECT_EQ(UU_USER3RT[0], static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(&user3_entry)));
}

TEST_F(UtilitiesTest, InitKfpKeepsABoundEntryAndRetriesAMissingOne) {
  // Any nonzero value counts as bound; it is only compared, never called.
  UU_USER3RT[0] = 0x1234;
  U3_INITKFP();
  EXPECT_EQ(u3host::findfun_calls(), 0);
  EXPECT_EQ(UU_USER3RT[0], 0x1234);

  // Nothing registered: the engine stores 0, so the next call asks again.
  UU_USER3RT[0] = 0;
  // Two calls give two lookups, because a failed one leaves 0 and 0 means unbound.
  U3_INITKFP();
  U3_INITKFP();
  EXPECT_EQ(u3host::findfun_calls(), 2);
  EXPECT_EQ(UU_USER3RT[0], 0);
}

}  // namespace
