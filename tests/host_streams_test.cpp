// Tests of the engine stand-in's problem: streams and their beads as the
// library reads them, blocks and their stream lookups, components with
// their data, molecular weights and tables, component groups.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "u3frame.hpp"
#include "u3host_problem.hpp"

namespace {

using u3::B;
using u3::IB;
using u3host::StreamClass;
using u3test::id2;
using u3test::pad;
using u3test::unpacked;

std::int64_t locate(std::int64_t ibead) { return DMS_LOCATI(&ibead); }
std::int64_t length(std::int64_t ibead) {
  std::int64_t n = 0;
  DMS_LENTHM(&ibead, &n);
  return n;
}

// Something that allocates, so that under stress every bead moves.
void churn() {
  const std::int64_t n = 5;
  std::int64_t b = 0, loc = 0;
  DMS_ALLOCI(&n, &b, &loc);
  DMS_FREEBD(&b);
}

// Runs BODY with relocation stress off and on, each time on a fresh engine.
template <class F>
void both_modes(F body) {
  const bool was = u3host::stress();
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "under stress" : "without stress");
    u3host::reset();
    u3host::set_stress(on);
    body();
  }
  u3host::set_stress(was);
}

class HostStreams : public u3test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    components();
  }
  static void components() {
    u3host::set_problem_components({{"WATER", ""}, {"MEOH", "methanol"}});
  }
};

// ---- streams ------------------------------------------------------------------------

// Each class of stream as the library reads it: the number from the ID, the
// stream bead with its class, ID and data bead, the class bead, the data.
TEST_F(HostStreams, StreamBeadsCarryClassIdAndDataAsTheLibraryReadsThem) {
  both_modes([] {
    components();
    struct Case {
      const char *id;
      StreamClass cls;
      std::int64_t code;
      const char *class_word;  // word 3 of the class bead
      std::int64_t info;       // word 8 of the class bead
      std::int64_t data_len;
    };
    const Case cases[] = {
        {"S1", StreamClass::material, 1, "CONV", 0, u3host::lsvec()},
        {"Q1", StreamClass::heat, 2, "HEAT", 1, 1},
        {"W1", StreamClass::work, 3, "WORK", 1, 2},
        {"L1", StreamClass::other, 4, "LOAD", 1, 1},
        {"Q2", StreamClass::heat, 2, "HEAT", 1, 1},
    };
    std::vector<std::int64_t> numbers;
    for (const Case &c : cases)
      numbers.push_back(c.cls == StreamClass::material
                            ? u3host::add_material_stream(c.id, {{1.0, 1.0}, 320.0, 2.0e5})
                            : u3host::add_info_stream(c.id, c.cls, 7.5));
    churn();

    for (std::size_t k = 0; k < std::size(cases); ++k) {
      const Case &c = cases[k];
      SCOPED_TRACE(c.id);
      const std::int64_t istrm = numbers[k];
      EXPECT_EQ(DMS_FISTRM(id2(c.id).data()), istrm);
      std::int64_t lid = -1, ldat = -1;
      SHS_LOCATS(&istrm, &lid, &ldat);
      EXPECT_EQ(lid, locate(istrm));
      EXPECT_EQ(length(istrm), 10);
      EXPECT_EQ(IB(lid), c.code);
      EXPECT_EQ(unpacked(&IB(lid + 5), 2), c.id);
      EXPECT_EQ(ldat, locate(IB(lid + 1)));
      EXPECT_EQ(length(IB(lid + 1)), c.data_len);
      const std::int64_t cls = IB(lid + 8);
      EXPECT_EQ(unpacked(&IB(locate(cls) + 2), 1), c.class_word);
      EXPECT_EQ(IB(locate(cls) + 7), c.info);
      std::int64_t got = 0;
      U3_GETSCL(&istrm, &got);
      EXPECT_EQ(got, c.code);
      std::int64_t lid2 = 0, ldat2 = 0;
      DMS_LOCATM(&istrm, &lid2, &ldat2);
      EXPECT_EQ(lid2, lid);
      EXPECT_EQ(ldat2, ldat);
      if (c.cls != StreamClass::material) {
        EXPECT_EQ(B(ldat), 7.5);
      }
      char name[12];
      ZQHIER_GETNAME_F(&istrm, name, sizeof name);
      EXPECT_EQ(std::string(name, sizeof name), pad(c.id, sizeof name));
    }
    // Streams of one class share its class bead.
    EXPECT_EQ(IB(locate(numbers[1]) + 8), IB(locate(numbers[4]) + 8));
    EXPECT_EQ(u3host::stream_data(numbers[2]), (std::vector<double>{7.5, 0.0}));
  });
}

// DMS_LOCATM gives, as its third argument, the first of a heat stream's one
// value and a work stream's two, found anew after the plex has moved.
TEST_F(HostStreams, LocatmFindsHeatAndWorkValues) {
  both_modes([] {
    components();
    const std::int64_t q = u3host::add_info_stream("Q1", StreamClass::heat, 1500.0);
    const std::int64_t w = u3host::add_info_stream("W1", StreamClass::work, 250.0);
    u3host::set_stream_data(w, {250.0, 3.5});
    churn();
    std::int64_t lid = 0, l = 0;
    DMS_LOCATM(&q, &lid, &l);
    EXPECT_EQ(length(IB(lid + 1)), 1);
    EXPECT_EQ(B(l), 1500.0);
    DMS_LOCATM(&w, &lid, &l);
    EXPECT_EQ(length(IB(lid + 1)), 2);
    EXPECT_EQ(B(l), 250.0);
    EXPECT_EQ(B(l + 1), 3.5);
  });
}

TEST_F(HostStreams, ClasslessStreamHasAShortBeadAndCountsAsMaterial) {
  const std::int64_t istrm = u3host::add_classless_stream("C1");
  EXPECT_EQ(length(istrm), 8);
  std::int64_t cls = 0;
  U3_GETSCL(&istrm, &cls);
  EXPECT_EQ(cls, 1);
  std::int64_t lid = 0, ldat = 0;
  SHS_LOCATS(&istrm, &lid, &ldat);
  EXPECT_EQ(unpacked(&IB(lid + 5), 2), "C1");
  EXPECT_EQ(length(IB(lid + 1)), u3host::lsvec());
}

// The engine's numbering of a stream vector's state words, by offset from
// the word after the component flows, on which every transfer relies.
static_assert(DMS_SV_FT == 0 && DMS_SV_T == 1 && DMS_SV_P == 2 && DMS_SV_HMASS == 3 &&
              DMS_SV_VFRAC == 4 && DMS_SV_LFRAC == 5 && DMS_SV_SMASS == 6 && DMS_SV_RHO == 7 &&
              DMS_SV_MW == 8 && DMS_SV_LEN == 9);

// The material stream vector: flows, total, T, P given, the rest by the flash.
TEST_F(HostStreams, MaterialVectorHoldsTheStateCompletedByATpFlash) {
  const std::vector<double> flows = {1.0, 2.0};
  const std::int64_t istrm = u3host::add_material_stream("S1", {flows, 340.0, 1.5e5});
  const std::vector<double> v = u3host::stream_data(istrm);
  const std::int64_t n = DMS_NCOMP[0];
  ASSERT_EQ(n, 2);
  ASSERT_EQ(static_cast<std::int64_t>(v.size()), u3host::lsvec());
  EXPECT_GE(u3host::lsvec(), n + DMS_SV_LEN);
  const u3host::FlashResult f = u3host::flash_tp(flows, 340.0, 1.5e5);
  struct Word {
    std::int64_t w;  // 1-based, from the substream start
    double want;
  };
  const std::int64_t s = n + 1;  // the state
  const Word words[] = {{1, 1.0},
                        {2, 2.0},
                        {s + DMS_SV_FT, 3.0},
                        {s + DMS_SV_T, 340.0},
                        {s + DMS_SV_P, 1.5e5},
                        {s + DMS_SV_HMASS, f.h_mass},
                        {s + DMS_SV_VFRAC, f.vfrac},
                        {s + DMS_SV_LFRAC, 1 - f.vfrac},
                        {s + DMS_SV_SMASS, 1.0e35},
                        {s + DMS_SV_RHO, f.rho},
                        {s + DMS_SV_MW, (18.0153 + 2 * 32.04) / 3}};
  for (const Word &w : words) EXPECT_DOUBLE_EQ(v[static_cast<std::size_t>(w.w - 1)], w.want) << "word " << w.w;
  EXPECT_EQ(f.vfrac, 0.0);  // 340 K at 1.5 bar: below the bubble point

  // The plex holds the same words, and set_stream_data writes them.
  std::int64_t lid = 0, ldat = 0;
  SHS_LOCATS(&istrm, &lid, &ldat);
  for (std::size_t k = 0; k < v.size(); ++k) EXPECT_EQ(B(ldat + static_cast<std::int64_t>(k)), v[k]);
  u3host::set_stream_data(istrm, {5.0, 6.0});
  churn();
  SHS_LOCATS(&istrm, &lid, &ldat);
  EXPECT_EQ(B(ldat), 5.0);
  EXPECT_EQ(B(ldat + 1), 6.0);
  EXPECT_EQ(B(ldat + 2), 3.0);  // beyond the data given: as it was
  EXPECT_THROW(u3host::set_stream_data(istrm, std::vector<double>(v.size() + 1, 0.0)),
               std::invalid_argument);
}

// A state beyond the flash's data (10 to 5000 K, a pressure above 0) is
// refused naming the stream, and no stream is made: its enthalpy would
// otherwise be left at 0, and the stream shown at whatever a PH flash of 0
// gives.
TEST_F(HostStreams, MaterialStateBeyondTheFlashsDataIsRefused) {
  const u3host::MaterialState states[] = {
      {{1.0, 1.0}, 1e308, 1.0e5}, {{1.0, 1.0}, 6000.0, 1.0e5}, {{1.0, 1.0}, 5.0, 1.0e5}, {{1.0, 1.0}, 300.0, 1e308}};
  for (const auto &st : states) {
    SCOPED_TRACE(st.t);
    try {
      u3host::add_material_stream("HOT", st);
      ADD_FAILURE() << "not refused";
    } catch (const std::invalid_argument &e) {
      EXPECT_EQ(std::string(e.what()).rfind("u3host: stream 'HOT': the flash refuses ", 0), 0u) << e.what();
    }
  }
  // The ends of the range are states; the ID is still free.
  EXPECT_NO_THROW(u3host::add_material_stream("HOT", {{1.0, 1.0}, 5000.0, 1.0e5}));
  EXPECT_NO_THROW(u3host::add_material_stream("COLD", {{1.0, 1.0}, 10.0, 1.0e5}));
}

TEST_F(HostStreams, UnknownStreamsAreNotFoundAndBadSetUpIsRefused) {
  const std::int64_t s1 = u3host::add_material_stream("S1", {{1.0, 0.0}, 300.0, 1.0e5});
  EXPECT_EQ(DMS_FISTRM(id2("S9").data()), 0);
  EXPECT_EQ(DMS_FISTRM(id2("s1").data()), 0);  // IDs are compared exactly

  // A number that is no stream: its class bead, another bead, 0.
  std::int64_t lid = 0, ldat = 0;
  SHS_LOCATS(&s1, &lid, &ldat);
  for (std::int64_t bad : {IB(lid + 8), IB(lid + 1), std::int64_t{0}, std::int64_t{-3}}) {
    std::int64_t l1 = -1, l2 = -1;
    SHS_LOCATS(&bad, &l1, &l2);
    EXPECT_EQ(l1, 0) << bad;
    EXPECT_EQ(l2, 0) << bad;
    char name[8];
    ZQHIER_GETNAME_F(&bad, name, sizeof name);
    EXPECT_EQ(std::string(name, 8), std::string(8, ' '));
  }

  EXPECT_THROW(u3host::add_info_stream("S1", StreamClass::heat, 0), std::invalid_argument);
  EXPECT_THROW(u3host::add_info_stream("TOOLONGID", StreamClass::heat, 0), std::invalid_argument);
  EXPECT_THROW(u3host::add_info_stream("", StreamClass::heat, 0), std::invalid_argument);
  EXPECT_THROW(u3host::add_info_stream("M1", StreamClass::material, 0), std::invalid_argument);
  EXPECT_THROW(u3host::add_material_stream("S2", {{1.0}, 300.0, 1.0e5}), std::invalid_argument);
  EXPECT_THROW(u3host::stream_data(s1 + 1000), std::invalid_argument);
  EXPECT_EQ(DMS_FISTRM(id2("S2").data()), 0);  // nothing was made of the refused stream

  // A failed allocation is reported, and leaves no stream behind.
  u3host::fail_allocation_at(1);
  EXPECT_THROW(u3host::add_info_stream("Q1", StreamClass::heat, 0), std::runtime_error);
  EXPECT_EQ(DMS_FISTRM(id2("Q1").data()), 0);
}

// ---- blocks ----------------------------------------------------------------------------

TEST_F(HostStreams, BlocksFindTheirStreamsByIdWithDirectionAndPlace) {
  both_modes([] {
    components();
    const std::int64_t s1 = u3host::add_material_stream("S1", {{1.0, 0.0}, 300.0, 1.0e5});
    const std::int64_t q1 = u3host::add_info_stream("Q1", StreamClass::heat, 0);
    const std::int64_t s2 = u3host::add_material_stream("S2", {{0.0, 1.0}, 300.0, 1.0e5});
    EXPECT_EQ(u3host::add_block("MIX", {"S1", "Q1"}, {"S2", "GHOST"}, 3), 1);
    EXPECT_EQ(u3host::add_block("B2", {"S2"}, {}), 2);
    EXPECT_EQ(DMS_FIBLK(id2("MIX").data()), 1);
    EXPECT_EQ(DMS_FIBLK(id2("B2").data()), 2);
    EXPECT_EQ(DMS_FIBLK(id2("B3").data()), 0);

    struct Case {
      std::int64_t iblk;
      const char *id;
      std::int64_t istrm, iport, idir, ipos;
    };
    const Case cases[] = {
        {1, "S1", s1, 1, 1, 1}, {1, "Q1", q1, 1, 1, 2}, {1, "S2", s2, 1, 2, 3},
        {2, "S2", s2, 1, 1, 1}, {2, "S1", 0, 0, 0, 0},  // not a stream of this block
        {1, "GHOST", 0, 0, 0, 0},                       // named, but no such stream
        {3, "S1", 0, 0, 0, 0},  {0, "S1", 0, 0, 0, 0},  // no such block
    };
    for (const Case &c : cases) {
      SCOPED_TRACE(std::to_string(c.iblk) + " " + c.id);
      const std::int64_t iopt = 0, ikind = 2;
      std::int64_t out[4] = {-1, -1, -1, -1};
      PDFBLK_FIND_STREAM(&c.iblk, id2(c.id).data(), &iopt, &ikind, &out[0], &out[1], &out[2], &out[3]);
      EXPECT_EQ(out[0], c.istrm);
      EXPECT_EQ(out[1], c.iport);
      EXPECT_EQ(out[2], c.idir);
      EXPECT_EQ(out[3], c.ipos);
    }
    EXPECT_THROW(u3host::add_block("MIX", {}, {}), std::invalid_argument);
    EXPECT_THROW(u3host::add_block("B4", {"NINECHARS"}, {}), std::invalid_argument);
  });
}

TEST_F(HostStreams, BlockIdAndLevelByNumber) {
  u3host::set_diag(4, 6);
  u3host::add_block("REACTOR1", {}, {}, 2);
  u3host::add_block("B2", {}, {});
  struct Case {
    std::int64_t iblk, nchar;
    std::string want;  // in 10 characters
    std::int64_t kdiag;
  };
  const Case cases[] = {
      {1, 8, "REACTOR1  ", 2}, {1, 4, "REAC      ", 2}, {1, 20, "REACTOR1  ", 2},
      {2, 8, "B2        ", 4}, {3, 8, "          ", 6}, {-1, 8, "          ", 6},
      {1, 0, "          ", 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.iblk) + "/" + std::to_string(c.nchar));
    char id[10];
    std::memset(id, 'x', sizeof id);
    PDF_BLK_ID(&c.iblk, id, &c.nchar, sizeof id);
    EXPECT_EQ(std::string(id, sizeof id), c.want);
    std::int64_t kdiag = -1;
    PDFBLK_INQ_KDIAG(&c.iblk, &kdiag);
    EXPECT_EQ(kdiag, c.kdiag);
  }
}

// ---- components ----------------------------------------------------------------------------

TEST_F(HostStreams, ProblemComponentsCarryMolecularWeightsAndTables) {
  both_modes([] {
    u3host::set_problem_components({{"H2O", "water"}, {"N2", "Nitrogen"}, {"TOLUENE", ""}});
    u3host::set_second_list({"ASH", "SALT"});
    churn();
    ASSERT_EQ(DMS_NCOMP[0], 3);
    const double mw[] = {18.0153, 28.0134, 92.1384};
    for (std::int64_t c = 1; c <= 3; ++c) EXPECT_EQ(B(DMS_IPOFF1[305] + c), mw[c - 1]) << c;

    struct Table {
      std::int64_t bead;
      std::vector<std::string> ids;
    };
    const Table tables[] = {{DMS_PPCTBL[0], {"H2O", "N2", "TOLUENE"}}, {DMS_PPCTBL[1], {"ASH", "SALT"}}};
    for (const Table &t : tables) {
      const std::int64_t loc = locate(t.bead);
      ASSERT_GT(loc, 0);
      EXPECT_EQ(length(t.bead), 2 * static_cast<std::int64_t>(t.ids.size()));
      for (std::size_t e = 1; e <= t.ids.size(); ++e)
        EXPECT_EQ(unpacked(&IB(loc + 2 * static_cast<std::int64_t>(e) - 2), 2), t.ids[e - 1]);
    }

    const std::int64_t iopt = 1;
    struct Lookup {
      const char *id;
      std::int64_t conventional, second;
    };
    const Lookup lookups[] = {{"H2O", 1, 0}, {"TOLUENE", 3, 0}, {"SALT", 0, 2}, {"ASH", 0, 1},
                              {"h2o", 0, 0}, {"CO2", 0, 0}};
    for (const Lookup &l : lookups) {
      EXPECT_EQ(DMS_NSQCC(id2(l.id).data(), &iopt), l.conventional) << l.id;
      EXPECT_EQ(DMS_NSQNCC(id2(l.id).data(), &iopt), l.second) << l.id;
    }
  });
}

TEST_F(HostStreams, UnknownComponentDataIsRefusedBeforeAnythingChanges) {
  const std::int64_t table = DMS_PPCTBL[0];
  EXPECT_THROW(u3host::set_problem_components({{"H2O", "water"}, {"X", "unobtainium"}}),
               std::invalid_argument);
  EXPECT_THROW(u3host::set_problem_components({{"H2O", "water"}, {"H2O", "water"}}),
               std::invalid_argument);
  EXPECT_THROW(u3host::set_problem_components({{"WATERWATER", "water"}}), std::invalid_argument);
  EXPECT_EQ(DMS_NCOMP[0], 2);
  EXPECT_EQ(DMS_PPCTBL[0], table);
  EXPECT_THROW(u3host::component_data("unobtainium"), std::invalid_argument);
}

// The bundled data in SI units, checked against what is known of the
// substances rather than against the files.
TEST_F(HostStreams, ComponentDataComeInSiUnits) {
  const u3host::ComponentData &w = u3host::component_data("Water");
  EXPECT_EQ(w.mw, 18.0153);
  EXPECT_NEAR(w.tb, 373.15, 0.1);
  EXPECT_NEAR(w.dhvap, 40.65e6, 1.0);
  EXPECT_NEAR(w.rho_liq, 997.05, 1e-9);
  // Vapour pressures at the normal boiling points, inside and just beyond
  // the Antoine sets (water's sets end at 373 K).
  for (const char *name : {"water", "methanol", "ethanol", "benzene", "toluene", "propane"}) {
    const u3host::ComponentData &d = u3host::component_data(name);
    EXPECT_NEAR(d.psat(d.tb), 101325.0, 1500.0) << name;
  }
  // Beyond the sets the vapour pressure continues smoothly and stays
  // positive; far above them a non-condensable is far above 1 atm.
  const u3host::ComponentData &n2 = u3host::component_data("nitrogen");
  EXPECT_NEAR(n2.psat(126.0 + 1e-9) / n2.psat(126.0), 1.0, 1e-9);
  EXPECT_GT(n2.psat(300.0), 100 * 101325.0);
  EXPECT_GT(w.psat(20.0), 0.0);
  EXPECT_TRUE(w.below_antoine(250.0));
  EXPECT_FALSE(w.below_antoine(400.0));
  // Ideal-gas enthalpy: 0 at 298.15 K, the heat capacity's integral above.
  const u3host::ComponentData &m = u3host::component_data("methanol");
  EXPECT_EQ(m.h_ig(298.15), 0.0);
  EXPECT_NEAR(m.h_ig(398.15), 44.06e3 * 100, 1e-6);
  EXPECT_NEAR(w.cp_ig(298.15), 33.6e3, 50.0);
  EXPECT_NEAR(w.cp_ig(1000.0), 41.2e3, 200.0);  // steam tables: about 41.2 J/(mol K)
  EXPECT_NEAR((w.h_ig(500.0 + 1e-6) - w.h_ig(500.0 - 1e-6)) / 2e-6, w.cp_ig(500.0), 1.0);
  // Carbon dioxide has no heat of vaporisation in the data: estimated.
  EXPECT_EQ(u3host::component_data("carbon dioxide").dhvap, 0.0);
  EXPECT_GT(u3host::component_data("carbon dioxide").latent(), 1.0e7);
}

// ---- groups ----------------------------------------------------------------------------------

TEST_F(HostStreams, GroupsAreFoundByIdAndSubstream) {
  both_modes([] {
    components();
    u3host::add_group("G1", {2, 1, -1});
    u3host::add_group("G1", {5}, "CISOLID");
    u3host::add_group("G2", {1});
    u3host::add_group("G2", {2, 2});  // replaces the first
    u3host::add_group("NONE", {});
    churn();
    struct Case {
      const char *id, *substream;
      std::vector<std::int64_t> entries;
      bool found;
    };
    const Case cases[] = {
        {"G1", "MIXED", {2, 1, -1}, true}, {"G1", "CISOLID", {5}, true},
        {"G2", "MIXED", {2, 2}, true},     {"NONE", "MIXED", {}, true},
        {"G3", "MIXED", {}, false},        {"G2", "CISOLID", {}, false},
        {"MISSING", "MIXED", {}, false},
    };
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(c.id) + "/" + c.substream);
      std::int64_t g = -1, n = -1;
      SHS_LOGRP(id2(c.id).data(), id2(c.substream).data(), &g, &n);
      EXPECT_EQ(g != 0, c.found);
      EXPECT_EQ(n, static_cast<std::int64_t>(c.entries.size()));
      for (std::int64_t i = 0; c.found && i < n; ++i) EXPECT_EQ(IB(g + i), c.entries[static_cast<std::size_t>(i)]);
    }
  });
}

}  // namespace
