// Material stream accessors: class counts, positions and values in x in
// both stream forms, descriptor words, names after a real build, default
// bounds, per-stream bounds and scales, variable types and fixed flags.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "u3frame.hpp"

// The fraction positions are internal to the library (used by the balances),
// reached here through their header.
#include "equations/names.hpp"
#include "streams/stream_layout.hpp"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;
using u3test::id2;
using Words = std::vector<std::int64_t>;

constexpr std::int64_t kDesc = 16;
constexpr std::int64_t kN = 24;        // length of the per-variable arrays
constexpr double kUntouched = -777.0;  // a value no accessor writes
constexpr std::int64_t kSentinel = 0x5a5a5a5a;

// A material stream descriptor written by hand, words 1-11.
Words descriptor(std::int64_t kf, std::int64_t nzc, std::int64_t form, std::int64_t imsidx = 1,
                 const std::string &id = "FEED") {
  Words d(kDesc, kSentinel);
  Words w = id2(id);
  d[0] = kf;
  d[1] = 9;  // NCF
  d[2] = w[0];
  d[3] = w[1];
  d[4] = 0;  // KPH
  d[5] = 1;  // KODE
  d[6] = nzc;
  d[7] = imsidx;
  d[8] = 0;
  d[9] = 0;
  d[10] = form;
  return d;
}

// x(k) = 100 + k, so that every position shows in the value.
std::vector<double> ramp() {
  std::vector<double> x(kN);
  for (std::int64_t k = 1; k <= kN; ++k) x[k - 1] = 100.0 + static_cast<double>(k);
  return x;
}

class MstrmAccessors : public u3test::EngineTest {};

// ---- class counts -------------------------------------------------------------

struct ClassCase {
  Words subtype;
  std::int64_t ncf;
  std::string out;  // standard output
};

TEST_F(MstrmAccessors, ClassCountsBySubstreamType) {
  u3host::set_components({"A", "B", "C", "D", "E"});
  u3host::set_second_list({"S1", "S2"});
  const std::string bad = "!! u3_mstrm__ncf unrecognized substream type. ";
  const std::vector<ClassCase> cases = {
      {{1, 3, 2}, 12, ""},
      {{1, 4}, 5, bad + "4\n"},
      {{3}, 2, ""},
      {{0, 1, -7}, 5, bad + "0\n" + bad + "-7\n"},
      {{}, 0, ""},
  };
  for (const auto &c : cases) {
    std::int64_t ns = static_cast<std::int64_t>(c.subtype.size());
    const std::int64_t *st = c.subtype.empty() ? nullptr : c.subtype.data();
    std::int64_t ncf = -1, ny = -1;
    CaptureStdout();
    U3_MSTRM__NCF(&ns, st, &ncf);
    std::string out_ncf = GetCapturedStdout();
    CaptureStdout();
    U3_MSTRM__NY(&ns, st, &ny);
    std::string out_ny = GetCapturedStdout();
    SCOPED_TRACE("nsubst " + std::to_string(ns));
    EXPECT_EQ(ncf, c.ncf);
    EXPECT_EQ(ny, c.ncf + 3);
    EXPECT_EQ(out_ncf, c.out);
    EXPECT_EQ(out_ny, c.out);  // the same routine name in both
  }
  // A negative count is no substream at all.
  std::int64_t ns = -2, ncf = -1, ny = -1;
  U3_MSTRM__NCF(&ns, nullptr, &ncf);
  U3_MSTRM__NY(&ns, nullptr, &ny);
  EXPECT_EQ(ncf, 0);
  EXPECT_EQ(ny, 3);
}

// A class whose count does not fit into an INTEGER has the largest INTEGER,
// as every count of the library, never a wrapped one.
TEST_F(MstrmAccessors, ClassCountsThatDoNotFitAreTheLargestInteger) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  u3host::set_components({"A", "B"});
  const std::int64_t ncomp = DMS_NCOMP[0];
  DMS_NCOMP[0] = kMax - 1;
  const struct {
    Words subtype;
    std::int64_t ncf, ny;
  } cases[] = {
      {{1}, kMax - 1, kMax},  // the component flows fit, three more do not
      {{1, 2}, kMax, kMax},   // the component flows do not fit
  };
  for (const auto &c : cases) {
    std::int64_t ns = static_cast<std::int64_t>(c.subtype.size()), ncf = -1, ny = -1;
    U3_MSTRM__NCF(&ns, c.subtype.data(), &ncf);
    U3_MSTRM__NY(&ns, c.subtype.data(), &ny);
    SCOPED_TRACE("nsubst " + std::to_string(ns));
    EXPECT_EQ(ncf, c.ncf);
    EXPECT_EQ(ny, c.ny);
  }
  DMS_NCOMP[0] = ncomp;
}

// ---- positions and values -------------------------------------------------------

struct LayoutCase {
  std::int64_t form;
  std::int64_t kft, kh, kp;
  std::int64_t kzi2;  // 0: MISSI
  bool fraction;
};

TEST_F(MstrmAccessors, PositionsAndValuesInBothForms) {
  PPEXEC_USER[1] = 4242;  // MISSI
  const std::vector<LayoutCase> cases = {
      {0, 13, 14, 15, 0, false},  {1, 10, 13, 12, 16, true}, {2, 10, 13, 12, 16, true},
      {3, 10, 13, 12, 16, true},  {4, 13, 14, 15, 0, false}, {-1, 13, 14, 15, 0, false},
  };
  const std::vector<double> x = ramp();
  for (const auto &c : cases) {
    SCOPED_TRACE("STRMFORM " + std::to_string(c.form));
    const Words d = descriptor(10, 3, c.form);
    EXPECT_EQ(U3_MSTRM_KFT(d.data()), c.kft);
    EXPECT_EQ(U3_MSTRM_KH(d.data()), c.kh);
    EXPECT_EQ(U3_MSTRM_KP(d.data()), c.kp);
    EXPECT_EQ(U3_MSTRM_FT(d.data(), x.data()), x[c.kft - 1]);
    EXPECT_EQ(U3_MSTRM_H(d.data(), x.data()), x[c.kh - 1]);
    EXPECT_EQ(U3_MSTRM_P(d.data(), x.data()), x[c.kp - 1]);
    for (std::int64_t i = 1; i <= 3; ++i) {
      // KFI never looks at the form.
      EXPECT_EQ(U3_MSTRM_KFI(d.data(), &i), 9 + i);
      const double fi = U3_MSTRM_FI(d.data(), x.data(), &i);
      if (c.fraction) {
        EXPECT_EQ(u3::mstrm_kzi(d.data(), i), 14 + i);
        EXPECT_DOUBLE_EQ(fi, x[9] * x[13 + i]);
      } else {
        EXPECT_EQ(u3::mstrm_kzi(d.data(), i), 4242);
        EXPECT_EQ(fi, x[8 + i]);
      }
    }
    std::int64_t two = 2;
    EXPECT_EQ(U3_MSTRM_KFI(d.data(), &two), 11);
    EXPECT_EQ(u3::mstrm_kzi(d.data(), 2), c.kzi2 ? c.kzi2 : 4242);
  }
}

struct FormLayoutCase {
  std::int64_t form;
  std::int64_t ny;
  std::int64_t comp2;   // the second component's variable
  std::int64_t kt, kv;  // 0: MISSI
};

// Each form's count of variables, and the positions that only the layout
// header gives (temperature and molar volume exist in the fraction form
// only); the stream's variables take KF .. KF + NY - 1, each position once.
TEST_F(MstrmAccessors, EveryFormTakesItsNyPositionsOnce) {
  PPEXEC_USER[1] = 4242;  // MISSI
  const std::vector<FormLayoutCase> cases = {
      {0, 6, 11, 0, 0},    {1, 8, 16, 11, 14}, {2, 8, 16, 11, 14},
      {3, 8, 16, 11, 14},  {4, 6, 11, 0, 0},   {-1, 6, 11, 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("STRMFORM " + std::to_string(c.form));
    const Words d = descriptor(10, 3, c.form);
    std::int64_t ny = -1;
    U3_MSTRM_NY(d.data(), &ny);
    EXPECT_EQ(ny, c.ny);
    const u3::MstrmLayout l = u3::mstrm_layout(d.data());
    EXPECT_EQ(l.ny(), c.ny);
    EXPECT_EQ(l.last(), 9 + c.ny);
    EXPECT_EQ(l.comp(2), c.comp2);
    EXPECT_EQ(l.t(), c.kt ? c.kt : 4242);
    EXPECT_EQ(l.v(), c.kv ? c.kv : 4242);

    std::vector<std::int64_t> taken = {l.ft(), l.h(), l.p()};
    for (std::int64_t i = 1; i <= 3; ++i) taken.push_back(l.comp(i));
    if (l.fraction) {
      taken.push_back(l.t());
      taken.push_back(l.v());
    }
    std::sort(taken.begin(), taken.end());
    std::vector<std::int64_t> all;
    for (std::int64_t k = 10; k <= 9 + c.ny; ++k) all.push_back(k);
    EXPECT_EQ(taken, all);
  }
}

TEST_F(MstrmAccessors, DescriptorWordsAndSetters) {
  Words d = descriptor(5, 3, 0, 1, "S-12");
  Words blk = id2("BLOCK7");
  d[8] = blk[0];
  d[9] = blk[1];
  const Words before = d;

  std::int64_t v = -1;
  U3_MSTRM_NCF(d.data(), &v);
  EXPECT_EQ(v, 9);
  U3_MSTRM_NZC(d.data(), &v);
  EXPECT_EQ(v, 3);
  Words id(2, 0), b(2, 0);
  U3_MSTRM_ID(d.data(), id.data());
  EXPECT_EQ(u3test::unpacked(id), "S-12");
  U3_MSTRM_BLKID(d.data(), b.data());
  EXPECT_EQ(u3test::unpacked(b), "BLOCK7");
  EXPECT_EQ(d, before);  // the getters leave the descriptor alone

  struct Setter {
    void (*set)(std::int64_t *, const std::int64_t *);
    void (*get)(const std::int64_t *, std::int64_t *);
    std::size_t word;  // 0-based
  };
  const std::vector<Setter> setters = {
      {U3_MSTRM_SET_KPH, U3_MSTRM_KPH, 4},
      {U3_MSTRM_SET_KODE, U3_MSTRM_KODE, 5},
      {U3_MSTRM_SET_STRMFORM, U3_MSTRM_STRMFORM, 10},
  };
  for (const auto &s : setters) {
    SCOPED_TRACE("word " + std::to_string(s.word + 1));
    for (std::int64_t value : {std::int64_t{2}, std::int64_t{-5}, std::int64_t{99}}) {
      Words e = before;
      s.set(e.data(), &value);  // not checked
      std::int64_t got = 0;
      s.get(e.data(), &got);
      EXPECT_EQ(got, value);
      Words expect = before;
      expect[s.word] = value;
      EXPECT_EQ(e, expect);  // only that word
    }
  }
}

// The form of one stream, changed after the build, changes its own count
// and layout only.
TEST_F(MstrmAccessors, FormChangedAfterTheBuild) {
  u3host::set_components({"A", "B", "C", "D"});
  U3_MSIDX_MB_CREATE(id2("MISSING").data());
  std::int64_t nmin = 1, nq = 0, nmout = 1, ns = 1, sub = 1;
  Words ids = id2("IN"), ido = id2("OUT"), din(kDesc), dout(kDesc);
  U3SDESC(&nmin, &nq, &nmout, &nq, &ns, &sub, ids.data(), nullptr, ido.data(), nullptr,
          din.data(), nullptr, dout.data(), nullptr);
  ASSERT_EQ(dout[0], 8);
  std::int64_t form = 2, ny = 0;
  U3_MSTRM_SET_STRMFORM(din.data(), &form);
  U3_MSTRM_NY(din.data(), &ny);
  EXPECT_EQ(ny, 9);
  EXPECT_EQ(U3_MSTRM_KFT(din.data()), 1);
  EXPECT_EQ(U3_MSTRM_KH(din.data()), 4);
  EXPECT_EQ(dout[0], 8);
  EXPECT_EQ(U3_MSTRM_KFT(dout.data()), 12);
  U3_MSIDX_MB_DESTROY();
}

// ---- default bounds ---------------------------------------------------------------

struct DefBoundsCase {
  const char *what;
  std::int64_t n;
  double flb, hlb, plb, fub, hub, pub, fsb, hsb, psb;
};

TEST_F(MstrmAccessors, DefaultBounds) {
  // Two inlets of 3 components at KF 1 (component-flow form: FT at 4, P at
  // 6) and KF 7 (fraction form: FT at 7, P at 9).
  Words descs = descriptor(1, 3, 0);
  Words second = descriptor(7, 3, 1);
  descs.insert(descs.end(), second.begin(), second.end());
  std::vector<double> x(kN, 0.0);
  x[3] = 2.0;
  x[5] = 1.0e5;
  x[6] = 3.0;
  x[8] = 2.0e5;
  const double fscl = 1.0, hscl = 1.0e4, pscl = 1.0e5;
  const std::vector<DefBoundsCase> cases = {
      {"two inlets", 2, 0.0, -1.0e7, 1.0e-3, 5000.0, 1.0e7, 2.0e8, 2.5, 1000.0, 200.0},
      {"the first inlet", 1, 0.0, -1.0e7, 1.0e-3, 2000.0, 1.0e7, 1.0e8, 1.0, 1000.0, 100.0},
      {"no stream", 0, 0.0, -1.0e7, 1.0e-3, 1000.0, 1.0e7, 1.0e8, 0.5, 1000.0, 0.1},
      {"a negative count", -3, 0.0, -1.0e7, 1.0e-3, 1000.0, 1.0e7, 1.0e8, 0.5, 1000.0, 0.1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    double o[9];
    std::fill(o, o + 9, kUntouched);
    U3_MSTRM_DEFBOUNDS(&c.n, descs.data(), x.data(), &fscl, &hscl, &pscl, &o[0], &o[1], &o[2],
                       &o[3], &o[4], &o[5], &o[6], &o[7], &o[8]);
    const double want[9] = {c.flb, c.hlb, c.plb, c.fub, c.hub, c.pub, c.fsb, c.hsb, c.psb};
    for (int k = 0; k < 9; ++k) EXPECT_DOUBLE_EQ(o[k], want[k]) << "output " << k + 1;
  }

  // Pressures below zero: the largest pressure is taken no lower than 0.
  x[5] = -4.0;
  x[8] = -1.0;
  std::int64_t n = 2;
  double o[9];
  U3_MSTRM_DEFBOUNDS(&n, descs.data(), x.data(), &fscl, &hscl, &pscl, &o[0], &o[1], &o[2], &o[3],
                     &o[4], &o[5], &o[6], &o[7], &o[8]);
  EXPECT_EQ(o[5], 0.0);
  EXPECT_EQ(o[8], 0.0);

  // A zero pressure scale is not checked.
  const double zero = 0.0;
  U3_MSTRM_DEFBOUNDS(&n, descs.data(), x.data(), &fscl, &hscl, &zero, &o[0], &o[1], &o[2], &o[3],
                     &o[4], &o[5], &o[6], &o[7], &o[8]);
  EXPECT_TRUE(std::isinf(o[2]));
}

// ---- per-stream bounds and scales ----------------------------------------------------

using Setting = void (*)(const std::int64_t *, const double *, const double *, const double *,
                         double *);

struct SettingCase {
  const char *name;
  Setting fn;
  double fixed;  // the fraction form's value
};

TEST_F(MstrmAccessors, BoundsAndScalesInBothForms) {
  const std::vector<SettingCase> routines = {
      {"LB", U3_MSTRM_LB, -1.0e20},
      {"UB", U3_MSTRM_UB, 1.0e20},
      {"SBND", U3_MSTRM_SBND, 2.0e20},
      {"SCL", U3_MSTRM_SCL, 1.0},
  };
  const double f = 3.5, h = -4.5, p = 5.5;
  for (const auto &r : routines) {
    SCOPED_TRACE(r.name);
    // Component-flow form, KF 3, NZC 2: flows 3-4, total 5, H 6, P 7.
    std::vector<double> a(kN, kUntouched);
    Words d = descriptor(3, 2, 0);
    r.fn(d.data(), &f, &h, &p, a.data());
    std::vector<double> want(kN, kUntouched);
    want[2] = want[3] = want[4] = f;
    want[5] = h;
    want[6] = p;
    EXPECT_EQ(a, want);

    // Fraction form, NZC 2: exactly the 7 entries 3..9, the inputs ignored.
    std::fill(a.begin(), a.end(), kUntouched);
    d = descriptor(3, 2, 2);
    r.fn(d.data(), &f, &h, &p, a.data());
    want.assign(kN, kUntouched);
    for (int k = 2; k <= 8; ++k) want[k] = r.fixed;
    EXPECT_EQ(a, want);
  }
}

// ---- variable types and fixed flags ----------------------------------------------------

struct TypeCase {
  std::int64_t form;
  std::vector<std::int64_t> codes;  // from KF on
};

TEST_F(MstrmAccessors, VariableTypesThroughTheFramework) {
  const std::vector<TypeCase> cases = {
      {0, {11, 11, 11, 11, 6, 20}},
      {1, {11, 22, 20, 6, 43, 85, 85, 85}},
      {3, {11, 22, 20, 6, 43, 85, 85, 85}},
      {7, {11, 11, 11, 11, 6, 20}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("STRMFORM " + std::to_string(c.form));
    const std::int64_t kf = 4;
    Words d = descriptor(kf, 3, c.form);
    // Fixed flags set beforehand stay: only the type changes.
    Words vattr(kN, 0);
    for (auto &w : vattr) U3FXV(&w);
    U3_MSTRM_PTYPE(d.data(), vattr.data());
    for (std::int64_t k = 1; k <= kN; ++k) {
      std::int64_t code = -1;
      U3VGPT(&vattr[k - 1], &code);
      const std::int64_t off = k - kf;
      const std::int64_t want =
          off >= 0 && off < static_cast<std::int64_t>(c.codes.size()) ? c.codes[off] : 0;
      EXPECT_EQ(code, want) << "position " << k;
      EXPECT_TRUE(U3VFXD(&vattr[k - 1]) & 1) << "position " << k;
    }
  }
}

TEST_F(MstrmAccessors, FixedFlagsOverTheStreamsVariables) {
  struct FixCase {
    std::int64_t form, ny;
  };
  for (const FixCase c : {FixCase{0, 6}, FixCase{2, 8}, FixCase{4, 6}}) {
    SCOPED_TRACE("STRMFORM " + std::to_string(c.form));
    const std::int64_t kf = 5;
    Words d = descriptor(kf, 3, c.form);
    Words vattr(kN, 0);
    const std::int64_t code = 43;
    for (auto &w : vattr) U3VPPT(&w, &code);
    U3_MSTRM_FIX(d.data(), vattr.data());
    for (std::int64_t k = 1; k <= kN; ++k) {
      const bool fixed = (U3VFXD(&vattr[k - 1]) & 1) != 0;
      EXPECT_EQ(fixed, k >= kf && k < kf + c.ny) << "position " << k;
      std::int64_t got = 0;
      U3VGPT(&vattr[k - 1], &got);
      EXPECT_EQ(got, code) << "position " << k;  // the type is kept
    }
  }
}

// ---- names -------------------------------------------------------------------------

constexpr std::int64_t kNword = 8;

class MstrmNames : public u3test::EngineTest {
 protected:
  Words blkid = id2("b1");
  Words din = Words(kDesc), dout = Words(kDesc);
  Words vnames = Words(kNword * kN, kSentinel);

  // One inlet and one outlet over components 1 and 3 of four, in FORM.
  void build(std::int64_t form) {
    u3host::set_components({"WATER", "MeOH", "ETHANOL", "N2"});
    U3_MSIDX_MB_CREATE(id2("MISSING").data());
    U3_SET_EOFORM(&form);
    std::int64_t nmin = 1, nq = 0, nmout = 1, ns = 1, sub = 1, nz = 2, ierr = 9;
    Words list = {1, 3}, ids = id2("feed"), ido = id2("PR OD");
    U3SDESC1(&nmin, &nq, &nmout, &nq, &ns, &sub, &nz, list.data(), ids.data(), nullptr,
             ido.data(), nullptr, din.data(), nullptr, dout.data(), nullptr, &ierr);
    ASSERT_EQ(ierr, 0);
  }
  void TearDown() override {
    U3_MSIDX_MB_DESTROY();
    EngineTest::TearDown();
  }

  void name(const Words &d) {
    const std::int64_t nword = kNword;
    U3_MSTRM_NAM(d.data(), blkid.data(), &nword, vnames.data());
  }

  // The names of positions 1..N, "#" for one that was not written.
  std::vector<std::string> read(std::int64_t n) const {
    std::vector<std::string> out;
    for (std::int64_t k = 1; k <= n; ++k) {
      const std::int64_t *w = vnames.data() + (k - 1) * kNword;
      bool untouched = true;
      for (std::int64_t j = 0; j < kNword; ++j) untouched = untouched && w[j] == kSentinel;
      out.push_back(untouched ? "#" : u3test::unpacked(w, kNword));
    }
    return out;
  }
};

TEST_F(MstrmNames, ComponentFlowForm) {
  build(0);
  ASSERT_EQ(dout[0], 6);
  name(din);
  name(dout);
  const std::vector<std::string> want = {
      "B1.FEED.STR.WATER.FLOW", "B1.FEED.STR.ETHANOL.FLOW", "B1.FEED.STR.FLOW",
      "B1.FEED.STR.ENTH",       "B1.FEED.STR.PRES",         "B1.PROD.STR.WATER.FLOW",
      "B1.PROD.STR.ETHANOL.FLOW", "B1.PROD.STR.FLOW",       "B1.PROD.STR.ENTH",
      "B1.PROD.STR.PRES",       "#"};
  EXPECT_EQ(read(11), want);
}

TEST_F(MstrmNames, LongSubsetNamesMatchSingleNames) {
  // A subset of more components than are read at a time, with gaps: each
  // component's name is what U3SVID gives for it.
  std::vector<std::string> comps;
  for (int k = 1; k <= 600; ++k) comps.push_back((k % 4 ? "k" : "K L") + std::to_string(k));
  Words list;  // 2, 3, 5, 6, 8, ...
  for (std::int64_t k = 1; k <= 600; ++k)
    if (k % 3 != 1) list.push_back(k);
  const auto nz = static_cast<std::int64_t>(list.size());
  for (std::int64_t form : {0, 1}) {
    SCOPED_TRACE("STRMFORM " + std::to_string(form));
    u3host::set_components(comps);
    U3_MSIDX_MB_CREATE(id2("MISSING").data());
    U3_SET_EOFORM(&form);
    std::int64_t nmin = 1, nq = 0, ns = 1, sub = 1, ierr = 9, nz_ = nz;
    const Words ids = id2("feed");
    Words d(kDesc);
    U3SDESC1(&nmin, &nq, &nq, &nq, &ns, &sub, &nz_, list.data(), ids.data(), nullptr, nullptr,
             nullptr, d.data(), nullptr, nullptr, nullptr, &ierr);
    ASSERT_EQ(ierr, 0);
    const std::int64_t first = form == 0 ? 1 : 6;  // the first component's position
    const std::int64_t nword = kNword;
    Words names(static_cast<std::size_t>((nz + 6) * nword), kSentinel);
    U3_MSTRM_NAM(d.data(), blkid.data(), &nword, names.data());
    for (std::int64_t j = 0; j < nz; ++j) {
      Words single(kNword);
      if (form == 0) {
        U3SVID(blkid.data(), ids.data(), &list[static_cast<std::size_t>(j)], &nword, single.data());
      } else {
        u3::stream_var_name(blkid.data(), ids.data(), list[static_cast<std::size_t>(j)], true,
                            nword, single.data());
      }
      const auto at = names.begin() + (first - 1 + j) * nword;
      ASSERT_TRUE(std::equal(single.begin(), single.end(), at))
          << "component " << j + 1 << ": " << u3test::unpacked(&*at, kNword);
    }
    EXPECT_EQ(u3test::unpacked(names.data() + (first - 1 + 4) * nword, kNword),
              form == 0 ? "B1.FEED.STR.KL8.FLOW" : "B1.FEED.STR.KL8");
    U3_MSIDX_MB_DESTROY();
  }
}

TEST_F(MstrmNames, FractionForm) {
  // Every fraction form has the same names.
  for (std::int64_t form : {1, 2, 3}) {
    SCOPED_TRACE("STRMFORM " + std::to_string(form));
    vnames.assign(kNword * kN, kSentinel);
    build(form);
    ASSERT_EQ(dout[0], 8);
    name(dout);  // the outlet only: the inlet's positions stay as they were
    const std::vector<std::string> want = {
        "#", "#", "#", "#", "#", "#", "#",
        "B1.PROD.STR.FLOW", "B1.PROD.STR.TEMP", "B1.PROD.STR.PRES", "B1.PROD.STR.ENTH",
        "B1.PROD.STR.MVOL", "B1.PROD.STR.WATER", "B1.PROD.STR.ETHANOL", "#"};
    EXPECT_EQ(read(15), want);
  }
}

// A descriptor from an earlier build names what the latest build registered
// in its slot when that subset has the descriptor's NZC components: the
// components of the new subset.  A subset of another size would overrun the
// names sized by the descriptor's NZC: one line reports it and no name is
// written.
struct RebuildCase {
  const char *what;
  std::int64_t form;
  Words later;  // the subset of the latest build
  std::vector<std::string> want;
};

TEST_F(MstrmNames, DescriptorFromAnEarlierBuild) {
  const std::string line = "!! u3_mstrm_nam: invalid component subset\n";
  const std::vector<std::string> none(9, "#");
  const std::vector<RebuildCase> cases = {
      {"component-flow form, the same count, other components", 0, {2, 4},
       {"B1.FEED.STR.MeOH.FLOW", "B1.FEED.STR.N2.FLOW", "B1.FEED.STR.FLOW", "B1.FEED.STR.ENTH",
        "B1.FEED.STR.PRES", "#", "#", "#", "#"}},
      {"fraction form, the same count, other components", 2, {1, 4},
       {"B1.FEED.STR.FLOW", "B1.FEED.STR.TEMP", "B1.FEED.STR.PRES", "B1.FEED.STR.ENTH",
        "B1.FEED.STR.MVOL", "B1.FEED.STR.WATER", "B1.FEED.STR.N2", "#", "#"}},
      {"component-flow form, a longer subset", 0, {2, 3, 4}, none},
      {"component-flow form, a shorter subset", 0, {4}, none},
      {"fraction form, a longer subset", 1, {1, 2, 4}, none},
      {"fraction form, a shorter subset", 3, {3}, none},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    vnames.assign(kNword * kN, kSentinel);
    build(c.form);  // over components 1 and 3
    const Words earlier = din;
    ASSERT_EQ(earlier[6], 2);
    std::int64_t nmin = 1, nq = 0, ns = 1, sub = 1, ierr = 9;
    std::int64_t nz = static_cast<std::int64_t>(c.later.size());
    Words ids = id2("OTHER"), d(kDesc);
    U3SDESC1(&nmin, &nq, &nq, &nq, &ns, &sub, &nz, c.later.data(), ids.data(), nullptr, nullptr,
             nullptr, d.data(), nullptr, nullptr, nullptr, &ierr);
    ASSERT_EQ(ierr, 0);
    CaptureStdout();
    name(earlier);
    EXPECT_EQ(GetCapturedStdout(), nz == earlier[6] ? "" : line);
    EXPECT_EQ(read(9), c.want);
  }
}

// A subset of many components is named in full and in order, every
// component at its own position, in both forms: the list is read in parts,
// and no part may be skipped, repeated or shifted.
TEST_F(MstrmNames, ManyComponentsEachAtItsPosition) {
  constexpr std::int64_t ncomp = 601;
  std::vector<std::string> comps;
  for (std::int64_t k = 1; k <= ncomp; ++k) comps.push_back("C" + std::to_string(k));
  u3host::set_components(comps);
  // Every component but the first, so that position and index differ.
  Words list;
  for (std::int64_t k = 2; k <= ncomp; ++k) list.push_back(k);
  const std::int64_t nz = static_cast<std::int64_t>(list.size());
  for (std::int64_t form : {0, 1}) {
    SCOPED_TRACE("EOFORM " + std::to_string(form));
    U3_MSIDX_MB_CREATE(id2("MISSING").data());
    U3_SET_EOFORM(&form);
    std::int64_t nmin = 1, nq = 0, ns = 1, sub = 1, ierr = 9;
    Words ids = id2("feed"), d(kDesc);
    U3SDESC1(&nmin, &nq, &nq, &nq, &ns, &sub, &nz, list.data(), ids.data(), nullptr, nullptr,
             nullptr, d.data(), nullptr, nullptr, nullptr, &ierr);
    ASSERT_EQ(ierr, 0);
    const std::int64_t ny = nz + (form == 0 ? 3 : 5);
    vnames.assign(static_cast<std::size_t>(kNword * (ny + 1)), kSentinel);
    name(d);
    const std::vector<std::string> got = read(ny + 1);
    std::vector<std::string> want;
    const std::vector<std::string> quantities =
        form == 0 ? std::vector<std::string>{"FLOW", "ENTH", "PRES"}
                  : std::vector<std::string>{"FLOW", "TEMP", "PRES", "ENTH", "MVOL"};
    if (form != 0)
      for (const auto &q : quantities) want.push_back("B1.FEED.STR." + q);
    for (std::int64_t k : list)
      want.push_back("B1.FEED.STR.C" + std::to_string(k) + (form == 0 ? ".FLOW" : ""));
    if (form == 0)
      for (const auto &q : quantities) want.push_back("B1.FEED.STR." + q);
    want.push_back("#");
    EXPECT_EQ(got, want);
    U3_MSIDX_MB_DESTROY();
  }
}

// Lower case in a component ID stays; the block and stream IDs go upper case.
TEST_F(MstrmNames, ComponentIdCaseIsKept) {
  u3host::set_components({"WATER", "MeOH"});
  U3_MSIDX_MB_CREATE(id2("MISSING").data());
  std::int64_t nmin = 1, nq = 0, ns = 1, sub = 1, nz = 1, ierr = 9;
  Words list = {2}, ids = id2("feed");
  U3SDESC1(&nmin, &nq, &nq, &nq, &ns, &sub, &nz, list.data(), ids.data(), nullptr, nullptr,
           nullptr, din.data(), nullptr, nullptr, nullptr, &ierr);
  ASSERT_EQ(ierr, 0);
  name(din);
  EXPECT_EQ(read(1)[0], "B1.FEED.STR.MeOH.FLOW");
}

TEST_F(MstrmNames, FormOutsideTheRangeWritesNothing) {
  build(0);
  for (std::int64_t form : {4, -1}) {
    Words d = din;
    U3_MSTRM_SET_STRMFORM(d.data(), &form);
    CaptureStdout();
    name(d);
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_EQ(vnames, Words(kNword * kN, kSentinel)) << "STRMFORM " << form;
  }
}

// A slot that does not resolve is never read: nothing is named and one line
// reports it.
TEST_F(MstrmNames, SlotThatDoesNotResolve) {
  build(0);
  const std::string line = "!! u3_mstrm_nam: invalid component subset\n";
  for (std::int64_t slot : {0, 2, -1}) {
    Words d = din;
    d[7] = slot;
    CaptureStdout();
    name(d);
    EXPECT_EQ(GetCapturedStdout(), line) << "slot " << slot;
  }
  EXPECT_EQ(vnames, Words(kNword * kN, kSentinel));
  // Nor after the MSIDX bead is gone.
  U3_MSIDX_MB_DESTROY();
  CaptureStdout();
  name(din);
  EXPECT_EQ(GetCapturedStdout(), line);
  EXPECT_EQ(vnames, Words(kNword * kN, kSentinel));
}

}  // namespace
