// Scaling: the default scale factors, the engine's scale block written bit for
// bit, the copy of scale vectors, the largest magnitudes of stream data and
// the three-word header.
#include <sys/mman.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "fixture.hpp"

namespace {

using Reals = std::vector<double>;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

std::uint64_t bits(double d) { return std::bit_cast<std::uint64_t>(d); }

// Seven words whose bits a plain REAL assignment could alter or confuse:
// NaNs with payloads (one signalling), a signed zero, a subnormal, an
// infinity and two ordinary values, each distinct so that a word that lands
// in the wrong place shows.
const std::uint64_t kOddBits[7] = {
    0x7ff8dead0000beefULL,  // quiet NaN with a payload
    0x7ff0000000000001ULL,  // signalling NaN
    0x8000000000000000ULL,  // -0.0
    0x0000000000000001ULL,  // smallest subnormal
    0xfff0000000000000ULL,  // -infinity
    0x4008000000000000ULL,  // 3.0
    0xc05ec00000000000ULL,  // -123.0
};

class ScalingTest : public u3test::EngineTest {};

// ---- U3GSCL, U3PSCL ------------------------------------------------------------

TEST_F(ScalingTest, DefaultsWhateverTheScaleBlockHolds) {
  const double want[7] = {1.0, 1000.0, 1.0e8, 1.0e8, 1.0e6, 1.0, 1.0};
  // The block as the engine starts it, after a model stored odd words, and
  // after it stored the defaults themselves.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    double s[7];
    for (auto &v : s) v = -1.0;
    if (round == 1) {
      for (int i = 0; i < 7; ++i) s[i] = std::bit_cast<double>(kOddBits[i]);
      U3PSCL(&s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6]);
    }
    std::uint64_t before[8];
    for (int i = 0; i < 8; ++i) before[i] = bits(UU_SCLBLK[i]);

    U3GSCL(&s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6]);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(bits(s[i]), bits(want[i])) << "factor " << i + 1;
    // Handing out the defaults stores nothing.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bits(UU_SCLBLK[i]), before[i]) << "word " << i + 1;
    if (round == 1) U3PSCL(&s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6]);
  }
}

TEST_F(ScalingTest, StoredFactorsReachTheScaleBlockBitForBit) {
  double s[7];
  for (int i = 0; i < 7; ++i) s[i] = std::bit_cast<double>(kOddBits[i]);
  const std::uint64_t word8 = bits(UU_SCLBLK[7]);
  U3PSCL(&s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6]);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(bits(UU_SCLBLK[i]), kOddBits[i]) << "word " << i + 1;
  // Only words 1 to 7 are the model's.
  EXPECT_EQ(bits(UU_SCLBLK[7]), word8);
  // The arguments are left as they were.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(bits(s[i]), kOddBits[i]) << i;

  // A later store replaces every word.
  const double plain[7] = {2.0, 3.0, 5.0, 7.0, 11.0, 13.0, 17.0};
  U3PSCL(&plain[0], &plain[1], &plain[2], &plain[3], &plain[4], &plain[5], &plain[6]);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(bits(UU_SCLBLK[i]), bits(plain[i])) << "word " << i + 1;
}

TEST_F(ScalingTest, FactorsTakenFromTheScaleBlockItselfAreItsWordsAtTheCall) {
  // Words rotated by one: each factor is the block's next word, read before
  // any word is overwritten.
  const double start[7] = {10.0, 20.0, 30.0, 40.0, 50.0, 60.0, 70.0};
  for (int i = 0; i < 7; ++i) UU_SCLBLK[i] = start[i];
  double *w = UU_SCLBLK;
  U3PSCL(&w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &w[0]);
  const double want[7] = {20.0, 30.0, 40.0, 50.0, 60.0, 70.0, 10.0};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(UU_SCLBLK[i], want[i]) << "word " << i + 1;
}

// ---- U3SCPY ----------------------------------------------------------------------

TEST_F(ScalingTest, ScaleCopyTouchesExactlyNElementsBitForBit) {
  Reals src;
  for (auto b : kOddBits) src.push_back(std::bit_cast<double>(b));
  const double untouched = -9.5;
  for (std::int64_t n : {std::int64_t{-3}, std::int64_t{0}, std::int64_t{1}, std::int64_t{4},
                         std::int64_t{7}}) {
    SCOPED_TRACE(n);
    Reals dst(8, untouched);
    U3SCPY(src.data(), &n, dst.data());
    for (std::size_t i = 0; i < dst.size(); ++i) {
      const bool copied = static_cast<std::int64_t>(i) < n;
      EXPECT_EQ(bits(dst[i]), copied ? kOddBits[i] : bits(untouched)) << i;
    }
  }
}

TEST_F(ScalingTest, ScaleCopyWithNoElementsReadsNeitherVector) {
  // Nothing to copy, N 0 or negative: the vectors need not exist.  Given as
  // no array, and as a page that may be neither read nor written, so that
  // any access ends the child process that makes the call; and as vectors
  // that exist, the destination keeps every bit.
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  void *const sealed = mmap(nullptr, page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(sealed, MAP_FAILED);
  double *const none = static_cast<double *>(sealed);
  for (std::int64_t n : {std::int64_t{0}, std::int64_t{-1}, std::numeric_limits<std::int64_t>::min()}) {
    EXPECT_EXIT(
        {
          U3SCPY(nullptr, &n, nullptr);
          U3SCPY(none, &n, none);
          std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "")
        << "N " << n << ": a vector was read or written";
    Reals src(7), dst(7, -7.0);
    for (std::size_t i = 0; i < src.size(); ++i) src[i] = std::bit_cast<double>(kOddBits[i]);
    U3SCPY(src.data(), &n, dst.data());
    for (std::size_t i = 0; i < dst.size(); ++i) EXPECT_EQ(bits(dst[i]), bits(-7.0)) << "N " << n << ", " << i;
  }
  munmap(sealed, page);
}

TEST_F(ScalingTest, OverlappingScaleCopyKeepsTheSource) {
  Reals v = {1, 2, 3, 4, 5};
  std::int64_t n = 4;
  U3SCPY(v.data(), &n, v.data() + 1);  // shift right by one
  EXPECT_EQ(v, (Reals{1, 1, 2, 3, 4}));
  U3SCPY(v.data() + 1, &n, v.data());  // and back left
  EXPECT_EQ(v, (Reals{1, 2, 3, 4, 4}));
}

// ---- U3SCAL ----------------------------------------------------------------------

struct ScalCase {
  const char *what;
  std::int64_t nmin, nqin, nmout, nqout;
  Reals vmin1, vmin2, vmin3, vqin, vmout1, vmout2, vmout3, vqout;
  double smax1, smax2, smax3;
};

// The arrays hold more values than the counts take: a value beyond its count
// is large, so that reading it shows.
const ScalCase kScalCases[] = {
    {"all four counts 0", 0, 0, 0, 0, {}, {}, {}, {}, {}, {}, {}, {}, 0.0, 0.0, 0.0},
    {"an information value the largest second quantity", 2, 1, 0, 0,
     {1.0, -3.0}, {-5.0, 2.0}, {0.5, 0.25}, {-7.5}, {}, {}, {}, {}, 3.0, 7.5, 0.5},
    {"each quantity its own maximum, taken from the outlets", 1, 1, 2, 1,
     {-1.0}, {2.0}, {-3.0}, {4.0}, {-10.0, 20.0}, {-30.0, 6.0}, {40.0, -50.0}, {-5.0},
     20.0, 30.0, 50.0},
    {"the largest second quantity an outlet information value", 1, 2, 1, 2,
     {0.0}, {1.0}, {0.0}, {2.0, -3.0}, {0.0}, {-4.0}, {0.0}, {1.0, -99.0}, 0.0, 99.0, 0.0},
    {"counts below 0 contribute nothing", -1, -5, -2, -1,
     {1e30}, {1e30}, {1e30}, {1e30}, {1e30}, {1e30}, {1e30}, {1e30}, 0.0, 0.0, 0.0},
    {"values beyond the counts are not read", 1, 1, 1, 0,
     {2.0, 1e30}, {-3.0, 1e30}, {4.0, 1e30}, {-1.0, 1e30}, {-6.0, 1e30}, {1.0, 1e30},
     {-2.0, 1e30}, {1e30}, 6.0, 3.0, 4.0},
    {"only information streams", 0, 2, 0, 1,
     {1e30}, {1e30}, {1e30}, {-2.0, 8.0}, {1e30}, {1e30}, {1e30}, {-8.5}, 0.0, 8.5, 0.0},
    {"magnitudes of negative zeros and infinities", 1, 0, 1, 0,
     {-0.0}, {-kInf}, {-0.0}, {}, {-0.0}, {1.0}, {-0.0}, {}, 0.0, kInf, 0.0},
    {"a NaN counts as no value", 2, 1, 1, 0,
     {kNaN, -2.0}, {kNaN, kNaN}, {1.0, kNaN}, {kNaN}, {kNaN}, {kNaN}, {-3.0}, {}, 2.0, 0.0,
     3.0},
};

// The array, or no address when it is empty: a count that reads nothing
// must not need one.
const double *data_or_null(const Reals &v) { return v.empty() ? nullptr : v.data(); }

TEST_F(ScalingTest, LargestMagnitudesOfStreamData) {
  for (const ScalCase &c : kScalCases) {
    SCOPED_TRACE(c.what);
    double s1 = -1.0, s2 = -1.0, s3 = -1.0, s4 = -1.0;
    // The arguments not read get no address.
    U3SCAL(&c.nmin, &c.nqin, &c.nmout, &c.nqout, nullptr, data_or_null(c.vmin1), nullptr,
           data_or_null(c.vmin2), data_or_null(c.vmin3), data_or_null(c.vqin),
           data_or_null(c.vmout1), nullptr, data_or_null(c.vmout2), data_or_null(c.vmout3),
           data_or_null(c.vqout), &s1, &s2, &s3, &s4);
    // Bits, so that a maximum of -0.0 or NaN would not pass for 0.0.
    EXPECT_EQ(bits(s1), bits(c.smax1));
    EXPECT_EQ(bits(s2), bits(c.smax2));
    EXPECT_EQ(bits(s3), bits(c.smax3));
    EXPECT_EQ(bits(s4), bits(1.0));
  }
}

TEST_F(ScalingTest, MaximaWrittenOverTheirOwnInputs) {
  // A model that keeps its maxima in the first words of its data: every
  // value is read before any maximum is written.
  Reals in1 = {-2.0, 5.0}, in2 = {-7.0, 1.0}, in3 = {3.0, -4.0}, out1 = {1.0}, out2 = {6.0},
        out3 = {-9.0};
  std::int64_t nmin = 2, nq = 0, nmout = 1;
  double s4 = 0.0;
  U3SCAL(&nmin, &nq, &nmout, &nq, nullptr, in1.data(), nullptr, in2.data(), in3.data(), nullptr,
         out1.data(), nullptr, out2.data(), out3.data(), nullptr, &in2[0], &in3[0], &in1[1], &s4);
  EXPECT_EQ(in2[0], 5.0);
  EXPECT_EQ(in3[0], 7.0);
  EXPECT_EQ(in1[1], 9.0);
  EXPECT_EQ(s4, 1.0);
}

// ---- U3HDR -----------------------------------------------------------------------

struct HdrCase {
  std::int64_t ihdr[3];
  std::int64_t ih1p1;
};

TEST_F(ScalingTest, HeaderWordsUnpacked) {
  const HdrCase cases[] = {
      {{4, 10, 20}, 5},
      {{0, 0, 0}, 1},
      {{-1, -2, -3}, 0},
      {{std::numeric_limits<std::int64_t>::min(), kMax, 7},
       std::numeric_limits<std::int64_t>::min() + 1},
      // One past the largest INTEGER is no INTEGER: it stays the largest,
      // never a wrapped negative word.
      {{kMax, 1, 2}, kMax},
  };
  for (const HdrCase &c : cases) {
    SCOPED_TRACE(c.ihdr[0]);
    std::int64_t ih1 = -9, ih2 = -9, ih3 = -9, ih1p1 = -9, ione = -9;
    U3HDR(c.ihdr, nullptr, &ih1, &ih2, &ih3, &ih1p1, &ione);  // the second argument is not read
    EXPECT_EQ(ih1, c.ihdr[0]);
    EXPECT_EQ(ih2, c.ihdr[1]);
    EXPECT_EQ(ih3, c.ihdr[2]);
    EXPECT_EQ(ih1p1, c.ih1p1);
    EXPECT_EQ(ione, 1);
  }
}

TEST_F(ScalingTest, HeaderUnpackedOverItself) {
  // Outputs that are words of the header: the header is read whole first.
  std::int64_t h[3] = {4, 10, 20};
  std::int64_t ih1p1 = 0, ione = 0;
  U3HDR(h, nullptr, &h[2], &h[0], &h[1], &ih1p1, &ione);
  EXPECT_EQ(h[0], 10);
  EXPECT_EQ(h[1], 20);
  EXPECT_EQ(h[2], 4);
  EXPECT_EQ(ih1p1, 5);
  EXPECT_EQ(ione, 1);
  std::int64_t g[3] = {4, 10, 20};
  U3HDR(g, nullptr, &ione, &ione, &ione, &g[0], &g[1]);
  EXPECT_EQ(g[0], 5);
  EXPECT_EQ(g[1], 1);
}

}  // namespace
