// Transfers between stream storage and x: one material stream each way
// (layouts, subsets, the flash and its messages, the engine's own transfer
// of a block's stream), and a whole block into x with its bounds, types and
// fixed flags and back out through the flash.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "u3frame.hpp"
#include "u3host_problem.hpp"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;
using u3host::StreamClass;
using u3test::id2;
using u3test::pad;
using Words = std::vector<std::int64_t>;
using Reals = std::vector<double>;

constexpr std::int64_t kDesc = 16;
constexpr double kUntouched = -777.0;  // a value no transfer writes
const Words kConven = {1};            // one substream, of type 1
constexpr double kMissr = 1.0e35;     // the stand-in's REAL missing marker

// Molecular weights of the data files, kg/kmol.
constexpr double kMwWater = 18.0153, kMwMeoh = 32.04, kMwEtoh = 46.069;

std::size_t at(std::int64_t k) { return static_cast<std::size_t>(k - 1); }

// A 1-based view of a REAL vector.
struct V {
  Reals &v;
  double &operator()(std::int64_t k) const { return v[at(k)]; }
};

std::vector<std::string> lines80(std::initializer_list<std::string> lines) {
  std::vector<std::string> out;
  for (const auto &l : lines) out.push_back(pad(l, 80));
  return out;
}

// The three lines of the warning for a flowing component outside the subset,
// with the component and stream IDs as 8 characters each.
std::vector<std::string> zero_component_warning(const std::string &cid8, const std::string &sid8) {
  return lines80({"      WARNING in USER3 stream utilities (U3_MSTRM_PLX2X):",
                  "      The molar flow of component " + cid8 + " in stream " + sid8 + " is not zero,",
                  "      but " + cid8 + " is not a non-zero component."});
}

// The gate's arguments 2..8 for a message of the stream utilities.
void expect_gate(const u3host::GateCall &g, std::int64_t level, std::int64_t arg3) {
  EXPECT_EQ(g.name, "U3_MSTRM");
  EXPECT_EQ(g.args[0], level);
  EXPECT_EQ(g.args[1], arg3);
  EXPECT_EQ(g.args[2], PPEXEC_USER[6]);
  EXPECT_EQ(g.args[3], PPEXEC_USER[1]);
  EXPECT_EQ(g.args[4], 0);
  EXPECT_EQ(g.args[5], 0);
  EXPECT_EQ(g.args[6], 2);
}

// ---- the engine's own transfer of a block's stream ---------------------------

struct Handed {
  int calls = 0;
  void *a[10] = {};
};
Handed handed;

void engine_x2plx_2(void *a1, void *a2, void *a3, void *a4, void *a5, void *a6, void *a7,
                    void *a8, void *a9, void *a10) {
  ++handed.calls;
  void *a[10] = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10};
  std::copy(a, a + 10, handed.a);
}

// ---- one material stream ---------------------------------------------------------

// Water, methanol, ethanol; a stream vector written by hand whose substream
// starts at word kN, with words before and after it that no transfer touches.
constexpr std::int64_t kN = 3;
constexpr std::int64_t kNcomp = 3;
constexpr std::int64_t kLsvec = kN - 1 + kNcomp + DMS_SV_LEN + 2;

// Word offsets from n of the state words.
constexpr std::int64_t kFt = kNcomp + DMS_SV_FT, kT = kNcomp + DMS_SV_T, kP = kNcomp + DMS_SV_P,
                       kHm = kNcomp + DMS_SV_HMASS, kRho = kNcomp + DMS_SV_RHO,
                       kMw = kNcomp + DMS_SV_MW;

class Transfer : public u3test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    u3host::set_problem_components({{"WATER", "water"}, {"MEOH", "methanol"}, {"ETOH", "ethanol"}});
    U3_MSIDX_MB_CREATE(id2("MISSING").data());
    u3host::set_diag(5, 4);
    PPEXEC_USER[7] = 6;  // the flash's second diagnostic level
  }

  // The descriptor of stream FEED over SUBSET in FORM, built after another
  // inlet so that its KF is not 1.
  Words build(std::int64_t form, const Words &subset) {
    U3_SET_EOFORM(&form);
    const std::int64_t nmin = 2, zero = 0, nsubst = 1;
    const std::int64_t nz = static_cast<std::int64_t>(subset.size());
    Words ids = id2("OTHER");
    const Words feed = id2("FEED");
    ids.insert(ids.end(), feed.begin(), feed.end());
    Words descs(2 * kDesc, 0), none(kDesc, 0);
    std::int64_t ierr = -9;
    U3SDESC1(&nmin, &zero, &zero, &zero, &nsubst, kConven.data(), &nz, subset.data(), ids.data(),
             none.data(), none.data(), none.data(), descs.data(), none.data(), none.data(),
             none.data(), &ierr);
    EXPECT_EQ(ierr, 0);
    return Words(descs.begin() + kDesc, descs.end());
  }

  // A stream vector: FLOWS, the stored total FT, T, P, mass enthalpy HM,
  // density RHO, molecular weight MW; every other word kUntouched.
  static Reals svec(const Reals &flows, double ft, double t, double p, double hm, double rho,
                    double mw) {
    Reals s(kLsvec, kUntouched);
    V w{s};
    for (std::int64_t c = 1; c <= kNcomp; ++c) w(kN + c - 1) = flows[at(c)];
    w(kN + kFt) = ft;
    w(kN + kT) = t;
    w(kN + kP) = p;
    w(kN + kHm) = hm;
    w(kN + kRho) = rho;
    w(kN + kMw) = mw;
    return s;
  }

  static void plx2x(const Words &d, const Reals &s, Reals &x) {
    const std::int64_t nsubst = 1, subpos = kN;
    U3_MSTRM_PLX2X(d.data(), s.data(), &nsubst, &subpos, kConven.data(), x.data());
  }

  static void x2plx(const Words &d, Reals &s, const Reals &x, std::int64_t flopt = 0,
                    std::int64_t nsubst = 1, const Words &subtype = kConven) {
    const std::int64_t subpos = kN;
    U3_MSTRM_X2PLX(d.data(), s.data(), &nsubst, &subpos, subtype.data(), x.data(), &flopt);
  }

  // FEED's descriptor over the three components in the component-flow form,
  // an X whose variables of FEED hold one kmol of water (the total flow 1,
  // enthalpy -4.0e7, pressure 1.0e5), and a stream vector without flow at 300 K.
  struct WaterFeed {
    Words d;
    Reals x, s;
  };
  WaterFeed water_feed() {
    WaterFeed f{build(0, {1, 2, 3}), Reals(30, 0.0), svec({0, 0, 0}, 0, 300.0, 0, 0, 0, 0)};
    V xv{f.x};
    const std::int64_t kf = f.d[0];
    xv(kf) = 1.0, xv(kf + 3) = 1.0, xv(kf + 4) = -4.0e7, xv(kf + 5) = 1.0e5;
    return f;
  }
};

// ---- stream vector into x ----------------------------------------------------------

struct IntoXCase {
  const char *what;
  std::int64_t form;
  Reals flows;
  double ft, rho;
  Reals want;  // x from KF on
};

TEST_F(Transfer, StreamVectorIntoX) {
  const double t = 310.0, p = 2.0e5, hm = -1.5e7, mw = 25.0, h = hm * mw;
  const std::vector<IntoXCase> cases = {
      // The stored total flow is taken, not the sum of the flows.
      {"component-flow form", 0, {0.3, 0.5, 0.2}, 1.1, 800.0, {0.3, 0.5, 0.2, 1.1, h, p}},
      {"fraction form", 1, {0.3, 0.5, 0.2}, 1.1, 800.0,
       {1.1, t, p, h, mw / 800.0, 0.3 / 1.1, 0.5 / 1.1, 0.2 / 1.1}},
      {"fraction form, total flow 0: the raw flows", 2, {0.3, 0.5, 0.2}, 0.0, 800.0,
       {0.0, t, p, h, mw / 800.0, 0.3, 0.5, 0.2}},
      {"fraction form, empty stream", 3, {0.0, 0.0, 0.0}, 0.0, 800.0,
       {0.0, t, p, h, mw / 800.0, 0.0, 0.0, 0.0}},
      {"density 0: molar volume 0", 1, {0.3, 0.5, 0.2}, 1.1, 0.0,
       {1.1, t, p, h, 0.0, 0.3 / 1.1, 0.5 / 1.1, 0.2 / 1.1}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const Words d = build(c.form, {1, 2, 3});
    const std::int64_t kf = d[0];
    ASSERT_GT(kf, 1);
    const Reals s = svec(c.flows, c.ft, t, p, hm, c.rho, mw);
    Reals x(30, kUntouched);
    CaptureStdout();
    plx2x(d, s, x);
    EXPECT_EQ(GetCapturedStdout(), "");
    Reals want(30, kUntouched);
    std::copy(c.want.begin(), c.want.end(), want.begin() + kf - 1);
    EXPECT_EQ(x, want);
    EXPECT_TRUE(u3host::printed().empty());
  }
}

// A component outside the subset: flows up to 1.0e-12 count as zero; above,
// a warning, and the flow is not carried into x.
struct OutsideCase {
  const char *what;
  std::int64_t form;
  double flow;
  u3host::Gate gate;
  bool gate_asked, printed;
};

TEST_F(Transfer, FlowOutsideTheSubset) {
  const std::vector<OutsideCase> cases = {
      {"1.0e-12 exactly, component-flow form", 0, 1.0e-12, u3host::Gate::all, false, false},
      {"2.0e-12, component-flow form", 0, 2.0e-12, u3host::Gate::all, true, true},
      {"2.0e-12, fraction form", 1, 2.0e-12, u3host::Gate::all, true, true},
      {"2.0e-12, the gate closed", 0, 2.0e-12, u3host::Gate::none, true, false},
      {"a negative flow", 0, -5.0, u3host::Gate::all, false, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    u3host::clear_logs();
    u3host::set_gate(c.gate);
    const Words d = build(c.form, {1, 3});
    const std::int64_t kf = d[0];
    const Reals s = svec({0.4, c.flow, 0.6}, 1.0, 300.0, 1.0e5, -1.0e7, 900.0, 30.0);
    Reals x(30, kUntouched);
    plx2x(d, s, x);

    Reals want(30, kUntouched);
    const Reals stream = c.form == 0 ? Reals{0.4, 0.6, 1.0, -3.0e8, 1.0e5}
                                     : Reals{1.0, 300.0, 1.0e5, -3.0e8, 30.0 / 900.0, 0.4, 0.6};
    std::copy(stream.begin(), stream.end(), want.begin() + kf - 1);
    EXPECT_EQ(x, want);

    ASSERT_EQ(u3host::gate_calls().size(), c.gate_asked ? 1u : 0u);
    if (c.gate_asked) expect_gate(u3host::gate_calls()[0], 3, 1);
    if (c.printed) {
      ASSERT_EQ(u3host::printed().size(), 1u);
      EXPECT_EQ(u3host::printed()[0],
                zero_component_warning("MEOH    ", "FEED    "));
    } else {
      EXPECT_TRUE(u3host::printed().empty());
    }
  }
}

// A component outside the subset that flows, before others of the subset,
// under relocation stress: its warning moves the plex (the gate may
// allocate in the engine), in which the position map, the stream vector
// (when it is the stream's own data) and x (a bead of the caller's) may
// lie; so x is written in full, and the map and the vector read, before
// it.  Components 1, 3 and 4 of five are the subset; MEOH (2) flows, ahead
// of ETOH and BENZENE, and TOLUENE (5, no flow) is left out.  A map read
// after the message would see the old store's poison (a positive word:
// TOLUENE taken too), a vector read there NaN, and x written there would be
// lost.
struct MidLoopCase {
  const char *what;
  std::int64_t form;
  bool in_place;  // the vector is the stream's own data in the plex
  bool x_in_plex = false;  // x lies in a bead of the plex
};

TEST_F(Transfer, WarningInTheLoopUnderStress) {
  const u3test::StressScope stress(true);
  u3host::set_problem_components({{"WATER", "water"},
                                  {"MEOH", "methanol"},
                                  {"ETOH", "ethanol"},
                                  {"BENZENE", "benzene"},
                                  {"TOLUENE", "toluene"}});
  const std::int64_t istrm =
      u3host::add_material_stream("FEED", {{0.4, 0.2, 0.3, 0.1, 0.0}, 330.0, 1.2e5});
  const std::vector<MidLoopCase> cases = {
      {"component-flow form, the caller's vector", 0, false},
      {"component-flow form, the stream's own data", 0, true},
      {"fraction form, the caller's vector", 1, false},
      {"fraction form, the stream's own data", 1, true},
      {"component-flow form, x in a bead", 0, false, true},
      {"fraction form, the stream's own data, x in a bead", 1, true, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const Words d = build(c.form, {1, 3, 4});
    const std::int64_t kf = d[0];
    Reals copy = u3host::stream_data(istrm);
    const V s{copy};
    const double ft = s(6), t = s(7), p = s(8), h = s(9) * s(14), v = s(14) / s(13);
    const Reals stream = c.form == 0 ? Reals{s(1), s(3), s(4), ft, h, p}
                                     : Reals{ft, t, p, h, v, s(1) / ft, s(3) / ft, s(4) / ft};
    Reals want(30, kUntouched);
    std::copy(stream.begin(), stream.end(), want.begin() + kf - 1);

    u3host::clear_logs();
    u3host::set_gate(u3host::Gate::all);
    Reals x(30, kUntouched);
    const std::int64_t words = 30;
    std::int64_t xbead = 0, at = 0;
    if (c.x_in_plex) {
      DMS_ALLOCI(&words, &xbead, &at);
      std::memcpy(ib0() + at, x.data(), sizeof(double) * x.size());
    }
    const std::int64_t msidx_at = u3host::bead_index(U3_MSIDX_MIDXBD[0]);
    std::int64_t lid = 0, ldat = 0;
    SHS_LOCATS(&istrm, &lid, &ldat);
    ASSERT_GT(ldat, 0);
    const double *vec = c.in_place ? reinterpret_cast<const double *>(ib0()) + ldat : copy.data();
    const std::int64_t nsubst = 1, subpos = 1;
    double *xa = c.x_in_plex ? reinterpret_cast<double *>(ib0() + u3host::bead_index(xbead))
                             : x.data();
    U3_MSTRM_PLX2X(d.data(), vec, &nsubst, &subpos, kConven.data(), xa);
    if (c.x_in_plex) {
      std::memcpy(x.data(), ib0() + u3host::bead_index(xbead), sizeof(double) * x.size());
      DMS_FREEBD(&xbead);
    }

    EXPECT_EQ(x, want);
    ASSERT_EQ(u3host::printed().size(), 1u);
    EXPECT_EQ(u3host::printed()[0], zero_component_warning("MEOH    ", "FEED    "));
    // The message did move the plex.
    EXPECT_NE(u3host::bead_index(U3_MSIDX_MIDXBD[0]), msidx_at);
    EXPECT_EQ(u3host::stream_data(istrm), copy);
  }
}

// ---- x into the stream vector, without a flash ----------------------------------------

struct BackCase {
  const char *what;
  std::int64_t form;
  Words subset;
  Reals x;      // from KF on
  Reals flows;  // expected
  double h;     // the molar enthalpy in x
  double mw;    // expected mean molecular weight
};

TEST_F(Transfer, XIntoStreamVectorWithoutFlash) {
  const double p = 1.5e5;
  const double mw_13 = 0.4 * kMwWater + 0.6 * kMwEtoh;
  const double mw_all = (0.5 * kMwWater + 0.5 * kMwMeoh + 1.0 * kMwEtoh) / 2.0;
  const std::vector<BackCase> cases = {
      // x's total flow (9.9) is not used: the sum of the flows is stored.
      {"component-flow form over a subset", 0, {1, 3}, {0.4, 0.6, 9.9, -2.4e8, p},
       {0.4, 0.0, 0.6}, -2.4e8, mw_13},
      {"fraction form", 1, {1, 2, 3}, {2.0, 330.0, p, -2.0e8, 0.03, 0.25, 0.25, 0.5},
       {0.5, 0.5, 1.0}, -2.0e8, mw_all},
      {"fraction form, total flow 0: mean molecular weight 1", 2, {1, 2, 3},
       {0.0, 330.0, p, -2.0e8, 0.03, 0.25, 0.25, 0.5}, {0.0, 0.0, 0.0}, -2.0e8, 1.0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Words d = build(c.form, c.subset);
    const std::int64_t kode = 0;
    U3_MSTRM_SET_KODE(d.data(), &kode);
    const std::int64_t kf = d[0];
    Reals x(30, 0.0);
    std::copy(c.x.begin(), c.x.end(), x.begin() + kf - 1);

    Reals s(kLsvec, kUntouched);
    const auto before = u3host::census();
    const auto allocations = u3host::allocation_count();
    const auto flashes = u3host::flash_calls();
    x2plx(d, s, x);

    // Flows, total flow, pressure and mass enthalpy; the temperature and
    // the words after the mass enthalpy keep their values.
    Reals want(kLsvec, kUntouched);
    V w{want};
    double ft = 0.0;
    for (std::int64_t i = 1; i <= kNcomp; ++i) {
      w(kN + i - 1) = c.flows[at(i)];
      ft += c.flows[at(i)];
    }
    w(kN + kFt) = ft;
    w(kN + kP) = p;
    w(kN + kHm) = c.h / c.mw;
    ASSERT_EQ(s.size(), want.size());
    for (std::int64_t k = 1; k <= kLsvec; ++k) EXPECT_DOUBLE_EQ(s[at(k)], want[at(k)]) << "word " << k;

    EXPECT_EQ(u3host::flash_calls(), flashes);
    EXPECT_EQ(u3host::allocation_count(), allocations);
    EXPECT_EQ(u3host::census(), before);
    EXPECT_TRUE(u3host::gate_calls().empty());
  }
}

// A subset with gaps, components 2 and 4 of four: each of the stream's
// component variables belongs to the component at its place in the subset
// list, not to the component of the same number.  Written back without a
// flash, then read again.
struct GapCase {
  const char *what;
  std::int64_t form;
  Reals x;  // from KF on
  std::vector<std::int64_t> components;  // offsets from KF of MEOH's and BENZENE's variables
};

TEST_F(Transfer, SubsetWithGaps) {
  u3host::set_problem_components(
      {{"WATER", "water"}, {"MEOH", "methanol"}, {"ETOH", "ethanol"}, {"BENZENE", "benzene"}});
  // MEOH 0.5 and BENZENE 1.5 kmol/s, 2.0 in all: fractions 0.25 and 0.75.
  // Mean molecular weight (0.5 * 32.04 + 1.5 * 78.1118) / 2.0 = 66.59385.
  const double p = 1.5e5, h = -6.0e7, mw = 66.59385;
  const std::vector<GapCase> cases = {
      {"component-flow form", 0, {0.5, 1.5, 9.9, h, p}, {0, 1}},
      {"fraction form 1", 1, {2.0, 330.0, p, h, 0.03, 0.25, 0.75}, {5, 6}},
      {"fraction form 3", 3, {2.0, 330.0, p, h, 0.03, 0.25, 0.75}, {5, 6}},
  };
  // The substream from word 2 of the vector; NCOMP 4.
  const std::int64_t subpos = 2, ncomp = 4, lsvec = subpos - 1 + ncomp + DMS_SV_LEN, nsubst = 1, flopt = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Words d = build(c.form, {2, 4});
    const std::int64_t kode = 0, kf = d[0];
    U3_MSTRM_SET_KODE(d.data(), &kode);
    Reals x(30, kUntouched);
    std::copy(c.x.begin(), c.x.end(), x.begin() + kf - 1);

    Reals s(lsvec, kUntouched);
    U3_MSTRM_X2PLX(d.data(), s.data(), &nsubst, &subpos, kConven.data(), x.data(), &flopt);
    Reals want(lsvec, kUntouched);
    V w{want};
    w(2) = 0.0, w(3) = 0.5, w(4) = 0.0, w(5) = 1.5;  // the flows
    w(6) = 2.0;                                      // their sum
    w(8) = p;
    w(9) = h / mw;
    for (std::int64_t k = 1; k <= lsvec; ++k) EXPECT_DOUBLE_EQ(s[at(k)], want[at(k)]) << "word " << k;

    // Read again: the flows land where they came from, with no warning.
    V{s}(13) = 800.0, V{s}(14) = mw;  // density, molecular weight
    u3host::clear_logs();
    Reals back(30, kUntouched);
    U3_MSTRM_PLX2X(d.data(), s.data(), &nsubst, &subpos, kConven.data(), back.data());
    EXPECT_TRUE(u3host::gate_calls().empty());
    for (std::size_t i = 0; i < 2; ++i) {
      const std::size_t k = static_cast<std::size_t>(kf - 1 + c.components[i]);
      EXPECT_DOUBLE_EQ(back[k], x[k]) << (i == 0 ? "MEOH" : "BENZENE");
    }
    EXPECT_EQ(U3_MSTRM_FT(d.data(), back.data()), 2.0);
  }
}

// ---- the flash ----------------------------------------------------------------------

struct FlashCase {
  const char *what;
  std::int64_t form, kode, kph;
  double spec[3];  // expected arguments 11-13 (T 340 in x, 355 stored; P 1e5)
  std::int64_t nphase;
};

TEST_F(Transfer, FlashArgumentsByKode) {
  const double t_x = 340.0, t_stored = 355.0, p = 1.0e5;
  const std::vector<FlashCase> cases = {
      {"KODE 1, component-flow form: the stored temperature", 0, 1, 0, {p, 0.0, t_stored}, 2},
      {"KODE 1, fraction form, one phase", 1, 1, 1, {p, 0.0, t_x}, 1},
      {"KODE 2", 1, 2, 0, {t_x, p, kMissr}, 2},
      {"KODE 4, liquid only", 1, 4, 2, {t_x, 0.0, p}, 1},
      // The component-flow form carries no temperature: the stored one is
      // specified.
      {"KODE 2, component-flow form: the stored temperature", 0, 2, 0, {t_stored, p, kMissr}, 2},
      {"KODE 4, component-flow form, vapour only: the stored temperature", 0, 4, 1,
       {t_stored, 0.0, p}, 1},
  };
  const Reals flows = {0.5, 0.5, 0.0};
  const auto ref = u3host::flash_tp(flows, 345.0, p);
  const double h = ref.h_mass * ref.mw;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    u3host::clear_logs();
    Words d = build(c.form, {1, 2, 3});
    U3_MSTRM_SET_KODE(d.data(), &c.kode);
    U3_MSTRM_SET_KPH(d.data(), &c.kph);
    const std::int64_t kf = d[0];
    Reals x(30, 0.0);
    V xv{x};
    if (c.form == 0) {
      xv(kf) = 0.5, xv(kf + 1) = 0.5, xv(kf + 2) = 0.0;
      xv(kf + 3) = 1.0, xv(kf + 4) = h, xv(kf + 5) = p;
    } else {
      xv(kf) = 1.0, xv(kf + 1) = t_x, xv(kf + 2) = p, xv(kf + 3) = h;
      xv(kf + 5) = 0.5, xv(kf + 6) = 0.5, xv(kf + 7) = 0.0;
    }
    Reals s = svec({0, 0, 0}, 0, t_stored, 0, 0, 0, 0);

    const auto before = u3host::census();
    const auto flashes = u3host::flash_calls();
    x2plx(d, s, x, 7);
    ASSERT_EQ(u3host::flash_calls(), flashes + 1);
    const auto &f = u3host::last_flash();
    EXPECT_EQ(f.nsubst, 1);
    EXPECT_EQ(f.subpos, kN);
    EXPECT_EQ(f.subtype, 1);
    EXPECT_EQ(f.flopt, 7);
    EXPECT_EQ(f.kode, c.kode);
    EXPECT_EQ(f.nphase, c.nphase);
    EXPECT_EQ(f.kph, c.kph);
    EXPECT_EQ(f.maxit, 30);
    EXPECT_EQ(f.tol, 1.0e-4);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(f.spec[i], c.spec[i]) << "specification " << i + 1;
    EXPECT_EQ(f.kdiag, 5);
    EXPECT_EQ(f.kdiag2, 6);
    EXPECT_EQ(f.iopt1, 0);
    EXPECT_EQ(f.iopt2, 1);
    EXPECT_EQ(f.istat_in, 0);
    // The work areas go back.
    EXPECT_EQ(u3host::census(), before);

    // Two phases: what the stand-in's own thermodynamics gives.  (One
    // phase cannot reach the two-phase enthalpy: a doubtful flash.)
    if (c.nphase == 2) {
      EXPECT_EQ(f.istat, 0);
      EXPECT_TRUE(u3host::printed().empty());
      V w{s};
      const double hm = w(kN + kHm);
      const auto want = c.kode == 1 ? u3host::flash_ph(flows, p, hm, 0.0)
                                    : u3host::flash_tp(flows, c.form == 0 ? t_stored : t_x, p);
      EXPECT_NEAR(w(kN + kT), want.t, 1e-9 * want.t);
      EXPECT_EQ(w(kN + kP), p);
      EXPECT_NEAR(w(kN + kMw), want.mw, 1e-12 * want.mw);
      if (c.kode == 1) {
        EXPECT_NEAR(w(kN + kT), 345.0, 0.05);
      }
    }
  }
}

// A stream without flow (an outlet that carries nothing) written back with
// the flash, and read again: the flash finds the temperature of the molar
// enthalpy in x, reports nothing, and the stream gives that enthalpy back.
TEST_F(Transfer, StreamWithoutFlowRoundTrip) {
  const double t = 330.0, p = 1.0e5;
  const double h = [&] {
    const auto f = u3host::flash_tp({1.0, 1.0, 1.0}, t, p);  // as the flash takes it
    return f.h_mass * f.mw;
  }();
  for (const std::int64_t form : {0, 1}) {
    SCOPED_TRACE(form == 0 ? "component-flow form" : "fraction form");
    u3host::clear_logs();
    const Words d = build(form, {1, 2, 3});
    const std::int64_t kf = d[0];
    Reals x(30, 0.0);
    V xv{x};
    if (form == 0) {
      xv(kf + 4) = h, xv(kf + 5) = p;
    } else {
      xv(kf + 1) = 300.0, xv(kf + 2) = p, xv(kf + 3) = h;
      xv(kf + 5) = 0.2, xv(kf + 6) = 0.3, xv(kf + 7) = 0.5;
    }
    Reals s = svec({0, 0, 0}, 0, 300.0, 0, 0, 0, 0);
    x2plx(d, s, x);
    EXPECT_EQ(u3host::last_flash().istat, 0);
    EXPECT_TRUE(u3host::printed().empty());
    const V w{s};
    EXPECT_NEAR(w(kN + kT), t, 1e-6);
    EXPECT_EQ(w(kN + kFt), 0.0);

    Reals back(30, kUntouched);
    plx2x(d, s, back);
    EXPECT_NEAR(V{back}(form == 0 ? kf + 4 : kf + 3), h, 1e-9 * std::fabs(h));
  }
}

// KODE 3 or any other positive value but 1, 2, 4: the bad-code message and
// no flash; a KODE below 1 is no flash and no message.
struct KodeCase {
  std::int64_t kode;
  const char *field;  // the code as an I3 field; nullptr: no message
};

TEST_F(Transfer, BadKode) {
  const std::vector<KodeCase> cases = {
      {3, "  3"}, {5, "  5"}, {999, "999"}, {1000, "***"}, {0, nullptr}, {-4, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.kode);
    u3host::clear_logs();
    Words d = build(1, {1, 2, 3});
    U3_MSTRM_SET_KODE(d.data(), &c.kode);
    Reals x(30, 0.0);
    V xv{x};
    xv(d[0]) = 1.0, xv(d[0] + 1) = 300.0, xv(d[0] + 2) = 1.0e5, xv(d[0] + 5) = 1.0;
    Reals s(kLsvec, kUntouched);
    const auto before = u3host::census();
    const auto flashes = u3host::flash_calls();
    x2plx(d, s, x);
    EXPECT_EQ(u3host::flash_calls(), flashes);
    EXPECT_EQ(u3host::census(), before);
    EXPECT_EQ(V{s}(kN + kT), kUntouched);
    if (!c.field) {
      EXPECT_TRUE(u3host::gate_calls().empty());
      EXPECT_TRUE(u3host::printed().empty());
      continue;
    }
    ASSERT_EQ(u3host::gate_calls().size(), 1u);
    expect_gate(u3host::gate_calls()[0], 3, 3);
    ASSERT_EQ(u3host::printed().size(), 1u);
    EXPECT_EQ(u3host::printed()[0],
              lines80({"ERROR in USER3 stream utilities (u3_mstrm_x2plx):",
                       "      Bad KODE in call to stream flash.", "",
                       std::string("Kode = ") + c.field}));
  }
}

// The flash's outcome, forced in the stand-in: R = 1 not converged, R >= 2
// doubtful (the gate's level is R).
struct OutcomeCase {
  int status;
  u3host::Gate gate;
  std::int64_t level, arg3;
  std::vector<std::string> lines;  // empty: nothing printed
};

TEST_F(Transfer, FlashOutcomeMessages) {
  const auto not_converged = lines80({"ERROR in USER3 stream utilities (u3_mstrm_x2plx):",
                                      "Stream flash calculation did not converge."});
  const auto doubtful = lines80({"Problem in USER3 stream utilities (u3_mstrm_x2plx):",
                                 "Stream flash calculation may not be reliable."});
  const std::vector<OutcomeCase> cases = {
      {0, u3host::Gate::all, 0, 0, {}},
      {1, u3host::Gate::all, 3, 2, not_converged},
      {2, u3host::Gate::all, 2, 1, doubtful},
      {7, u3host::Gate::all, 7, 1, doubtful},
      {1, u3host::Gate::none, 3, 2, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.status);
    u3host::clear_logs();
    u3host::set_gate(c.gate);
    u3host::force_flash_status(c.status);
    WaterFeed feed = water_feed();
    const auto before = u3host::census();
    x2plx(feed.d, feed.s, feed.x);
    EXPECT_EQ(u3host::census(), before);
    if (c.level == 0) {
      EXPECT_TRUE(u3host::gate_calls().empty());
      EXPECT_TRUE(u3host::printed().empty());
      continue;
    }
    ASSERT_EQ(u3host::gate_calls().size(), 1u);
    expect_gate(u3host::gate_calls()[0], c.level, c.arg3);
    if (c.lines.empty()) {
      EXPECT_TRUE(u3host::printed().empty());
    } else {
      ASSERT_EQ(u3host::printed().size(), 1u);
      EXPECT_EQ(u3host::printed()[0], c.lines);
    }
  }
}

// A work area that cannot be had: no flash (handed index 0 it would write
// plex words that are not its own), and what was obtained goes back.  The
// engine is told of an unreliable flash, and a '!! ' line says why.
TEST_F(Transfer, NoFlashWithoutWorkAreas) {
  for (std::int64_t failing : {1, 2}) {
    SCOPED_TRACE(failing == 1 ? "REAL work area" : "INTEGER work area");
    WaterFeed feed = water_feed();
    const auto before = u3host::census();
    const auto flashes = u3host::flash_calls();
    u3host::clear_logs();
    u3host::fail_allocation_at(failing);
    testing::internal::CaptureStdout();
    x2plx(feed.d, feed.s, feed.x);
    const std::string out = testing::internal::GetCapturedStdout();
    u3host::fail_allocation_at(0);
    EXPECT_EQ(u3host::flash_calls(), flashes);
    EXPECT_EQ(u3host::census(), before);
    ASSERT_EQ(u3host::printed().size(), 1u);
    EXPECT_EQ(u3test::trim(u3host::printed()[0][1]),
              "Stream flash calculation may not be reliable.");
    EXPECT_EQ(out.rfind("!! u3_mstrm_x2plx: ", 0), 0u) << out;
    // The transfer itself is done; the temperature stays.
    V w{feed.s};
    EXPECT_EQ(w(kN), 1.0);
    EXPECT_EQ(w(kN + kFt), 1.0);
    EXPECT_EQ(w(kN + kP), 1.0e5);
    EXPECT_DOUBLE_EQ(w(kN + kHm), -4.0e7 / kMwWater);
    EXPECT_EQ(w(kN + kT), 300.0);
  }
}

// ---- what the transfers leave alone ----------------------------------------------------

TEST_F(Transfer, StreamClassNotConventional) {
  const Words d = build(0, {1, 2, 3});
  const Reals x(30, 1.0);
  for (const auto &[nsubst, subtype] : std::vector<std::pair<std::int64_t, Words>>{
           {2, {1, 1}}, {1, {2}}}) {
    u3host::clear_logs();
    Reals s(kLsvec, kUntouched);
    const auto flashes = u3host::flash_calls();
    x2plx(d, s, x, 0, nsubst, subtype);
    EXPECT_EQ(s, Reals(kLsvec, kUntouched));
    EXPECT_EQ(u3host::flash_calls(), flashes);
    ASSERT_EQ(u3host::gate_calls().size(), 1u);
    expect_gate(u3host::gate_calls()[0], 2, 1);
    ASSERT_EQ(u3host::printed().size(), 1u);
    EXPECT_EQ(u3host::printed()[0],
              lines80({"ERROR in USER3 stream utilities:",
                       "Only material streams of the CONVEN stream class are allowed."}));
  }
}

// A descriptor whose slot does not resolve is never used as a plex index:
// both directions leave everything alone and report one line.
TEST_F(Transfer, UnresolvedSubsetSlot) {
  struct Case {
    const char *what;
    void (*spoil)(Words &d);
  };
  const std::vector<Case> cases = {
      {"slot 2 of a one-slot bead", [](Words &d) { d[7] = 2; }},
      {"slot 0", [](Words &d) { d[7] = 0; }},
      {"no MSIDX bead", [](Words &) { U3_MSIDX_MB_DESTROY(); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Words d = build(0, {1, 2, 3});
    c.spoil(d);
    const Reals s0 = svec({0.2, 0.3, 0.5}, 1.0, 300.0, 1.0e5, -1.0e7, 900.0, 30.0);

    Reals x(30, kUntouched);
    CaptureStdout();
    plx2x(d, s0, x);
    EXPECT_EQ(GetCapturedStdout(), "!! u3_mstrm_plx2x: invalid component subset\n");
    EXPECT_EQ(x, Reals(30, kUntouched));

    Reals s = s0;
    const Reals xin(30, 1.0);
    const auto flashes = u3host::flash_calls();
    CaptureStdout();
    x2plx(d, s, xin);
    EXPECT_EQ(GetCapturedStdout(), "!! u3_mstrm_x2plx: invalid component subset\n");
    EXPECT_EQ(s, s0);
    EXPECT_EQ(u3host::flash_calls(), flashes);
    EXPECT_TRUE(u3host::printed().empty());
    U3_MSIDX_MB_CREATE(id2("MISSING").data());
  }
}

// A descriptor with a block ID: the engine's routine does the transfer.
TEST_F(Transfer, BlockStreamHandedToTheEngine) {
  Words d = build(1, {1, 2, 3});
  const Words blk = id2("B1");
  d[8] = blk[0];
  d[9] = 0;  // one non-zero word is enough
  const Reals x(30, 1.0);
  const std::int64_t nsubst = 1, subpos = kN, flopt = 3;

  for (bool registered : {false, true}) {
    SCOPED_TRACE(registered ? "registered" : "not registered");
    handed = Handed{};
    if (registered)
      u3host::register_function("XKUSER3", "U3_MSTRM_X2PLX_2",
                                reinterpret_cast<void *>(&engine_x2plx_2));
    Reals s(kLsvec, kUntouched);
    const auto finds = u3host::findfun_calls();
    const auto flashes = u3host::flash_calls();
    const auto before = u3host::census();
    U3_MSTRM_X2PLX(d.data(), s.data(), &nsubst, &subpos, kConven.data(), x.data(), &flopt);

    EXPECT_EQ(u3host::findfun_calls(), finds + 1);
    EXPECT_EQ(s, Reals(kLsvec, kUntouched));
    EXPECT_EQ(u3host::flash_calls(), flashes);
    EXPECT_EQ(u3host::census(), before);
    EXPECT_TRUE(u3host::gate_calls().empty());
    if (!registered) {
      EXPECT_EQ(handed.calls, 0);
      continue;
    }
    ASSERT_EQ(handed.calls, 1);
    const void *mine[7] = {d.data(), s.data(), &nsubst, &subpos, kConven.data(), x.data(), &flopt};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(handed.a[i], mine[i]) << "argument " << i + 1;
    // Then one word of the library, three times.
    ASSERT_NE(handed.a[7], nullptr);
    EXPECT_EQ(handed.a[8], handed.a[7]);
    EXPECT_EQ(handed.a[9], handed.a[7]);
    for (const void *p : mine) EXPECT_NE(handed.a[7], p);
  }
}

// ---- a whole block -------------------------------------------------------------------------

// FEED1 and FEED2 and the heat stream Q1 into block B1, PROD and the work
// stream W1 out; four components, of which the block carries the first
// three (benzene has no flow anywhere).
class BlockTransfer : public u3test::EngineTest {
 protected:
  static constexpr std::int64_t kNmin = 2, kNqin = 1, kNmout = 1, kNqout = 1;
  static constexpr double kFscl = 2.0, kHscl = 1.0e6, kPscl = 1.0e5;
  static constexpr double kQ = 2.0e7;
  // The word of a stream vector where its state starts (n = 1, four components).
  static constexpr std::int64_t kS = 4 + 1;

  Words descmin = Words(kNmin * kDesc), descqin = Words(kDesc), descmout = Words(kDesc),
        descqout = Words(kDesc);
  Reals svmin, qvin, svmout, qvout;
  std::int64_t lsvec = 0, ny = 0;
  std::vector<std::int64_t> streams;  // FEED1, FEED2, PROD

  void SetUp() override {
    EngineTest::SetUp();
    svmin.clear();
    streams.clear();
    u3host::set_problem_components({{"WATER", "water"},
                                    {"MEOH", "methanol"},
                                    {"ETOH", "ethanol"},
                                    {"BENZENE", "benzene"}});
    streams.push_back(u3host::add_material_stream("FEED1", {{1.0, 0.5, 0.0, 0.0}, 300.0, 2.0e5}));
    streams.push_back(u3host::add_material_stream("FEED2", {{0.2, 0.0, 0.8, 0.0}, 320.0, 1.5e5}));
    const auto q = u3host::add_info_stream("Q1", StreamClass::heat, kQ);
    streams.push_back(u3host::add_material_stream("PROD", {{1.0, 1.0, 1.0, 0.0}, 350.0, 1.0e5}));
    const auto w = u3host::add_info_stream("W1", StreamClass::work, -500.0);
    u3host::add_block("B1", {"FEED1", "FEED2", "Q1"}, {"PROD", "W1"});
    lsvec = u3host::lsvec();
    for (int k = 0; k < 2; ++k) {
      const Reals v = u3host::stream_data(streams[at(k + 1)]);
      svmin.insert(svmin.end(), v.begin(), v.end());
    }
    svmout = u3host::stream_data(streams[2]);
    qvin = {u3host::stream_data(q)[0]};
    qvout = {u3host::stream_data(w)[0]};
    U3_MSIDX_MB_CREATE(id2("MISSING").data());
  }

  // The descriptors, by U3SDESC1, or by U3SDESC2 with the block ID.
  void build(std::int64_t form, bool with_block_id = false) {
    U3_SET_EOFORM(&form);
    const std::int64_t nmin = kNmin, nqin = kNqin, nmout = kNmout, nqout = kNqout, nsubst = 1,
                       nz = 3;
    const Words subset = {1, 2, 3};
    Words idmin = id2("FEED1"), f2 = id2("FEED2");
    idmin.insert(idmin.end(), f2.begin(), f2.end());
    std::int64_t ierr = -9;
    if (with_block_id) {
      U3SDESC2(&nmin, &nqin, &nmout, &nqout, &nsubst, kConven.data(), &nz, subset.data(),
               idmin.data(), id2("Q1").data(), id2("PROD").data(), id2("W1").data(),
               id2("B1").data(), descmin.data(), descqin.data(), descmout.data(),
               descqout.data(), &ierr);
    } else {
      U3SDESC1(&nmin, &nqin, &nmout, &nqout, &nsubst, kConven.data(), &nz, subset.data(),
               idmin.data(), id2("Q1").data(), id2("PROD").data(), id2("W1").data(),
               descmin.data(), descqin.data(), descmout.data(), descqout.data(), &ierr);
    }
    ASSERT_EQ(ierr, 0);
    ny = 3 * (form == 0 ? 6 : 8) + 2;
  }

  const std::int64_t *din(int k) const { return descmin.data() + (k - 1) * kDesc; }

  struct Out {
    Reals x, lb, ub, sbnd, scl;
    Words vattr;
  };

  Out sptx(std::int64_t nofix) {
    Out o{Reals(ny, kUntouched), Reals(ny, kUntouched), Reals(ny, kUntouched),
          Reals(ny, kUntouched), Reals(ny, kUntouched), Words(ny, 0)};
    const std::int64_t nmin = kNmin, nqin = kNqin, nmout = kNmout, nqout = kNqout, nsubst = 1,
                       subpos = 1;
    const double fscl = kFscl, hscl = kHscl, pscl = kPscl, unused = 0.0;
    U3SPTX(&nmin, &nqin, &nmout, &nqout, descmin.data(), descqin.data(), descmout.data(),
           descqout.data(), svmin.data(), qvin.data(), svmout.data(), qvout.data(), &nsubst,
           &subpos, kConven.data(), &lsvec, &fscl, &hscl, &pscl, &unused, &nofix, o.x.data(),
           o.lb.data(), o.ub.data(), o.sbnd.data(), o.vattr.data(), o.scl.data());
    return o;
  }
};

// What every variable of the block should carry after U3SPTX.
struct VarWant {
  double x;
  std::int64_t type;
  double lb, ub, sbnd, scl;
};

struct FormCase {
  const char *what;
  std::int64_t form;
};

TEST_F(BlockTransfer, RoundTrip) {
  for (const FormCase c : {FormCase{"component-flow form", 0}, FormCase{"fraction form", 1}}) {
    SCOPED_TRACE(c.what);
    SetUp();  // a fresh engine for each form
    build(c.form);
    const bool frac = c.form != 0;
    const auto census0 = u3host::census();
    Out o = sptx(0);

    // ---- into x: values, bounds, scales, types, fixed flags ----
    const double ft[2] = {1.5, 1.0}, pmax = 2.0e5, sumf = 2.5;
    const double flb = 0.0, hlb = -1000.0 * kHscl, plb = 100.0 / kPscl, fub = 1000.0 * sumf,
                 hub = 1000.0 * kHscl, pub = 1000.0 * pmax, fsb = 0.5 * sumf, hsb = 0.1 * kHscl,
                 psb = 1.0e-6 * pub;
    std::vector<VarWant> want;
    auto material = [&](Reals sv, double total) {
      const V s{sv};
      const double mw = s(kS + DMS_SV_MW);
      const double h = s(kS + DMS_SV_HMASS) * mw, v = mw / s(kS + DMS_SV_RHO);
      if (!frac) {
        for (int i = 1; i <= 3; ++i) want.push_back({s(i), 11, flb, fub, fsb, kFscl});
        want.push_back({total, 11, flb, fub, fsb, kFscl});
        want.push_back({h, 6, hlb, hub, hsb, kHscl});
        want.push_back({s(kS + DMS_SV_P), 20, plb, pub, psb, kPscl});
        return;
      }
      const VarWant free{0, 0, -1.0e20, 1.0e20, 2.0e20, 1.0};
      auto var = [&](double x, std::int64_t type) {
        VarWant w = free;
        w.x = x;
        w.type = type;
        want.push_back(w);
      };
      var(total, 11);
      var(s(kS + DMS_SV_T), 22);
      var(s(kS + DMS_SV_P), 20);
      var(h, 6);
      var(v, 43);
      for (int i = 1; i <= 3; ++i) var(s(i) / total, 85);
    };
    auto part = [](const Reals &v, std::int64_t k) {
      return Reals(v.begin() + (k - 1) * u3host::lsvec(), v.begin() + k * u3host::lsvec());
    };
    material(part(svmin, 1), ft[0]);
    material(part(svmin, 2), ft[1]);
    want.push_back({kQ, 13, hlb, hub, hsb, kHscl});
    material(svmout, 3.0);
    want.push_back({-500.0, 19, hlb, hub, hsb, kHscl});
    ASSERT_EQ(static_cast<std::int64_t>(want.size()), ny);
    const std::int64_t first_outlet = descmout[0];
    for (std::int64_t k = 1; k <= ny; ++k) {
      SCOPED_TRACE("position " + std::to_string(k));
      const VarWant &w = want[at(k)];
      EXPECT_DOUBLE_EQ(o.x[at(k)], w.x);
      EXPECT_EQ(o.lb[at(k)], w.lb);
      EXPECT_EQ(o.ub[at(k)], w.ub);
      EXPECT_EQ(o.sbnd[at(k)], w.sbnd);
      EXPECT_EQ(o.scl[at(k)], w.scl);
      std::int64_t type = -1;
      U3VGPT(&o.vattr[at(k)], &type);
      EXPECT_EQ(type, w.type);
      EXPECT_EQ(U3VFXD(&o.vattr[at(k)]) & 1, k < first_outlet ? 1 : 0);
    }

    // ---- a consistent outlet: the inlets mixed, with the heat duty ----
    Reals &x = o.x;
    V xv{x};
    Reals fout(4, 0.0);
    double hin = kQ;
    for (int k = 1; k <= 2; ++k) {
      for (std::int64_t i = 1; i <= 3; ++i) fout[at(i)] += U3_MSTRM_FI(din(k), x.data(), &i);
      hin += U3_MSTRM_FT(din(k), x.data()) * U3_MSTRM_H(din(k), x.data());
    }
    const double ftot = fout[0] + fout[1] + fout[2];
    const double hout = hin / ftot, pout = 1.2e5;
    const std::int64_t kf = descmout[0];
    if (!frac) {
      for (std::int64_t i = 1; i <= 3; ++i) xv(kf + i - 1) = fout[at(i)];
      xv(kf + 3) = ftot, xv(kf + 4) = hout, xv(kf + 5) = pout;
    } else {
      xv(kf) = ftot, xv(kf + 1) = 330.0, xv(kf + 2) = pout, xv(kf + 3) = hout, xv(kf + 4) = 0.0;
      for (std::int64_t i = 1; i <= 3; ++i) xv(kf + 4 + i) = fout[at(i)] / ftot;
    }
    xv(descqout[0]) = -750.0;
    xv(descqin[0]) = kQ;

    // ---- back out, every stream flashed at its pressure and enthalpy ----
    const Reals svmin0 = svmin;
    u3host::clear_logs();
    const auto flashes = u3host::flash_calls();
    const std::int64_t nmin = kNmin, nqin = kNqin, nmout = kNmout, nqout = kNqout, nsubst = 1,
                       subpos = 1, flopt = 0;
    U3SXTP(&nmin, &nqin, &nmout, &nqout, descmin.data(), descqin.data(), descmout.data(),
           descqout.data(), &nsubst, &subpos, kConven.data(), &lsvec, &flopt, x.data(),
           svmin.data(), qvin.data(), svmout.data(), qvout.data());
    EXPECT_EQ(u3host::flash_calls(), flashes + 3);
    EXPECT_TRUE(u3host::printed().empty());
    EXPECT_EQ(qvin[0], kQ);
    EXPECT_EQ(qvout[0], -750.0);
    EXPECT_EQ(u3host::census(), census0);

    // The inlets come back at their own temperatures.
    for (std::int64_t k = 1; k <= 2; ++k) {
      SCOPED_TRACE("inlet " + std::to_string(k));
      const Reals was = part(svmin0, k), now = part(svmin, k);
      for (int w = 0; w < 5; ++w) EXPECT_DOUBLE_EQ(now[at(1 + w)], was[at(1 + w)]) << "word " << w + 1;
      EXPECT_DOUBLE_EQ(now[at(kS + DMS_SV_P)], was[at(kS + DMS_SV_P)]);  // P
      const double hm = was[at(kS + DMS_SV_HMASS)], mw = was[at(kS + DMS_SV_MW)];
      EXPECT_NEAR(now[at(kS + DMS_SV_HMASS)], hm, 1e-9 * std::fabs(hm));
      EXPECT_NEAR(now[at(kS + DMS_SV_T)], was[at(kS + DMS_SV_T)], 1e-3);  // T
      EXPECT_NEAR(now[at(kS + DMS_SV_MW)], mw, 1e-9 * mw);
    }

    // The outlet: the mixed flows, and the temperature at which the
    // stand-in's thermodynamics gives the balance's enthalpy.
    const V out{svmout};
    for (std::int64_t i = 1; i <= 4; ++i) EXPECT_NEAR(out(i), fout[at(i)], 1e-15) << "flow " << i;
    EXPECT_NEAR(out(kS + DMS_SV_FT), ftot, 1e-14);
    EXPECT_EQ(out(kS + DMS_SV_P), pout);
    const double mw = (fout[0] * kMwWater + fout[1] * kMwMeoh + fout[2] * kMwEtoh) / ftot;
    EXPECT_NEAR(out(kS + DMS_SV_HMASS), hout / mw, 1e-9 * std::fabs(hout / mw));
    const auto ref = u3host::flash_ph(fout, pout, out(kS + DMS_SV_HMASS), 0.0);
    EXPECT_EQ(ref.status, 0);
    EXPECT_NEAR(out(kS + DMS_SV_T), ref.t, 1e-9 * ref.t);
    EXPECT_GT(ref.vfrac, 0.0);  // the duty boils part of the mixture
    EXPECT_LT(ref.vfrac, 1.0);
    EXPECT_NEAR(out(kS + DMS_SV_VFRAC), ref.vfrac, 1e-9);
    // The outlet state balances the energy.
    EXPECT_NEAR(ftot * out(kS + DMS_SV_HMASS) * out(kS + DMS_SV_MW), hin, 1e-9 * std::fabs(hin));
  }
}

// The block's x written back unchanged, in both forms, with what can go
// otherwise: the outlet's KODE 0 or a bad KODE, flashes that do not
// converge, a flow in a component the block does not carry, descriptors
// with the block ID.  Every flashed stream gets the temperature at which
// the stand-in's thermodynamics gives its written pressure and enthalpy;
// every work area goes back.
struct VariantCase {
  const char *what;
  std::int64_t outlet_kode = 1;
  int forced_status = -1;
  double benzene = 0.0;  // flow of the uncarried component in FEED1
  bool block_id = false;
};

Handed block_handed[3];
int block_handed_calls = 0;
void record_block_x2plx_2(void *a1, void *a2, void *a3, void *a4, void *a5, void *a6, void *a7,
                          void *a8, void *a9, void *a10) {
  if (block_handed_calls < 3) {
    void *a[10] = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10};
    std::copy(a, a + 10, block_handed[block_handed_calls].a);
  }
  ++block_handed_calls;
}

TEST_F(BlockTransfer, RoundTripVariants) {
  constexpr double kMarkT = 999.0;  // a stored temperature no flash gives
  const std::vector<VariantCase> cases = {
      {"as built"},
      {"outlet KODE 0", 0},
      {"outlet KODE 3", 3},
      {"flashes that do not converge", 1, 1},
      {"benzene in FEED1", 1, -1, 0.1},
      {"descriptors with the block ID", 1, -1, 0.0, true},
  };
  for (const std::int64_t form : {0, 1}) {
    for (const VariantCase &c : cases) {
      SCOPED_TRACE(std::string(c.what) + (form == 0 ? ", component-flow form" : ", fraction form"));
      SetUp();
      build(form, c.block_id);
      if (c.block_id) {
        block_handed_calls = 0;
        u3host::register_function("XKUSER3", "U3_MSTRM_X2PLX_2",
                                  reinterpret_cast<void *>(&record_block_x2plx_2));
      }
      U3_MSTRM_SET_KODE(descmout.data(), &c.outlet_kode);
      V feed1{svmin};
      feed1(4) = c.benzene;
      feed1(kS + DMS_SV_FT) += c.benzene;

      const auto census0 = u3host::census();
      u3host::clear_logs();
      Out o = sptx(1);
      if (c.benzene > 0.0) {
        ASSERT_EQ(u3host::printed().size(), 1u);
        EXPECT_EQ(u3host::printed()[0],
                  zero_component_warning("BENZENE ", "FEED1   "));
      } else {
        EXPECT_TRUE(u3host::printed().empty());
      }

      // The stored temperatures marked, so that only a flash can restore them.
      for (std::int64_t k = 0; k < 2; ++k) svmin[at(k * lsvec + kS + DMS_SV_T)] = kMarkT;
      svmout[at(kS + DMS_SV_T)] = kMarkT;
      const Reals svmin0 = svmin, svmout0 = svmout;
      o.x[at(descqin[0])] = 3.0e7;
      o.x[at(descqout[0])] = -750.0;

      u3host::clear_logs();
      u3host::force_flash_status(c.forced_status);
      const auto flashes = u3host::flash_calls();
      const std::int64_t nmin = kNmin, nqin = kNqin, nmout = kNmout, nqout = kNqout,
                         nsubst = 1, subpos = 1, flopt = 0;
      qvin = {0.0};
      qvout = {0.0};
      U3SXTP(&nmin, &nqin, &nmout, &nqout, descmin.data(), descqin.data(), descmout.data(),
             descqout.data(), &nsubst, &subpos, kConven.data(), &lsvec, &flopt, o.x.data(),
             svmin.data(), qvin.data(), svmout.data(), qvout.data());
      u3host::force_flash_status(-1);
      EXPECT_EQ(u3host::census(), census0);
      EXPECT_EQ(qvin[0], 3.0e7);
      EXPECT_EQ(qvout[0], -750.0);
      // The engine's storage of the heat and work streams: written only
      // through the block.
      EXPECT_EQ(u3host::stream_data(DMS_FISTRM(id2("Q1").data()))[0], c.block_id ? 3.0e7 : kQ);
      EXPECT_EQ(u3host::stream_data(DMS_FISTRM(id2("W1").data()))[0], c.block_id ? -750.0 : -500.0);

      if (c.block_id) {
        // The material streams are the engine's: handed over in order, not touched.
        EXPECT_EQ(u3host::flash_calls(), flashes);
        EXPECT_EQ(svmin, svmin0);
        EXPECT_EQ(svmout, svmout0);
        ASSERT_EQ(block_handed_calls, 3);
        const void *desc[3] = {din(1), din(2), descmout.data()};
        const void *sv[3] = {svmin.data(), svmin.data() + lsvec, svmout.data()};
        for (int k = 0; k < 3; ++k) {
          EXPECT_EQ(block_handed[k].a[0], desc[k]) << "stream " << k + 1;
          EXPECT_EQ(block_handed[k].a[1], sv[k]) << "stream " << k + 1;
          EXPECT_EQ(block_handed[k].a[5], o.x.data()) << "stream " << k + 1;
        }
        EXPECT_TRUE(u3host::printed().empty());
        continue;
      }

      const bool outlet_flashed = c.outlet_kode == 1;
      EXPECT_EQ(u3host::flash_calls(), flashes + (outlet_flashed ? 3 : 2));
      std::vector<std::vector<std::string>> messages;
      if (c.outlet_kode == 3)
        messages.push_back(lines80({"ERROR in USER3 stream utilities (u3_mstrm_x2plx):",
                                    "      Bad KODE in call to stream flash.", "", "Kode =   3"}));
      if (c.forced_status == 1)
        messages.assign(3, lines80({"ERROR in USER3 stream utilities (u3_mstrm_x2plx):",
                                    "Stream flash calculation did not converge."}));
      EXPECT_EQ(u3host::printed(), messages);

      const Reals *vectors[3] = {&svmin, &svmin, &svmout};
      for (std::int64_t s = 0; s < 3; ++s) {
        SCOPED_TRACE("material stream " + std::to_string(s + 1));
        const std::int64_t off = s == 1 ? lsvec : 0;
        const Reals &sv = *vectors[s];
        auto w = [&](std::int64_t k) { return sv[at(off + k)]; };
        // The uncarried component's flow is not carried back.
        EXPECT_EQ(w(4), 0.0);
        Reals flows(4);
        for (std::int64_t i = 1; i <= 4; ++i) flows[at(i)] = w(i);
        EXPECT_NEAR(w(kS + DMS_SV_FT), flows[0] + flows[1] + flows[2], 1e-14);
        if (s == 2 && !outlet_flashed) {
          EXPECT_EQ(w(kS + DMS_SV_T), kMarkT);
          continue;
        }
        // The temperature from the stand-in's flash at the written P and H.
        const auto ref = u3host::flash_ph(flows, w(kS + DMS_SV_P), w(kS + DMS_SV_HMASS), 0.0);
        EXPECT_EQ(ref.status, 0);
        EXPECT_NEAR(w(kS + DMS_SV_T), ref.t, 1e-9 * ref.t);
        EXPECT_NEAR(w(kS + DMS_SV_MW), ref.mw, 1e-12 * ref.mw);
        // Without the uncarried flow each stream comes back at its own state.
        if (c.benzene == 0.0 || s != 0) {
          const double t0 = s == 0 ? 300.0 : s == 1 ? 320.0 : 350.0;
          EXPECT_NEAR(w(kS + DMS_SV_T), t0, 1e-3);
        }
      }
    }
  }
}

// The caller's FLOPT reaches the flash of every material stream, inlets
// included, in the order of the streams.
TEST_F(BlockTransfer, FlashOptionReachesEveryFlash) {
  struct Case {
    std::int64_t form, flopt;
  };
  for (const Case c : {Case{0, 7}, Case{1, -2}}) {
    SCOPED_TRACE("form " + std::to_string(c.form) + ", FLOPT " + std::to_string(c.flopt));
    SetUp();
    build(c.form);
    Out o = sptx(1);
    const std::size_t before = u3host::flash_log().size();
    const std::int64_t nmin = kNmin, nqin = kNqin, nmout = kNmout, nqout = kNqout, nsubst = 1,
                       subpos = 1;
    U3SXTP(&nmin, &nqin, &nmout, &nqout, descmin.data(), descqin.data(), descmout.data(),
           descqout.data(), &nsubst, &subpos, kConven.data(), &lsvec, &c.flopt, o.x.data(),
           svmin.data(), qvin.data(), svmout.data(), qvout.data());
    const auto &log = u3host::flash_log();
    ASSERT_EQ(log.size(), before + 3);
    const double *sv[3] = {svmin.data(), svmin.data() + lsvec, svmout.data()};
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(log[before + k].flopt, c.flopt) << "flash " << k + 1;
      EXPECT_EQ(log[before + k].svec, sv[k]) << "flash " << k + 1;
    }
  }
}

// A stream class that is not the conventional one: no material stream is
// written or flashed, each reports the class error; the information
// streams are written back.
TEST_F(BlockTransfer, StreamClassNotConventional) {
  const auto conven_error = lines80({"ERROR in USER3 stream utilities:",
                                     "Only material streams of the CONVEN stream class are allowed."});
  for (const auto &[nsubst, subtype] : std::vector<std::pair<std::int64_t, Words>>{
           {2, {1, 1}}, {1, {2}}, {1, {3}}}) {
    SCOPED_TRACE("NSUBST " + std::to_string(nsubst) + ", SUBTYPE(1) " + std::to_string(subtype[0]));
    SetUp();
    build(0);
    Out o = sptx(1);
    o.x[at(descqin[0])] = 3.0e7;
    o.x[at(descqout[0])] = -750.0;
    const Reals svmin0 = svmin, svmout0 = svmout;
    u3host::set_gate(u3host::Gate::all);
    u3host::clear_logs();
    const auto flashes = u3host::flash_calls();
    const std::int64_t nmin = kNmin, nqin = kNqin, nmout = kNmout, nqout = kNqout, subpos = 1,
                       flopt = 0;
    U3SXTP(&nmin, &nqin, &nmout, &nqout, descmin.data(), descqin.data(), descmout.data(),
           descqout.data(), &nsubst, &subpos, subtype.data(), &lsvec, &flopt, o.x.data(),
           svmin.data(), qvin.data(), svmout.data(), qvout.data());
    EXPECT_EQ(svmin, svmin0);
    EXPECT_EQ(svmout, svmout0);
    EXPECT_EQ(u3host::flash_calls(), flashes);
    EXPECT_EQ(qvin[0], 3.0e7);
    EXPECT_EQ(qvout[0], -750.0);
    ASSERT_EQ(u3host::gate_calls().size(), 3u);
    for (const auto &g : u3host::gate_calls()) expect_gate(g, 2, 1);
    EXPECT_EQ(u3host::printed(), std::vector<std::vector<std::string>>(3, conven_error));
  }
}

// Only the inlet streams' variables are fixed, and only with NOFIX 0.
TEST_F(BlockTransfer, FixedFlags) {
  for (std::int64_t nofix : {0, 1, -1}) {
    SCOPED_TRACE(nofix);
    build(0);
    const Out o = sptx(nofix);
    for (std::int64_t k = 1; k <= ny; ++k)
      EXPECT_EQ(U3VFXD(&o.vattr[at(k)]) & 1, nofix == 0 && k < descmout[0] ? 1 : 0)
          << "position " << k;
  }
}

// Without an inlet material stream the defaults come from the scales alone.
TEST_F(BlockTransfer, NoInletMaterialStream) {
  std::int64_t form = 0;
  U3_SET_EOFORM(&form);
  const std::int64_t zero = 0, nqin = 1, nmout = 1, nqout = 1, nsubst = 1, nz = 3;
  const Words subset = {1, 2, 3};
  std::int64_t ierr = -9;
  U3SDESC1(&zero, &nqin, &nmout, &nqout, &nsubst, kConven.data(), &nz, subset.data(), nullptr,
           id2("Q1").data(), id2("PROD").data(), id2("W1").data(), nullptr, descqin.data(),
           descmout.data(), descqout.data(), &ierr);
  ASSERT_EQ(ierr, 0);
  ny = 1 + 6 + 1;
  Reals x(ny, kUntouched), lb(ny), ub(ny), sbnd(ny), scl(ny);
  Words vattr(ny, 0);
  const std::int64_t subpos = 1, nofix = 0;
  const double fscl = kFscl, hscl = kHscl, pscl = kPscl, unused = 0.0;
  U3SPTX(&zero, &nqin, &nmout, &nqout, nullptr, descqin.data(), descmout.data(),
         descqout.data(), nullptr, qvin.data(), svmout.data(), qvout.data(), &nsubst, &subpos,
         kConven.data(), &lsvec, &fscl, &hscl, &pscl, &unused, &nofix, x.data(), lb.data(),
         ub.data(), sbnd.data(), vattr.data(), scl.data());
  // Q1 at 1, PROD at 2..7, W1 at 8.
  EXPECT_EQ(x[0], kQ);
  EXPECT_EQ(x[7], -500.0);
  const double f = 1000.0 * kFscl, fs = 0.5 * kFscl, h = 1000.0 * kHscl, hs = 0.1 * kHscl,
               p = 1000.0 * kPscl, ps = 1.0e-6 * kPscl;
  EXPECT_EQ(lb, (Reals{-h, 0, 0, 0, 0, -h, 100.0 / kPscl, -h}));
  EXPECT_EQ(ub, (Reals{h, f, f, f, f, h, p, h}));
  EXPECT_EQ(sbnd, (Reals{hs, fs, fs, fs, fs, hs, ps, hs}));
  EXPECT_EQ(scl, (Reals{kHscl, kFscl, kFscl, kFscl, kFscl, kHscl, kPscl, kHscl}));
  // The inlet heat stream is fixed, the outlets are not.
  for (std::int64_t k = 1; k <= ny; ++k)
    EXPECT_EQ(U3VFXD(&vattr[at(k)]) & 1, k == 1 ? 1 : 0) << "position " << k;
}

}  // namespace
