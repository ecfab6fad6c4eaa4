// Stream-set aggregates: counts of variables, equations and Jacobian entries,
// equation scale factors, the map of stream-variable positions, the names of
// all stream variables, and the two text helpers beside them.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "u3frame.hpp"
#include "u3host_problem.hpp"

namespace {

using u3test::id2;
using Words = std::vector<std::int64_t>;
using u3test::ids;

// Stride in 64-bit words from one stream's descriptor to the next; word 0 of a descriptor is the
// stream's first position in the numbering.
constexpr std::int64_t kDesc = 16;
// Fills output arrays before a call, so that an entry left unwritten can be told from a result.
constexpr std::int64_t kSentinel = 0x5a5a5a5a;

// IDs of N streams named PREFIX1, PREFIX2...
// A block's stream set built by U3SDESC over all components.
struct StreamSet {
  std::int64_t nmin, nqin, nmout, nqout;
  Words dmin, dqin, dmout, dqout;

  // Builds the descriptors at once, so the components, the MSIDX bead and the wanted EOFORM must
  // be in place before an object is made. The vectors are sized from the counts, 16 words a
  // stream.
  StreamSet(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d)
      : nmin(a), nqin(b), nmout(c), nqout(d), dmin(kDesc * a, kSentinel),
        dqin(kDesc * b, kSentinel), dmout(kDesc * c, kSentinel), dqout(kDesc * d, kSentinel) {
    std::int64_t ns = 1, sub = 1;
    Words im = ids("FEED", a), iq = ids("Q", b), om = ids("PROD", c), oq = ids("W", d);
    U3SDESC(&nmin, &nqin, &nmout, &nqout, &ns, &sub, im.data(), iq.data(), om.data(), oq.data(),
            dmin.data(), dqin.data(), dmout.data(), dqout.data());
  }
  // Null for an empty group: such arrays must not be read.
  static const std::int64_t *p(const Words &w) { return w.empty() ? nullptr : w.data(); }
};

class StreamSetTest : public u3test::EngineTest {
 protected:
  // The base SetUp resets the engine and zeroes the MSIDX common block, so it has to run first;
  // components or a bead made before it would be lost.
  void SetUp() override {
    EngineTest::SetUp();
    u3host::set_components({"A", "B", "C", "D"});
    U3_MSIDX_MB_CREATE(id2("MISSING").data());
  }
  void TearDown() override {
    // The bead goes before the base TearDown, so that the guard words are checked after its
    // removal as well.
    U3_MSIDX_MB_DESTROY();
    EngineTest::TearDown();
  }
};

// ---- counts --------------------------------------------------------------------

TEST_F(StreamSetTest, VariableCountFromTheDescriptors) {
  struct Case {
    std::int64_t eoform, nmin, nqin, nmout, nqout, nyset;
  };
  // With four components a material stream takes 7 positions in form 0 (four flows, total,
  // enthalpy, pressure) and 9 in form 2; a heat or work stream takes one.
  const std::vector<Case> cases = {
      {0, 2, 1, 1, 1, 23},  // 3 * 7 + 2
      {2, 2, 1, 1, 1, 29},  // 3 * 9 + 2
      {0, 0, 2, 0, 0, 2},
      {0, 0, 0, 1, 0, 7},
      {0, 0, 0, 0, 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("EOFORM " + std::to_string(c.eoform) + ", streams " + std::to_string(c.nmin) +
                 std::to_string(c.nqin) + std::to_string(c.nmout) + std::to_string(c.nqout));
    // The form decides the width of a material stream, so it is set before the descriptors are
    // built.
    U3_SET_EOFORM(&c.eoform);
    StreamSet s(c.nmin, c.nqin, c.nmout, c.nqout);
    // Starts at -1 so that the empty set's expected 0 has to be written by the call.
    std::int64_t ny = -1;
    // The information descriptors are not read.
    U3SNY(&s.nmin, &s.nqin, &s.nmout, &s.nqout, StreamSet::p(s.dmin), nullptr,
          StreamSet::p(s.dmout), nullptr, &ny);
    EXPECT_EQ(ny, c.nyset);
    // The same as the build's numbering: the last position of any stream.
    std::int64_t end = 0;
    // A material stream ends at its first position plus its width less one. In the first case the
    // inlets cover 1..7 and 8..14, Q1 is 15, the outlet covers 16..22 and W1 is 23, which is the
    // count. With no streams the end stays 0.
    for (const Words *g : {&s.dmin, &s.dmout})
      for (std::size_t k = 0; k < g->size(); k += kDesc) {
        std::int64_t n = 0;
        U3_MSTRM_NY(g->data() + k, &n);
        end = std::max(end, (*g)[k] + n - 1);
      }
    // Heat and work streams have one position, so word 0 is already their last.
    for (const Words *g : {&s.dqin, &s.dqout})
      for (std::size_t k = 0; k < g->size(); k += kDesc) end = std::max(end, (*g)[k]);
    EXPECT_EQ(ny, end);
  }
}

// Expected counts. Equations are NCBAL component balances (a negative NCBAL counts as none), one
// overall balance if bit 0 of LOVBAL is set, and one more if the set has any stream. A component
// or overall balance has one entry per material stream; the last equation has two per material
// stream and one per heat or work stream.
struct EqCase {
  std::int64_t nmin, nqin, nmout, nqout, ncbal;
  u3_logical lovbal;
  std::int64_t nfset, nzset;
};

TEST_F(StreamSetTest, EquationAndEntryCounts) {
  // First case, three material streams and one heat stream: 3 + 1 + 1 = 5 equations, with 3
  // entries in the overall balance, 9 in the component balances and 6 + 1 in the last equation.
  const std::vector<EqCase> cases = {
      {2, 1, 1, 0, 3, -1, 5, 19},  // 3 + 9 + 6 + 1
      {0, 0, 0, 0, -2, 0, 0, 0},
      {0, 0, 0, 0, 2, -1, 3, 0},
      {1, 0, 1, 0, 0, 0, 1, 4},
      {0, 1, 0, 1, 0, 0, 1, 2},
      {1, 0, 1, 0, -4, 1, 2, 6},  // bit 0 set: the overall balance
      {1, 0, 1, 0, 2, 2, 3, 8},   // bit 0 clear: none
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("NCBAL " + std::to_string(c.ncbal) + " LOVBAL " + std::to_string(c.lovbal) +
                 " streams " + std::to_string(c.nmin + c.nqin + c.nmout + c.nqout));
    // Neither count can be -1, so a result that was not written fails even where 0 is expected.
    std::int64_t nf = -1, nz = -1;
    U3SNF(&c.nmin, &c.nqin, &c.nmout, &c.nqout, &c.ncbal, &c.lovbal, &nf);
    U3SNNZ(&c.nmin, &c.nqin, &c.nmout, &c.nqout, &c.ncbal, &c.lovbal, &nz);
    EXPECT_EQ(nf, c.nfset);
    EXPECT_EQ(nz, c.nzset);
  }
}

// U3SETF writes after the first NEQ scales and raises NEQ by the number appended. The streams are
// all passed as inlet heat streams, which is enough to bring in the last equation.
TEST_F(StreamSetTest, EquationScalesAppendedAfterNeq) {
  struct Case {
    std::int64_t nstreams, ncbal;
    u3_logical lovbal;
    std::int64_t neq;
    std::vector<double> tail;  // ESCL(NEQ+1..)
  };
  // Component and overall balances take FSCL = 2, and the last equation takes FSCL * HSCL = 2 *
  // 1000 = 2000. Without streams that last entry is missing, as in the third case.
  const std::vector<Case> cases = {
      {2, 2, -1, 10, {2, 2, 2, 2000}},
      {2, 0, 0, 10, {2000}},
      {0, 3, 0, 0, {2, 2, 2}},
      {0, -1, 2, 4, {}},
      {1, 1, 1, 0, {2, 2, 2000}},
  };
  const double fscl = 2.0, hscl = 1000.0, unused = -1.0;
  const std::int64_t zero = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE("NEQ " + std::to_string(c.neq) + " NCBAL " + std::to_string(c.ncbal));
    // Twenty entries leave room beyond the longest result, 10 + 4. Comparing the whole vector also
    // shows a write before NEQ or past the tail.
    std::vector<double> escl(20, -7.0);
    std::int64_t neq = c.neq;
    U3SETF(&zero, &c.nstreams, &zero, &zero, &fscl, &hscl, &unused, &unused, &c.ncbal, &c.lovbal,
           &neq, escl.data());
    const std::int64_t n = static_cast<std::int64_t>(c.tail.size());
    EXPECT_EQ(neq, c.neq + n);
    std::vector<double> want(20, -7.0);
    // ESCL(NEQ+1) in 1-based counting is element NEQ here.
    for (std::int64_t k = 0; k < n; ++k) want[c.neq + k] = c.tail[k];
    EXPECT_EQ(escl, want);
  }
}

// ---- the map of positions ----------------------------------------------------------

struct MapOut {
  // Output arrays of U3SVMP, sized from a stream set's counts. The component arrays hold LDF rows
  // for each material stream, the others one entry per stream.
  std::int64_t ldf;
  Words kftmin, kfimin, khmin, kpmin, kfqin, kftmout, kfimout, khmout, kpmout, kfqout;
  MapOut(const StreamSet &s, std::int64_t ld)
      : ldf(ld), kftmin(s.nmin, kSentinel), kfimin(ld * s.nmin, kSentinel),
        khmin(s.nmin, kSentinel), kpmin(s.nmin, kSentinel), kfqin(s.nqin, kSentinel),
        kftmout(s.nmout, kSentinel), kfimout(ld * s.nmout, kSentinel), khmout(s.nmout, kSentinel),
        kpmout(s.nmout, kSentinel), kfqout(s.nqout, kSentinel) {}
  static std::int64_t *p(Words &w) { return w.empty() ? nullptr : w.data(); }
  // Must be given the same set as the constructor, since the counts passed here tell the routine
  // how much it may write.
  void run(const StreamSet &s) {
    U3SVMP(&s.nmin, &s.nqin, &s.nmout, &s.nqout, StreamSet::p(s.dmin), StreamSet::p(s.dqin),
           StreamSet::p(s.dmout), StreamSet::p(s.dqout), &ldf, p(kftmin), p(kfimin), p(khmin),
           p(kpmin), p(kfqin), p(kftmout), p(kfimout), p(khmout), p(kpmout), p(kfqout));
  }
};

// The positions that the one-stream accessors give, with LDF - NZC unused
// rows of sentinels in the component block.
void expect_material(const Words &descs, std::int64_t n, std::int64_t ldf, std::int64_t nzc,
                     const Words &kft, const Words &kfi, const Words &kh, const Words &kp) {
  for (std::int64_t k = 0; k < n; ++k) {
    const std::int64_t *d = descs.data() + k * kDesc;
    SCOPED_TRACE("stream " + std::to_string(k + 1));
    EXPECT_EQ(kft[k], U3_MSTRM_KFT(d));
    EXPECT_EQ(kh[k], U3_MSTRM_KH(d));
    EXPECT_EQ(kp[k], U3_MSTRM_KP(d));
    // Runs over all LDF rows, not just the NZC used ones, so a write into the spare rows is
    // caught.
    for (std::int64_t i = 1; i <= ldf; ++i) {
      // Streams lie one after another, LDF entries apart: with LDF 6, component 1 of stream 2 is
      // element 6.
      const std::int64_t got = kfi[k * ldf + i - 1];
      if (i <= nzc) EXPECT_EQ(got, d[0] + i - 1) << "component " << i;
      else EXPECT_EQ(got, kSentinel) << "row " << i;
    }
  }
}

TEST_F(StreamSetTest, PositionMapOfABuiltBlock) {
  for (std::int64_t form : {0, 2}) {
    SCOPED_TRACE("EOFORM " + std::to_string(form));
    U3_SET_EOFORM(&form);
    StreamSet s(2, 1, 1, 1);
    // LDF 6 for four components leaves two spare rows per stream.
    MapOut m(s, 6);
    m.run(s);
    expect_material(s.dmin, 2, 6, 4, m.kftmin, m.kfimin, m.khmin, m.kpmin);
    expect_material(s.dmout, 1, 6, 4, m.kftmout, m.kfimout, m.khmout, m.kpmout);
    EXPECT_EQ(m.kfqin, Words{s.dqin[0]});
    EXPECT_EQ(m.kfqout, Words{s.dqout[0]});
    // The concrete numbers of the component-flow form.
    if (form == 0) {
      // FEED1 starts at 1 and FEED2 at 8; the total flow follows four component flows, hence 5 and
      // 12. Q1 is 15, PROD1 covers 16..22 with its pressure last, and W1 is 23. Form 2 has wider
      // streams, so these numbers hold for form 0 alone.
      EXPECT_EQ(m.kftmin, (Words{5, 12}));
      EXPECT_EQ(m.kfqin, Words{15});
      EXPECT_EQ(m.kpmout, Words{22});
      EXPECT_EQ(m.kfqout, Words{23});
    }
  }
}

// Without an inlet material stream the count of components comes from the
// first outlet, and no inlet descriptor is read (the arrays are null here).
TEST_F(StreamSetTest, PositionMapWithoutInletMaterial) {
  StreamSet s(0, 1, 2, 1);
  // LDF equals the number of components here, so there are no spare rows.
  MapOut m(s, 4);
  m.run(s);
  expect_material(s.dmout, 2, 4, 4, m.kftmout, m.kfimout, m.khmout, m.kpmout);
  EXPECT_EQ(m.kfqin, Words{1});
  // Q1 takes position 1, so the outlets start at 2 and 9 and their totals lie four further on, at
  // 6 and 13. W1 follows the second outlet's end at 15.
  EXPECT_EQ(m.kftmout, (Words{6, 13}));
  EXPECT_EQ(m.kfqout, Words{16});
}

// No material descriptor exists to give a component count, and the material arrays are passed as
// null; the heat and work streams are simply numbered 1, 2 and 3.
TEST_F(StreamSetTest, PositionMapWithoutMaterialStreams) {
  StreamSet s(0, 2, 0, 1);
  MapOut m(s, 4);
  m.run(s);
  EXPECT_EQ(m.kfqin, (Words{1, 2}));
  EXPECT_EQ(m.kfqout, Words{3});
}

// ---- names of all stream variables -----------------------------------------------

TEST_F(StreamSetTest, NamesOfAllStreamVariables) {
  u3host::add_info_stream("Q1", u3host::StreamClass::heat, 1.0e5);
  u3host::add_info_stream("W1", u3host::StreamClass::work, -3.0e4);
  // Six words hold 24 characters, enough for the longest name here, U-1.FEED1.STR.B.FLOW, with 20.
  const std::int64_t nword = 6;
  for (std::int64_t form : {0, 1}) {
    SCOPED_TRACE("EOFORM " + std::to_string(form));
    U3_SET_EOFORM(&form);
    // One inlet over components 2 and 4, a heat stream in, one outlet, a
    // work stream out.
    u3host::set_components({"A", "B", "C", "D"});
    // IERR starts at 9 so that the 0 asserted below must come from the call.
    std::int64_t nmin = 1, nqin = 1, nmout = 1, nqout = 1, ns = 1, sub = 1, nz = 2, ierr = 9;
    // The list holds 1-based component numbers, so 2 and 4 select B and D.
    Words list = {2, 4}, im = id2("FEED1"), iq = id2("Q1"), om = id2("PROD1"), oq = id2("W1");
    Words dmin(kDesc), dqin(kDesc), dmout(kDesc), dqout(kDesc);
    U3SDESC1(&nmin, &nqin, &nmout, &nqout, &ns, &sub, &nz, list.data(), im.data(), iq.data(),
             om.data(), oq.data(), dmin.data(), dqin.data(), dmout.data(), dqout.data(), &ierr);
    ASSERT_EQ(ierr, 0);
    std::int64_t ny = 0;
    // Two components give 2 * 5 + 2 = 12 variables in form 0 and 2 * 7 + 2 = 16 in form 1.
    U3SNY(&nmin, &nqin, &nmout, &nqout, dmin.data(), nullptr, dmout.data(), nullptr, &ny);

    // One name slot more than needed, kept at the sentinel to show an overrun.
    Words v(nword * (ny + 1), kSentinel);
    Words blkid = id2("U-1");
    U3SVL(&nmin, &nqin, &nmout, &nqout, dmin.data(), dqin.data(), dmout.data(), dqout.data(),
          blkid.data(), &nword, v.data());
    std::vector<std::string> got;
    for (std::int64_t k = 0; k < ny; ++k)
      got.push_back(u3test::unpacked(v.data() + k * nword, nword));
    std::vector<std::string> want;
    // The names are expected in the order of the numbering: inlet material, heat in, outlet
    // material, work out.
    for (const char *s : {"FEED1", "PROD1"}) {
      const std::string p = std::string("U-1.") + s + ".STR.";
      if (form == 0) {
        want.insert(want.end(), {p + "B.FLOW", p + "D.FLOW", p + "FLOW", p + "ENTH", p + "PRES"});
      } else {
        want.insert(want.end(),
                    {p + "FLOW", p + "TEMP", p + "PRES", p + "ENTH", p + "MVOL", p + "B", p + "D"});
      }
      if (std::string(s) == "FEED1") want.push_back("U-1.Q1.STR.HEAT");
    }
    want.push_back("U-1.W1.STR.WORK");
    EXPECT_EQ(got, want);
    // Nothing beyond the stream variables.
    EXPECT_EQ(Words(v.end() - nword, v.end()), Words(nword, kSentinel));
  }
}

// ---- text helpers ----------------------------------------------------------------

TEST_F(StreamSetTest, PackCharactersRemovesBlanks) {
  // Blanks among the first N characters move behind the other characters, whose order stays; the
  // length of the text does not change, and N of 0 or less leaves it as it is.
  struct Case {
    std::string text;
    std::int64_t n;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"P Q  R S", 8, "PQRS    "},
      {"P Q  R S", 5, "PQ   R S"},  // beyond N nothing moves
      {"  AB  C!", 8, "ABC!    "},
      {"ABCD", 4, "ABCD"},
      {"    ", 4, "    "},
      {"A B", 0, "A B"},
      {"A B", -3, "A B"},
  };
  for (const auto &c : cases) {
    // The packing works in place, so each case runs on a copy and the original stays for the
    // message.
    std::string t = c.text;
    U3PKCR(&c.n, t.data(), 1);  // the hidden length is not used
    EXPECT_EQ(t, c.want) << "'" << c.text << "' N " << c.n;
  }
}

TEST_F(StreamSetTest, ClearTextOverItsLength) {
  std::string t = "ABCDEFG";
  // The length alone bounds the blanking: five characters are cleared and FG stays. A length of 0
  // must leave the text whole, as checked next.
  U3CLST(t.data(), 5);
  EXPECT_EQ(t, "     FG");
  t = "XYZ";
  U3CLST(t.data(), 0);
  EXPECT_EQ(t, "XYZ");
}

}  // namespace
