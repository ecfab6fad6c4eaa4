// Information stream accessors: value, position, bounds, type code, fixed
// flag, ID and name of a heat or work stream; the stream-class lookup; the
// transfer of a stream's value between x, the caller and the engine's storage.
#include <cstdint>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "u3frame.hpp"
#include "u3host_problem.hpp"

namespace {

using u3host::StreamClass;
using u3test::id2;
using Words = std::vector<std::int64_t>;

constexpr std::int64_t kDesc = 16;
constexpr std::int64_t kN = 10;        // length of the per-variable arrays
constexpr std::int64_t kNword = 6;     // words per name
constexpr double kUntouched = -777.0;  // a value no accessor writes

const std::string kNoClass = "unable to determine info stream class\n";

// An information stream descriptor as the build makes it, optionally with a
// block ID in words 4-5.
Words descriptor(std::int64_t kf, const std::string &id, const std::string &blkid = "") {
  Words d(kDesc, 0);
  U3_ISTRM_CREATE_DESC(&kf, id2(id).data(), d.data());
  if (!blkid.empty()) {
    Words b = id2(blkid);
    d[3] = b[0];
    d[4] = b[1];
  }
  return d;
}

// Plex index of word 1 of bead IBEAD.
std::int64_t locate(std::int64_t ibead) { return DMS_LOCATI(&ibead); }

// Word N (1-based) of the class bead of stream ISTRM, for edits in place.
std::int64_t &class_word(std::int64_t istrm, std::int64_t n) {
  std::int64_t iclass = u3::IB(locate(istrm) + 8);
  return u3::IB(locate(iclass) + n - 1);
}

std::int64_t getscl(std::int64_t istrm) {
  std::int64_t c = -99;
  U3_GETSCL(&istrm, &c);
  std::int64_t by_value = -99;
  U3_GETSCL_C(istrm, &by_value);
  EXPECT_EQ(by_value, c) << "U3_GETSCL_C disagrees with U3_GETSCL";
  return c;
}

class IstrmAccessors : public u3test::EngineTest {
 protected:
  void fresh() { EngineTest::SetUp(); }
};

// ---- the accessors on heat and work streams ------------------------------------

struct KindCase {
  const char *what;
  const char *id;
  StreamClass cls;
  std::int64_t kf;
  bool heat;
  std::int64_t type_code;
  const char *name;
};

TEST_F(IstrmAccessors, HeatAndWorkStreams) {
  const std::vector<KindCase> cases = {
      {"heat stream at KF 7", "Q1", StreamClass::heat, 7, true, 13, "B1.Q1.STR.HEAT"},
      {"work stream at KF 3", "W1", StreamClass::work, 3, false, 19, "B1.W1.STR.WORK"},
      {"work stream at KF 1", "SHAFT", StreamClass::work, 1, false, 19, "B1.SHAFT.STR.WORK"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    u3host::add_info_stream(c.id, c.cls, 123.0);
    const Words d = descriptor(c.kf, c.id);
    const std::size_t at = static_cast<std::size_t>(c.kf - 1);

    ::testing::internal::CaptureStdout();
    std::vector<double> x(kN);
    for (std::int64_t i = 0; i < kN; ++i) x[static_cast<std::size_t>(i)] = 10.0 + static_cast<double>(i);
    EXPECT_EQ(U3_ISTRM_KF(d.data()), c.kf);
    EXPECT_EQ(U3_ISTRM_F(d.data(), x.data()), x[at]);

    // Each setter writes its array at KF and nowhere else.
    using Setter = void (*)(const std::int64_t *, const double *, double *);
    const Setter setters[] = {U3_ISTRM_LB, U3_ISTRM_UB, U3_ISTRM_SBND, U3_ISTRM_SCL};
    for (Setter set : setters) {
      std::vector<double> a(kN, kUntouched);
      const double v = 4.5;
      set(d.data(), &v, a.data());
      std::vector<double> want(kN, kUntouched);
      want[at] = v;
      EXPECT_EQ(a, want);
    }

    const double v = -2.25;
    std::vector<double> y(kN, kUntouched);
    U3_ISTRM_PLX2X(d.data(), &v, y.data());
    std::vector<double> ywant(kN, kUntouched);
    ywant[at] = v;
    EXPECT_EQ(y, ywant);

    EXPECT_EQ(U3_ISTRM_IS_HEAT(d.data()), c.heat ? -1 : 0);

    // Type code and fixed flag through the framework's attribute words;
    // other bits of the word are kept.
    Words vattr(kN, 0x400);
    U3_ISTRM_PTYPE(d.data(), vattr.data());
    U3_ISTRM_FIX(d.data(), vattr.data());
    for (std::int64_t i = 1; i <= kN; ++i) {
      std::int64_t code = -1;
      U3VGPT(&vattr[static_cast<std::size_t>(i - 1)], &code);
      EXPECT_EQ(code, i == c.kf ? c.type_code : 0) << "position " << i;
      EXPECT_EQ(U3VFXD(&vattr[static_cast<std::size_t>(i - 1)]) & 1, i == c.kf ? 1 : 0)
          << "position " << i;
      EXPECT_EQ(vattr[static_cast<std::size_t>(i - 1)] & 0x400, 0x400);
    }

    Words id(2, 0);
    U3_ISTRM_ID(d.data(), id.data());
    EXPECT_EQ(id, id2(c.id));

    // The name goes to slot KF of NWORD words; the others stay as they were.
    const Words blkid = id2("b1");
    const std::int64_t nword = kNword;
    Words names(static_cast<std::size_t>(kN * kNword), 7);
    U3_ISTRM_NAM(d.data(), blkid.data(), &nword, names.data());
    for (std::int64_t k = 1; k <= kN; ++k) {
      const std::int64_t *slot = names.data() + (k - 1) * kNword;
      if (k == c.kf) {
        EXPECT_EQ(u3test::unpacked(slot, kNword), c.name);
      } else {
        EXPECT_EQ(Words(slot, slot + kNword), Words(kNword, 7)) << "slot " << k;
      }
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  }
}

// ---- streams that are neither heat nor work, and unknown IDs -------------------

struct OddCase {
  const char *what;
  // Makes the stream (or nothing): the ID stays "Z1".
  void (*make)();
  std::string heat_line;  // expected on standard output from IS_HEAT, and from PTYPE
  std::string nam_line;   // from NAM
};

TEST_F(IstrmAccessors, NeitherHeatNorWork) {
  const std::string heat_line = "!! u3_istrm_is_heat: " + kNoClass;
  const std::string nam_line = "!! u3_istrm_nam: " + kNoClass;
  const std::vector<OddCase> cases = {
      {"ID unknown to the engine", [] {}, heat_line, nam_line},
      {"information stream of another class",
       [] { u3host::add_info_stream("Z1", StreamClass::other, 1.0); }, "", nam_line},
      {"stream without class information", [] { u3host::add_classless_stream("Z1"); }, "",
       nam_line},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    u3host::add_info_stream("Q1", StreamClass::heat, 1.0);  // another stream is known
    c.make();
    const Words d = descriptor(4, "Z1");

    ::testing::internal::CaptureStdout();
    EXPECT_EQ(U3_ISTRM_IS_HEAT(d.data()), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.heat_line);

    ::testing::internal::CaptureStdout();
    Words vattr(kN, 0);
    U3_ISTRM_PTYPE(d.data(), vattr.data());
    std::int64_t code = -1;
    U3VGPT(&vattr[3], &code);
    EXPECT_EQ(code, 19);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.heat_line);

    // No name is written, and the line comes once.
    ::testing::internal::CaptureStdout();
    const std::int64_t nword = kNword;
    Words names(static_cast<std::size_t>(kN * kNword), 7);
    U3_ISTRM_NAM(d.data(), id2("B1").data(), &nword, names.data());
    EXPECT_EQ(names, Words(static_cast<std::size_t>(kN * kNword), 7));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.nam_line);
  }
}

// ---- the class lookup ----------------------------------------------------------------

TEST_F(IstrmAccessors, StreamClassLookup) {
  const std::int64_t mat = u3host::add_material_stream("S1", u3host::MaterialState{});
  const std::int64_t heat = u3host::add_info_stream("Q1", StreamClass::heat, 0.0);
  const std::int64_t work = u3host::add_info_stream("W1", StreamClass::work, 0.0);
  const std::int64_t other = u3host::add_info_stream("O1", StreamClass::other, 0.0);
  const std::int64_t bare = u3host::add_classless_stream("C1");
  ASSERT_LT(u3host::bead_length(bare), 9);

  struct Case {
    const char *what;
    std::int64_t istrm, cls;
  };
  const std::vector<Case> cases = {
      {"material stream", mat, 1},    {"heat stream", heat, 2},
      {"work stream", work, 3},       {"other information stream", other, 4},
      {"bead shorter than 9 words", bare, 1},
      {"no such stream", 0, 1},       {"number no bead has", 9999, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(getscl(c.istrm), c.cls);
  }
}

TEST_F(IstrmAccessors, StreamClassFromTheClassBeadWords) {
  struct Case {
    const char *what;
    std::int64_t word8;
    const char *name;  // word 3 of the class bead
    std::int64_t cls;
  };
  const std::vector<Case> cases = {
      {"HEAT whose name counts", 1, "HEAT", 2},
      {"HEAT, word 8 zero: the name does not count", 0, "HEAT", 1},
      {"WORK, word 8 negative", -3, "WORK", 1},
      {"WORK, word 8 large", 17, "WORK", 3},
      {"another name", 1, "LOAD", 4},
      {"lower-case heat is another name", 1, "heat", 4},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    const std::int64_t istrm = u3host::add_info_stream("Q1", StreamClass::heat, 0.0);
    class_word(istrm, 8) = c.word8;
    class_word(istrm, 3) = u3::pack4(c.name);
    EXPECT_EQ(getscl(istrm), c.cls);
  }

  // The whole word counts: "HEAT" with anything but blanks after it is not HEAT.
  fresh();
  const std::int64_t istrm = u3host::add_info_stream("Q1", StreamClass::heat, 0.0);
  class_word(istrm, 3) = u3::pack4("HEAT") ^ (std::int64_t{0x01} << 40);
  EXPECT_EQ(getscl(istrm), 4);
}

TEST_F(IstrmAccessors, ClassWordNamingNoBeadCountsAsNoClassInformation) {
  const std::int64_t istrm = u3host::add_info_stream("Q1", StreamClass::heat, 0.0);
  u3::IB(locate(istrm) + 8) = 0;
  EXPECT_EQ(getscl(istrm), 1);
  u3::IB(locate(istrm) + 8) = 987654;
  EXPECT_EQ(getscl(istrm), 1);
}

// ---- transfers of the value ------------------------------------------------------------

// The engine is asked for the block's stream with the options 0 and 2 only
// when the block is known to it.
TEST_F(IstrmAccessors, FromXToTheStreamAndItsStorage) {
  struct Case {
    const char *what;
    const char *blkid;  // "" for none
    bool stored;        // the engine's storage receives X(KF)
    std::int64_t iblk;  // the block number PDFBLK_FIND_STREAM is asked for; 0: not asked
  };
  const std::vector<Case> cases = {
      {"no block ID", "", false, 0},
      {"block known to the engine, stream its inlet", "B1", true, 1},
      {"block known to the engine, stream its outlet", "B2", true, 2},
      {"block ID the engine does not know", "B9", false, 0},
      {"block known, stream not one of its streams", "B3", false, 3},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    const std::int64_t istrm = u3host::add_info_stream("Q1", StreamClass::heat, 5.0);
    u3host::add_info_stream("Q2", StreamClass::work, 6.0);
    u3host::add_block("B1", {"Q1"}, {});
    u3host::add_block("B2", {}, {"Q1"});
    u3host::add_block("B3", {"Q2"}, {});

    const Words d = descriptor(2, "Q1", c.blkid);
    const std::vector<double> x = {1.0, 250.5, 3.0};
    double value = kUntouched;
    U3_ISTRM_X2PLX(d.data(), &value, x.data());
    EXPECT_EQ(value, 250.5);

    double stored = kUntouched;
    U3_ISTRM_P2X(&istrm, &stored);
    EXPECT_EQ(stored, c.stored ? 250.5 : 5.0);
    EXPECT_EQ(u3host::stream_data(istrm).at(0), stored);

    const auto &asked = u3host::find_stream_calls();
    ASSERT_EQ(asked.size(), c.iblk != 0 ? 1u : 0u);
    if (c.iblk == 0) continue;
    EXPECT_EQ(asked[0].iblk, c.iblk);
    EXPECT_EQ(asked[0].id, "Q1      ");
    EXPECT_EQ(asked[0].iopt, 0);
    EXPECT_EQ(asked[0].ikind, 2);
    EXPECT_EQ(asked[0].istrm, c.stored ? istrm : 0);
  }
}

TEST_F(IstrmAccessors, ToAndFromTheEngineStorage) {
  const std::int64_t q = u3host::add_info_stream("Q1", StreamClass::heat, 5.0);
  const std::int64_t w = u3host::add_info_stream("W1", StreamClass::work, 6.0);
  const double v = -1.5e6;
  U3_ISTRM_X2P(&q, &v);
  EXPECT_EQ(u3host::stream_data(q).at(0), v);
  EXPECT_EQ(u3host::stream_data(w).at(0), 6.0);

  double got = kUntouched;
  U3_ISTRM_P2X(&q, &got);
  EXPECT_EQ(got, v);
  U3_ISTRM_P2X(&w, &got);
  EXPECT_EQ(got, 6.0);

  // A stream the engine has no storage for: nothing is written either way.
  const std::int64_t none = 9999;
  U3_ISTRM_X2P(&none, &v);
  got = kUntouched;
  U3_ISTRM_P2X(&none, &got);
  EXPECT_EQ(got, kUntouched);
  EXPECT_EQ(u3host::stream_data(q).at(0), v);
  EXPECT_EQ(u3host::stream_data(w).at(0), 6.0);
}

}  // namespace
