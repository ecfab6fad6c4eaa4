// Balances over a block's streams: the component mass balances (U3_MBAL_),
// the energy balance (U3_EBAL_) and the stream-set routines U3SRES, U3SPAT,
// U3SJAC: the worked examples, the fraction form's entries, components
// without a position, the running counters, and a seeded property test over
// generated blocks (central differences, counts, names, both families).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "fixture.hpp"
#include "u3host_problem.hpp"

namespace {

using u3host::StreamClass;
using u3test::id2;
using Words = std::vector<std::int64_t>;
using u3test::ids;
using Reals = std::vector<double>;

constexpr std::int64_t kDesc = 16;
constexpr std::int64_t kNword = 8;
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kNcomp = 10;
constexpr double kSentinel = -12345.0;
constexpr std::int64_t kSentinelWord = -777;

// ---- blocks ---------------------------------------------------------------------

// A block's stream set, built by U3SDESC1 over a component subset.  Its
// information streams are those the fixture registers with the engine:
// heat streams H1..H6, work streams W1..W6.
struct Block {
  std::int64_t nmin = 0, nqin = 0, nmout = 0, nqout = 0;
  Words dmin, dqin, dmout, dqout;
  std::int64_t ny = 0;  // stream variables (U3SNY)

  static const std::int64_t *p(const Words &w) { return w.empty() ? nullptr : w.data(); }
  const std::int64_t *pmin() const { return p(dmin); }
  const std::int64_t *pqin() const { return p(dqin); }
  const std::int64_t *pmout() const { return p(dmout); }
  const std::int64_t *pqout() const { return p(dqout); }
};

Words info_ids(const std::vector<std::string> &names) {
  Words w;
  for (const auto &n : names) {
    const Words one = id2(n);
    w.insert(w.end(), one.begin(), one.end());
  }
  return w;
}

// Builds the block in form EOFORM (which stays set afterwards).
Block build(std::int64_t eoform, std::int64_t nmin, const std::vector<std::string> &qin,
            std::int64_t nmout, const std::vector<std::string> &qout, const Words &subset) {
  Block b;
  b.nmin = nmin;
  b.nqin = static_cast<std::int64_t>(qin.size());
  b.nmout = nmout;
  b.nqout = static_cast<std::int64_t>(qout.size());
  b.dmin.assign(kDesc * b.nmin, 0);
  b.dqin.assign(kDesc * b.nqin, 0);
  b.dmout.assign(kDesc * b.nmout, 0);
  b.dqout.assign(kDesc * b.nqout, 0);
  U3_SET_EOFORM(&eoform);
  const std::int64_t ns = 1, sub = 1, nz = static_cast<std::int64_t>(subset.size());
  std::int64_t ierr = 1;
  const Words im = ids("F", nmin), om = ids("P", nmout), iq = info_ids(qin), oq = info_ids(qout);
  U3SDESC1(&b.nmin, &b.nqin, &b.nmout, &b.nqout, &ns, &sub, &nz, subset.data(), Block::p(im),
           Block::p(iq), Block::p(om), Block::p(oq), b.dmin.data(), b.dqin.data(),
           b.dmout.data(), b.dqout.data(), &ierr);
  EXPECT_EQ(ierr, 0);
  U3SNY(&b.nmin, &b.nqin, &b.nmout, &b.nqout, b.pmin(), b.pqin(), b.pmout(), b.pqout(), &b.ny);
  return b;
}

// Calls TWEAK on each material stream's descriptor (inlets, then outlets)
// and lays the block out anew, as a caller who changes a stream's form or
// NZC after the build would: each stream after the one before, in the
// build's order (inlet material, inlet information, outlet material, outlet
// information).
void lay_out_anew(Block &b, const std::function<void(std::int64_t *desc)> &tweak) {
  std::int64_t kf = 1;
  const auto material = [&](Words &d, std::int64_t n) {
    for (std::int64_t s = 0; s < n; ++s) {
      std::int64_t *desc = d.data() + s * kDesc;
      tweak(desc);
      desc[0] = kf;
      std::int64_t ny = 0;
      U3_MSTRM_NY(desc, &ny);
      kf += ny;
    }
  };
  const auto information = [&](Words &d, std::int64_t n) {
    for (std::int64_t s = 0; s < n; ++s) d[std::size_t(s * kDesc)] = kf++;
  };
  material(b.dmin, b.nmin);
  information(b.dqin, b.nqin);
  material(b.dmout, b.nmout);
  information(b.dqout, b.nqout);
  U3SNY(&b.nmin, &b.nqin, &b.nmout, &b.nqout, b.pmin(), b.pqin(), b.pmout(), b.pqout(), &b.ny);
}

// A change to material stream STREAM (inlets, then outlets, from 1) after
// the build: its form, and its NZC when above 0.
struct Tweak {
  std::int64_t stream, form, nzc = 0;
};

void apply(Block &b, const std::vector<Tweak> &tweaks) {
  if (tweaks.empty()) return;
  std::int64_t k = 0;
  lay_out_anew(b, [&](std::int64_t *desc) {
    ++k;
    for (const Tweak &t : tweaks) {
      if (t.stream != k) continue;
      U3_MSTRM_SET_STRMFORM(desc, &t.form);
      if (t.nzc > 0) desc[6] = t.nzc;  // word 7, NZC
    }
  });
}

// x(k) = k + 0.5: every sum and product of the examples is exact.
Reals numbered_x(std::int64_t n) {
  Reals x(static_cast<std::size_t>(n));
  for (std::int64_t k = 1; k <= n; ++k) x[static_cast<std::size_t>(k - 1)] = k + 0.5;
  return x;
}

// c * x(a) * x(b); a factor at position 0 stands for 1.
struct Term {
  double c;
  std::int64_t a = 0, b = 0;
};
using Expr = std::vector<Term>;

double eval(const Expr &e, const Reals &x) {
  double s = 0.0;
  for (const Term &t : e) {
    double v = t.c;
    if (t.a > 0) v *= x[static_cast<std::size_t>(t.a - 1)];
    if (t.b > 0) v *= x[static_cast<std::size_t>(t.b - 1)];
    s += v;
  }
  return s;
}

// ---- the facets, as each family writes them --------------------------------------

enum class Family { stream_set, mass, energy };

const char *name_of(Family f) {
  return f == Family::stream_set ? "U3S" : f == Family::mass ? "U3_MBAL_" : "U3_EBAL_";
}

// What one family appends, from the counters NEQ0 and NJAC0, into arrays
// that have room for ROOM items after the counters (and a sentinel beyond).
struct Written {
  Reals resid, vjac;
  Words irow, icol;
  std::int64_t neq_res = 0, neq_pat = 0, njac_pat = 0, njac_jac = 0;
};

// NCBAL: the size of ICBAL unless given.
constexpr std::int64_t kIcbalSize = std::numeric_limits<std::int64_t>::min();
std::int64_t ncbal_of(const Words &icbal, std::int64_t given = kIcbalSize) {
  return given == kIcbalSize ? static_cast<std::int64_t>(icbal.size()) : given;
}

Written run(Family f, const Block &b, const Words &icbal, u3_logical lovbal, const Reals &x,
            std::int64_t neq0, std::int64_t njac0, std::size_t room,
            std::int64_t ncbal_given = kIcbalSize) {
  const std::int64_t ncbal = ncbal_of(icbal, ncbal_given);
  const std::int64_t *ic = icbal.empty() ? nullptr : icbal.data();
  Reals resid(static_cast<std::size_t>(neq0) + room, kSentinel);
  Reals vjac(static_cast<std::size_t>(njac0) + room, kSentinel);
  Words irow(vjac.size(), kSentinelWord), icol(vjac.size(), kSentinelWord);
  Written w;
  std::int64_t neq = neq0, njac = njac0;
  switch (f) {
    case Family::stream_set:
      U3SRES(&b.nmin, &b.nqin, &b.nmout, &b.nqout, b.pmin(), b.pqin(), b.pmout(), b.pqout(),
             &ncbal, ic, &lovbal, x.data(), &neq, resid.data());
      w.neq_res = neq;
      neq = neq0;
      U3SPAT(&b.nmin, &b.nqin, &b.nmout, &b.nqout, b.pmin(), b.pqin(), b.pmout(), b.pqout(),
             &ncbal, ic, &lovbal, &neq, &njac, irow.data(), icol.data());
      w.neq_pat = neq;
      w.njac_pat = njac;
      njac = njac0;
      U3SJAC(&b.nmin, &b.nqin, &b.nmout, &b.nqout, b.pmin(), b.pqin(), b.pmout(), b.pqout(),
             &ncbal, ic, &lovbal, x.data(), &njac, vjac.data());
      w.njac_jac = njac;
      break;
    case Family::mass:
      U3_MBAL_RES(&b.nmin, &b.nmout, b.pmin(), b.pmout(), &ncbal, ic, &lovbal, x.data(), &neq,
                  resid.data());
      w.neq_res = neq;
      neq = neq0;
      U3_MBAL_PAT(&b.nmin, &b.nmout, b.pmin(), b.pmout(), &ncbal, ic, &lovbal, &neq, &njac,
                  irow.data(), icol.data());
      w.neq_pat = neq;
      w.njac_pat = njac;
      njac = njac0;
      U3_MBAL_JAC(&b.nmin, &b.nmout, &ncbal, &lovbal, &njac, vjac.data());
      w.njac_jac = njac;
      break;
    case Family::energy:
      U3_EBAL_RES(&b.nmin, &b.nqin, &b.nmout, &b.nqout, b.pmin(), b.pqin(), b.pmout(), b.pqout(),
                  x.data(), &neq, resid.data());
      w.neq_res = neq;
      neq = neq0;
      U3_EBAL_PAT(&b.nmin, &b.nqin, &b.nmout, &b.nqout, b.pmin(), b.pqin(), b.pmout(), b.pqout(),
                  &neq, &njac, irow.data(), icol.data());
      w.neq_pat = neq;
      w.njac_pat = njac;
      njac = njac0;
      U3_EBAL_JAC(&b.nmin, &b.nqin, &b.nmout, &b.nqout, b.pmin(), b.pqin(), b.pmout(), b.pqout(),
                  x.data(), &njac, vjac.data());
      w.njac_jac = njac;
      break;
  }
  // Nothing before the counters' start and nothing after their end.
  for (std::int64_t k = 0; k < static_cast<std::int64_t>(resid.size()); ++k) {
    const bool written = k >= neq0 && k < w.neq_res;
    if (!written) {
      EXPECT_EQ(resid[static_cast<std::size_t>(k)], kSentinel) << "RESID " << k + 1;
    }
  }
  for (std::int64_t k = 0; k < static_cast<std::int64_t>(vjac.size()); ++k) {
    const auto i = static_cast<std::size_t>(k);
    if (!(k >= njac0 && k < w.njac_pat)) {
      EXPECT_EQ(irow[i], kSentinelWord) << "IROW " << k + 1;
      EXPECT_EQ(icol[i], kSentinelWord) << "ICOL " << k + 1;
    }
    if (!(k >= njac0 && k < w.njac_jac)) {
      EXPECT_TRUE(vjac[i] == kSentinel) << "VJAC " << k + 1;
    }
  }
  w.resid.assign(resid.begin() + neq0, resid.begin() + std::max(neq0, w.neq_res));
  w.irow.assign(irow.begin() + njac0, irow.begin() + std::max(njac0, w.njac_pat));
  w.icol.assign(icol.begin() + njac0, icol.begin() + std::max(njac0, w.njac_pat));
  w.vjac.assign(vjac.begin() + njac0, vjac.begin() + std::max(njac0, w.njac_jac));
  return w;
}

// The counts of a family.
struct Counts {
  std::int64_t nf, nz;
};

Counts counts(Family f, const Block &b, std::int64_t ncbal, u3_logical lovbal) {
  Counts c{-1, -1};
  switch (f) {
    case Family::stream_set:
      U3SNF(&b.nmin, &b.nqin, &b.nmout, &b.nqout, &ncbal, &lovbal, &c.nf);
      U3SNNZ(&b.nmin, &b.nqin, &b.nmout, &b.nqout, &ncbal, &lovbal, &c.nz);
      break;
    case Family::mass:
      U3_MBAL_NF(&ncbal, &lovbal, &c.nf);
      U3_MBAL_NZ(&b.nmin, &b.nmout, &ncbal, &lovbal, &c.nz);
      break;
    case Family::energy:
      U3_EBAL_NF(&b.nmin, &b.nqin, &b.nmout, &b.nqout, &c.nf);
      U3_EBAL_NZ(&b.nmin, &b.nqin, &b.nmout, &b.nqout, &c.nz);
      break;
  }
  return c;
}

// The equation names of a family, appended from NEQ0; their number.
std::int64_t names(Family f, const Block &b, const Words &icbal, u3_logical lovbal,
                   std::int64_t neq0, Words &enames, std::int64_t ncbal_given = kIcbalSize) {
  const Words blkid = id2("MIX1");
  const std::int64_t ncbal = ncbal_of(icbal, ncbal_given), nword = kNword;
  const std::int64_t *ic = icbal.empty() ? nullptr : icbal.data();
  std::int64_t neq = neq0;
  const std::int64_t junk1 = 77, junk2 = -5;
  switch (f) {
    case Family::stream_set:
      U3SEL(&b.nmin, &b.nqin, &b.nmout, &b.nqout, blkid.data(), &ncbal, ic, &lovbal, &nword, &neq,
            enames.data());
      break;
    case Family::mass:
      U3_MBAL_NAM(&junk1, &junk2, blkid.data(), &ncbal, ic, &lovbal, &nword, &neq,
                  enames.data());
      break;
    case Family::energy:
      U3_EBAL_NAM(&b.nmin, &b.nqin, &b.nmout, &b.nqout, blkid.data(), &nword, &neq,
                  enames.data());
      break;
  }
  return neq - neq0;
}

std::string name_at(const Words &enames, std::int64_t k) {
  return u3test::unpacked(enames.data() + (k - 1) * kNword, kNword);
}

class BalancesTest : public u3test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::vector<std::string> comps;
    for (std::int64_t k = 1; k <= kNcomp; ++k) comps.push_back("C" + std::to_string(k));
    u3host::set_components(comps);
    for (int k = 1; k <= 6; ++k) {
      u3host::add_info_stream("H" + std::to_string(k), StreamClass::heat, 0.0);
      u3host::add_info_stream("W" + std::to_string(k), StreamClass::work, 0.0);
    }
    U3_MSIDX_MB_CREATE(id2("MISSING").data());
  }
  void TearDown() override {
    U3_MSIDX_MB_DESTROY();
    EngineTest::TearDown();
  }
};

// ---- the worked examples and the cases around them --------------------------------

struct BlockSpec {
  std::int64_t eoform = 0;
  std::int64_t nmin = 0;
  std::vector<std::string> qin;
  std::int64_t nmout = 0;
  std::vector<std::string> qout;
  Words subset;
};

struct ExampleCase {
  const char *what;
  Family family;
  BlockSpec block;
  Words icbal;
  u3_logical lovbal;
  std::int64_t neq0, njac0;
  Counts counts;
  std::vector<Expr> resid;                                   // rows NEQ0 + 1 ...
  std::vector<std::pair<std::int64_t, std::int64_t>> pattern;  // (row, column)
  std::vector<Expr> values;
  std::vector<std::string> names;
  std::int64_t ncbal = kIcbalSize;
  std::vector<Tweak> tweaks = {};  // after the build, the block laid out anew
};

const std::vector<ExampleCase> &example_cases() {
  // c, or c * x(a), or c * x(a) * x(b).
  const auto k = [](double c) { return Expr{{c}}; };
  const auto xv = [](std::int64_t a, double c = 1.0) { return Expr{{c, a}}; };
  static const std::vector<ExampleCase> cases = {
      {"two inlets and one outlet, NZC 3, overall and the component at position 2",
       Family::mass, {0, 2, {}, 1, {}, {1, 2, 4}}, {2}, -1, 0, 0, {2, 6},
       {{{1, 4}, {1, 10}, {-1, 16}}, {{1, 2}, {1, 8}, {-1, 14}}},
       {{1, 4}, {1, 10}, {1, 16}, {2, 2}, {2, 8}, {2, 14}},
       {k(1), k(1), k(-1), k(1), k(1), k(-1)},
       {"MIX1.STREQN_OVERBAL", "MIX1.STREQN_COMPBAL_C2"}},
      {"no overall balance, three components, two inlets and two outlets", Family::mass,
       {0, 2, {}, 2, {}, {1, 2, 3, 4}}, {1, 2, 3}, 0, 0, 0, {3, 12},
       {{{1, 1}, {1, 8}, {-1, 15}, {-1, 22}},
        {{1, 2}, {1, 9}, {-1, 16}, {-1, 23}},
        {{1, 3}, {1, 10}, {-1, 17}, {-1, 24}}},
       {{1, 1}, {1, 8}, {1, 15}, {1, 22}, {2, 2}, {2, 9}, {2, 16}, {2, 23},
        {3, 3}, {3, 10}, {3, 17}, {3, 24}},
       {k(1), k(1), k(-1), k(-1), k(1), k(1), k(-1), k(-1), k(1), k(1), k(-1), k(-1)},
       {"MIX1.STREQN_COMPBAL_C1", "MIX1.STREQN_COMPBAL_C2", "MIX1.STREQN_COMPBAL_C3"}},
      {"a block that only consumes: inlet entries only", Family::mass,
       {0, 2, {}, 0, {}, {1, 2}}, {1}, -1, 0, 0, {2, 4},
       {{{1, 3}, {1, 8}}, {{1, 1}, {1, 6}}},
       {{1, 3}, {1, 8}, {2, 1}, {2, 6}},
       {k(1), k(1), k(1), k(1)},
       {"MIX1.STREQN_OVERBAL", "MIX1.STREQN_COMPBAL_C1"}},
      {"NCBAL -2 with LOVBAL: the overall balance only", Family::mass,
       {0, 1, {}, 1, {}, {1, 2}}, {}, -1, 0, 0, {1, 2},
       {{{1, 3}, {-1, 8}}},
       {{1, 3}, {1, 8}},
       {k(1), k(-1)},
       {"MIX1.STREQN_OVERBAL"}, -2},
      {"the component balances in the order of ICBAL: 9 before 2", Family::mass,
       {0, 1, {}, 1, {}, {2, 5, 9}}, {9, 2}, 0, 3, 4, {2, 4},
       {{{1, 3}, {-1, 9}}, {{1, 1}, {-1, 7}}},
       {{4, 3}, {4, 9}, {5, 1}, {5, 7}},
       {k(1), k(-1), k(1), k(-1)},
       {"MIX1.STREQN_COMPBAL_C9", "MIX1.STREQN_COMPBAL_C2"}},

      {"one inlet, a heat stream in, one outlet, from NEQ 2 and NJAC 6", Family::energy,
       {0, 1, {"H1"}, 1, {}, {1, 2}}, {}, 0, 2, 6, {1, 5},
       {{{1, 3, 4}, {-1, 9, 10}, {1, 6}}},
       {{3, 3}, {3, 4}, {3, 9}, {3, 10}, {3, 6}},
       {xv(4), xv(3), xv(10, -1), xv(9, -1), k(1)},
       {"MIX1.STREQN_ENERBAL"}},
      {"the same with a work stream in", Family::energy,
       {0, 1, {"W1"}, 1, {}, {1, 2}}, {}, 0, 2, 6, {1, 5},
       {{{1, 3, 4}, {-1, 9, 10}, {-1, 6}}},
       {{3, 3}, {3, 4}, {3, 9}, {3, 10}, {3, 6}},
       {xv(4), xv(3), xv(10, -1), xv(9, -1), k(-1)},
       {"MIX1.STREQN_ENERBAL"}},
      {"information streams only: two heat streams in, a work stream out", Family::energy,
       {0, 0, {"H1", "H2"}, 0, {"W1"}, {1}}, {}, 0, 0, 0, {1, 3},
       {{{1, 1}, {1, 2}, {1, 3}}},
       {{1, 1}, {1, 2}, {1, 3}},
       {k(1), k(1), k(1)},
       {"MIX1.STREQN_ENERBAL"}},
      {"a heat stream out is taken out", Family::energy,
       {0, 0, {}, 0, {"H1", "W1"}, {1}}, {}, 0, 0, 0, {1, 2},
       {{{-1, 1}, {1, 2}}},
       {{1, 1}, {1, 2}},
       {k(-1), k(1)},
       {"MIX1.STREQN_ENERBAL"}},
      {"material streams only, in the fraction form: FT at KF, H at KF + 3", Family::energy,
       {1, 1, {}, 1, {}, {1, 2}}, {}, 0, 0, 0, {1, 4},
       {{{1, 1, 4}, {-1, 8, 11}}},
       {{1, 1}, {1, 4}, {1, 8}, {1, 11}},
       {xv(4), xv(1), xv(11, -1), xv(8, -1)},
       {"MIX1.STREQN_ENERBAL"}},
      {"a block without streams has no energy balance", Family::energy,
       {0, 0, {}, 0, {}, {1}}, {}, 0, 4, 4, {0, 0}, {}, {}, {}, {}},

      {"one inlet, one outlet, a work stream out: every balance", Family::stream_set,
       {0, 1, {}, 1, {"W1"}, {1, 2}}, {1, 2}, -1, 0, 0, {4, 11},
       {{{1, 3}, {-1, 8}}, {{1, 1}, {-1, 6}}, {{1, 2}, {-1, 7}},
        {{1, 3, 4}, {-1, 8, 9}, {1, 11}}},
       {{1, 3}, {1, 8}, {2, 1}, {2, 6}, {3, 2}, {3, 7}, {4, 3}, {4, 4}, {4, 8}, {4, 9}, {4, 11}},
       {k(1), k(-1), k(1), k(-1), k(1), k(-1), xv(4), xv(3), xv(9, -1), xv(8, -1), k(1)},
       {"MIX1.STREQN_OVERBAL", "MIX1.STREQN_COMPBAL_C1", "MIX1.STREQN_COMPBAL_C2",
        "MIX1.STREQN_ENERBAL"}},
      {"the same with the components in the other order", Family::stream_set,
       {0, 1, {}, 1, {"W1"}, {1, 2}}, {2, 1}, -1, 0, 0, {4, 11},
       {{{1, 3}, {-1, 8}}, {{1, 2}, {-1, 7}}, {{1, 1}, {-1, 6}},
        {{1, 3, 4}, {-1, 8, 9}, {1, 11}}},
       {{1, 3}, {1, 8}, {2, 2}, {2, 7}, {3, 1}, {3, 6}, {4, 3}, {4, 4}, {4, 8}, {4, 9}, {4, 11}},
       {k(1), k(-1), k(1), k(-1), k(1), k(-1), xv(4), xv(3), xv(9, -1), xv(8, -1), k(1)},
       {"MIX1.STREQN_OVERBAL", "MIX1.STREQN_COMPBAL_C2", "MIX1.STREQN_COMPBAL_C1",
        "MIX1.STREQN_ENERBAL"}},
      {"no overall balance and no component: the energy balance alone", Family::stream_set,
       {0, 1, {"H1"}, 1, {}, {1, 2}}, {}, 0, 1, 1, {1, 5},
       {{{1, 3, 4}, {-1, 9, 10}, {1, 6}}},
       {{2, 3}, {2, 4}, {2, 9}, {2, 10}, {2, 6}},
       {xv(4), xv(3), xv(10, -1), xv(9, -1), k(1)},
       {"MIX1.STREQN_ENERBAL"}},
      {"a block without streams: the overall balance with empty sums", Family::stream_set,
       {0, 0, {}, 0, {}, {1}}, {}, -1, 0, 0, {1, 0}, {{}}, {}, {},
       {"MIX1.STREQN_OVERBAL"}},

      // The fraction form: two entries per stream in a component row, the
      // derivatives of FT * z.  Inlet: FT 1, H 4, fractions 6, 7; outlet: FT 8,
      // H 11, fractions 13, 14.
      {"fraction form: total-flow column with z, fraction column with FT", Family::stream_set,
       {2, 1, {}, 1, {}, {1, 3}}, {3}, -1, 0, 0, {3, 10},
       {{{1, 1}, {-1, 8}}, {{1, 1, 7}, {-1, 8, 14}}, {{1, 1, 4}, {-1, 8, 11}}},
       {{1, 1}, {1, 8}, {2, 1}, {2, 7}, {2, 8}, {2, 14}, {3, 1}, {3, 4}, {3, 8}, {3, 11}},
       {k(1), k(-1), xv(7), xv(1), xv(14, -1), xv(8, -1), xv(4), xv(1), xv(11, -1), xv(8, -1)},
       {"MIX1.STREQN_OVERBAL", "MIX1.STREQN_COMPBAL_C3", "MIX1.STREQN_ENERBAL"}},
      {"fraction form, every form number: form 1", Family::stream_set,
       {1, 1, {}, 0, {}, {1, 3}}, {1}, 0, 0, 0, {2, 4},
       {{{1, 1, 6}}, {{1, 1, 4}}},
       {{1, 1}, {1, 6}, {2, 1}, {2, 4}},
       {xv(6), xv(1), xv(4), xv(1)},
       {"MIX1.STREQN_COMPBAL_C1", "MIX1.STREQN_ENERBAL"}},
      {"fraction form, every form number: form 3", Family::stream_set,
       {3, 1, {}, 0, {}, {1, 3}}, {1}, 0, 0, 0, {2, 4},
       {{{1, 1, 6}}, {{1, 1, 4}}},
       {{1, 1}, {1, 6}, {2, 1}, {2, 4}},
       {xv(6), xv(1), xv(4), xv(1)},
       {"MIX1.STREQN_COMPBAL_C1", "MIX1.STREQN_ENERBAL"}},

      // Components without a position: the row is 0, its entries stand at
      // the stream's total-flow column (and in the fraction form its molar
      // volume), with the values +-1 of any component in the component-flow
      // form and 0 in the fraction form.
      {"a component outside the subset", Family::stream_set,
       {0, 1, {}, 1, {}, {1, 3}}, {2, 3}, 0, 0, 0, {3, 8},
       {{}, {{1, 2}, {-1, 7}}, {{1, 3, 4}, {-1, 8, 9}}},
       {{1, 3}, {1, 8}, {2, 2}, {2, 7}, {3, 3}, {3, 4}, {3, 8}, {3, 9}},
       {k(1), k(-1), k(1), k(-1), xv(4), xv(3), xv(9, -1), xv(8, -1)},
       {"MIX1.STREQN_COMPBAL_C2", "MIX1.STREQN_COMPBAL_C3", "MIX1.STREQN_ENERBAL"}},
      {"a component outside the subset, fraction form", Family::stream_set,
       {1, 1, {}, 1, {}, {1, 3}}, {2}, 0, 0, 0, {2, 8},
       {{}, {{1, 1, 4}, {-1, 8, 11}}},
       {{1, 1}, {1, 5}, {1, 8}, {1, 12}, {2, 1}, {2, 4}, {2, 8}, {2, 11}},
       {k(0), k(0), k(0), k(0), xv(4), xv(1), xv(11, -1), xv(8, -1)},
       {"MIX1.STREQN_COMPBAL_C2", "MIX1.STREQN_ENERBAL"}},
      {"component indices 0, -1 and beyond the components", Family::stream_set,
       {0, 1, {}, 0, {}, {1}}, {0, -1, kNcomp + 1}, 0, 0, 0, {4, 5},
       {{}, {}, {}, {{1, 2, 3}}},
       {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {4, 3}},
       {k(1), k(1), k(1), xv(3), xv(2)},
       // The names are U3SEL's: kind 0 and a number beyond the components
       // name no balance, kind -1 is the overall balance's name.
       {"MIX1.STREQN_", "MIX1.STREQN_OVERBAL", "MIX1.STREQN_", "MIX1.STREQN_ENERBAL"}},
      {"component balances without an inlet material stream", Family::stream_set,
       {0, 0, {"H1"}, 1, {}, {1, 2}}, {1}, -1, 0, 0, {3, 5},
       {{{-1, 4}}, {}, {{-1, 4, 5}, {1, 1}}},
       {{1, 4}, {2, 4}, {3, 4}, {3, 5}, {3, 1}},
       {k(-1), k(-1), xv(5, -1), xv(4, -1), k(1)},
       {"MIX1.STREQN_OVERBAL", "MIX1.STREQN_COMPBAL_C1", "MIX1.STREQN_ENERBAL"}},

      // A stream whose NZC is below the component's position: its term is 0,
      // its entry at its total-flow column (+-1 in the component-flow form,
      // 0 twice in the fraction form).  Inlet 1: flows 1-3, FT 4, H 5; inlet
      // 2 with NZC 1: flow 7, FT 8, H 9; outlet: flows 11-13, FT 14, H 15.
      {"a stream whose NZC is below the component's position", Family::stream_set,
       {0, 2, {}, 1, {}, {1, 2, 3}}, {1, 2}, -1, 0, 0, {4, 15},
       {{{1, 4}, {1, 8}, {-1, 14}}, {{1, 1}, {1, 7}, {-1, 11}}, {{1, 2}, {-1, 12}},
        {{1, 4, 5}, {1, 8, 9}, {-1, 14, 15}}},
       {{1, 4}, {1, 8}, {1, 14}, {2, 1}, {2, 7}, {2, 11}, {3, 2}, {3, 8}, {3, 12},
        {4, 4}, {4, 5}, {4, 8}, {4, 9}, {4, 14}, {4, 15}},
       {k(1), k(1), k(-1), k(1), k(1), k(-1), k(1), k(1), k(-1),
        xv(5), xv(4), xv(9), xv(8), xv(15, -1), xv(14, -1)},
       {"MIX1.STREQN_OVERBAL", "MIX1.STREQN_COMPBAL_C1", "MIX1.STREQN_COMPBAL_C2",
        "MIX1.STREQN_ENERBAL"}, kIcbalSize, {{2, 0, 1}}},
      {"the same through the mass balances", Family::mass,
       {0, 2, {}, 1, {}, {1, 2, 3}}, {1, 2}, -1, 0, 0, {3, 9},
       {{{1, 4}, {1, 8}, {-1, 14}}, {{1, 1}, {1, 7}, {-1, 11}}, {{1, 2}, {-1, 12}}},
       {{1, 4}, {1, 8}, {1, 14}, {2, 1}, {2, 7}, {2, 11}, {3, 2}, {3, 8}, {3, 12}},
       {k(1), k(1), k(-1), k(1), k(1), k(-1), k(1), k(1), k(-1)},
       {"MIX1.STREQN_OVERBAL", "MIX1.STREQN_COMPBAL_C1", "MIX1.STREQN_COMPBAL_C2"},
       kIcbalSize, {{2, 0, 1}}},
      // Fraction form.  Inlet: FT 1, H 4, fractions 6-8; outlet with NZC 1:
      // FT 9, H 12, V 13, fraction 14.
      {"a stream whose NZC is below the component's position, fraction form",
       Family::stream_set, {1, 1, {}, 1, {}, {1, 2, 3}}, {2}, 0, 0, 0, {2, 8},
       {{{1, 1, 7}}, {{1, 1, 4}, {-1, 9, 12}}},
       {{1, 1}, {1, 7}, {1, 9}, {1, 13}, {2, 1}, {2, 4}, {2, 9}, {2, 12}},
       {xv(7), xv(1), k(0), k(0), xv(4), xv(1), xv(12, -1), xv(9, -1)},
       {"MIX1.STREQN_COMPBAL_C2", "MIX1.STREQN_ENERBAL"}, kIcbalSize, {{2, 1, 1}}},
      // Inlets in the component-flow form (1-6, 7-12), the outlet in the
      // fraction form (FT 13, H 16, V 17, fractions 18-20): the inlets'
      // entries are +-1 also for the component outside the subset.
      {"component-flow inlets and a fraction-form outlet, a component outside the subset",
       Family::stream_set, {0, 2, {}, 1, {}, {1, 2, 3}}, {2, 5}, 0, 0, 0, {3, 12},
       {{{1, 2}, {1, 8}, {-1, 13, 19}}, {}, {{1, 4, 5}, {1, 10, 11}, {-1, 13, 16}}},
       {{1, 2}, {1, 8}, {1, 13}, {1, 19}, {2, 4}, {2, 10}, {2, 13}, {2, 17},
        {3, 4}, {3, 5}, {3, 10}, {3, 11}, {3, 13}, {3, 16}},
       {k(1), k(1), xv(19, -1), xv(13, -1), k(1), k(1), k(0), k(0),
        xv(5), xv(4), xv(11), xv(10), xv(16, -1), xv(13, -1)},
       {"MIX1.STREQN_COMPBAL_C2", "MIX1.STREQN_COMPBAL_C5", "MIX1.STREQN_ENERBAL"},
       kIcbalSize, {{3, 1}}},
  };
  return cases;
}

TEST_F(BalancesTest, WorkedExamplesAndTheirEdges) {
  for (const ExampleCase &c : example_cases()) {
    SCOPED_TRACE(std::string(name_of(c.family)) + ": " + c.what);
    const BlockSpec &s = c.block;
    Block b = build(s.eoform, s.nmin, s.qin, s.nmout, s.qout, s.subset);
    apply(b, c.tweaks);
    const Reals x = numbered_x(b.ny);
    const std::int64_t ncbal = ncbal_of(c.icbal, c.ncbal);

    const Counts n = counts(c.family, b, ncbal, c.lovbal);
    EXPECT_EQ(n.nf, c.counts.nf);
    EXPECT_EQ(n.nz, c.counts.nz);

    const Written w = run(c.family, b, c.icbal, c.lovbal, x, c.neq0, c.njac0, 40, ncbal);
    const auto nrows = static_cast<std::int64_t>(c.resid.size());
    const auto nentries = static_cast<std::int64_t>(c.pattern.size());
    EXPECT_EQ(w.neq_res, c.neq0 + nrows);
    EXPECT_EQ(w.neq_pat, c.neq0 + nrows);
    EXPECT_EQ(w.njac_pat, c.njac0 + nentries);
    ASSERT_EQ(w.resid.size(), c.resid.size());
    for (std::size_t i = 0; i < c.resid.size(); ++i)
      EXPECT_EQ(w.resid[i], eval(c.resid[i], x)) << "row " << c.neq0 + 1 + std::int64_t(i);
    ASSERT_EQ(w.irow.size(), c.pattern.size());
    for (std::size_t e = 0; e < c.pattern.size(); ++e) {
      EXPECT_EQ(w.irow[e], c.pattern[e].first) << "entry " << e + 1;
      EXPECT_EQ(w.icol[e], c.pattern[e].second) << "entry " << e + 1;
    }
    // U3_MBAL_JAC sees no x: only the component-flow cases have its values.
    if (c.family != Family::mass || s.eoform == 0) {
      EXPECT_EQ(w.njac_jac, c.njac0 + nentries);
      ASSERT_EQ(w.vjac.size(), c.values.size());
      for (std::size_t e = 0; e < c.values.size(); ++e)
        EXPECT_EQ(w.vjac[e], eval(c.values[e], x)) << "value " << e + 1;
    }

    Words enames(kNword * 12, kSentinelWord);
    const std::int64_t nn = names(c.family, b, c.icbal, c.lovbal, 0, enames, ncbal);
    ASSERT_EQ(nn, static_cast<std::int64_t>(c.names.size()));
    for (std::int64_t k = 1; k <= nn; ++k)
      EXPECT_EQ(name_at(enames, k), c.names[static_cast<std::size_t>(k - 1)]);
    EXPECT_EQ(enames[static_cast<std::size_t>(nn * kNword)], kSentinelWord);
  }
}

TEST_F(BalancesTest, JacobianValuesWhateverIcbalHolds) {
  // In the component-flow form U3SJAC does not read ICBAL: its component
  // rows are +-1 per stream whatever the list holds, a placeholder of one
  // word (as a Fortran caller passes for an argument that is not read) and
  // none at all included.  Two inlets, one outlet, a heat stream in, a work
  // stream out; NCBAL 3 and the overall balance.
  struct Case {
    const char *what;
    Words icbal;  // empty: null
  };
  const std::vector<Case> cases = {
      {"the list itself", {1, 2, 3}},
      {"a placeholder of one word", {0}},
      {"null", {}},
      {"components outside the subset", {4, 5, 6}},
      {"indices 0, -1 and beyond the components", {0, -1, kNcomp + 1}},
  };
  const Block b = build(0, 2, {"H1"}, 1, {"W1"}, {1, 2, 3});
  const Reals x = numbered_x(b.ny);
  const std::int64_t ncbal = 3;
  const u3_logical yes = -1;
  // Overall and three component rows: 1, 1, -1 each; the energy row after.
  Reals want;
  for (int r = 0; r < 4; ++r) want.insert(want.end(), {1.0, 1.0, -1.0});
  // Inlets at 1 and 7 (FT 4, 10; H 5, 11), the heat stream at 13, the
  // outlet at 14 (FT 17, H 18), the work stream at 20.
  want.insert(want.end(), {x[4], x[3], x[10], x[9], -x[17], -x[16], 1.0, 1.0});
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Reals v(want.size() + 1, kSentinel);
    std::int64_t njac = 0;
    U3SJAC(&b.nmin, &b.nqin, &b.nmout, &b.nqout, b.pmin(), b.pqin(), b.pmout(), b.pqout(),
           &ncbal, c.icbal.empty() ? nullptr : c.icbal.data(), &yes, x.data(), &njac, v.data());
    EXPECT_EQ(njac, static_cast<std::int64_t>(want.size()));
    EXPECT_EQ(v.back(), kSentinel);
    v.pop_back();
    EXPECT_EQ(v, want);
  }
}

TEST_F(BalancesTest, NullIcbalReadsAsComponentsWithoutAPosition) {
  // The residuals and patterns need the components; given none (a null
  // ICBAL with NCBAL 2), each row is a component without a position:
  // residual 0, entries at the streams' total flows.
  const Block b = build(0, 1, {}, 1, {}, {1, 2});
  const Reals x = numbered_x(b.ny);
  const Written w = run(Family::stream_set, b, {}, 0, x, 0, 0, 20, 2);
  EXPECT_EQ(w.resid, (Reals{0.0, 0.0, 3.5 * 4.5 - 8.5 * 9.5}));
  EXPECT_EQ(w.icol, (Words{3, 8, 3, 8, 3, 4, 8, 9}));
  EXPECT_EQ(w.vjac, (Reals{1, -1, 1, -1, 4.5, 3.5, -9.5, -8.5}));
  const Written m = run(Family::mass, b, {}, 0, x, 0, 0, 20, 2);
  EXPECT_EQ(m.resid, (Reals{0.0, 0.0}));
  EXPECT_EQ(m.icol, (Words{3, 8, 3, 8}));
}

// ---- blocks of more streams than one chunk ----------------------------------------

// The stream-set equations of block B as their rules give them, straight
// from the descriptors, each stream on its own: the overall balance, the
// components of ICBAL at their positions in SUBSET (the first inlet's),
// the energy balance with information streams of the signs QSIGN (inlets,
// then outlets: +1 heat, -1 other).
Written by_the_rules(const Block &b, const Words &subset, const Words &icbal, bool overall,
                     const Reals &x, const std::vector<double> &qsign) {
  struct Stream {
    std::int64_t kf, nzc;
    bool fraction, inlet;
    std::int64_t ft() const { return fraction ? kf : kf + nzc; }
    std::int64_t h() const { return fraction ? kf + 3 : kf + nzc + 1; }
    std::int64_t comp(std::int64_t p) const { return fraction ? kf + p + 4 : kf + p - 1; }
  };
  std::vector<Stream> m;
  for (const Words *d : {&b.dmin, &b.dmout})
    for (std::size_t k = 0; k < d->size(); k += kDesc) {
      std::int64_t nzc = 0, form = 0;
      U3_MSTRM_NZC(d->data() + k, &nzc);
      U3_MSTRM_STRMFORM(d->data() + k, &form);
      m.push_back({(*d)[k], nzc, form >= 1 && form <= 3, d == &b.dmin});
    }
  const auto xv = [&](std::int64_t k) { return x[std::size_t(k - 1)]; };
  Written w;
  std::int64_t row = 0;
  const auto entry = [&](std::int64_t column, double value) {
    w.irow.push_back(row);
    w.icol.push_back(column);
    w.vjac.push_back(value);
  };
  if (overall) {
    ++row;
    double in = 0, out = 0;
    for (const Stream &s : m) {
      (s.inlet ? in : out) += xv(s.ft());
      entry(s.ft(), s.inlet ? 1.0 : -1.0);
    }
    w.resid.push_back(in - out);
  }
  for (const std::int64_t c : icbal) {
    ++row;
    const auto at = std::find(subset.begin(), subset.end(), c);
    std::int64_t p = at == subset.end() ? 0 : std::int64_t(at - subset.begin()) + 1;
    if (m.empty() || !m[0].inlet || p > m[0].nzc) p = 0;
    double in = 0, out = 0;
    for (const Stream &s : m) {
      const double sign = s.inlet ? 1.0 : -1.0;
      const std::int64_t ps = p <= s.nzc ? p : 0;
      if (!s.fraction) {
        if (ps > 0) (s.inlet ? in : out) += xv(s.comp(ps));
        entry(ps > 0 ? s.comp(ps) : s.ft(), sign);
        continue;
      }
      if (ps > 0) (s.inlet ? in : out) += xv(s.ft()) * xv(s.comp(ps));
      entry(s.ft(), ps > 0 ? sign * xv(s.comp(ps)) : 0.0);
      entry(ps > 0 ? s.comp(ps) : s.kf + 4, ps > 0 ? sign * xv(s.ft()) : 0.0);
    }
    w.resid.push_back(in - out);
  }
  ++row;
  double hin = 0, hout = 0, qin = 0, qout = 0;
  for (const Stream &s : m) {
    const double sign = s.inlet ? 1.0 : -1.0;
    (s.inlet ? hin : hout) += xv(s.ft()) * xv(s.h());
    entry(s.ft(), sign * xv(s.h()));
    entry(s.h(), sign * xv(s.ft()));
  }
  std::size_t q = 0;
  for (const Words *d : {&b.dqin, &b.dqout})
    for (std::size_t k = 0; k < d->size(); k += kDesc, ++q) {
      const bool inlet = d == &b.dqin;
      (inlet ? qin : qout) += qsign[q] * xv((*d)[k]);
      entry((*d)[k], inlet ? qsign[q] : -qsign[q]);
    }
  w.resid.push_back(((hin - hout) + qin) - qout);
  w.neq_res = w.neq_pat = row;
  w.njac_pat = w.njac_jac = std::int64_t(w.vjac.size());
  return w;
}

TEST_F(BalancesTest, BlocksOfMoreStreamsThanOneChunk) {
  // The balances read the streams in chunks of 256; these blocks cross a
  // chunk's end among the inlets, at the change to the outlets, and among
  // the outlets.  ICBAL: a group of four components in every stream, a
  // group with one outside the subset, and one more.  Every row, entry and
  // value as the rules give them (x(k) = k + 0.5: every sum is exact).
  struct Case {
    const char *what;
    std::int64_t eoform, nmin, nmout;
    std::vector<Tweak> tweaks;
  };
  const std::vector<Case> cases = {
      {"261 inlets", 0, 261, 0, {}},
      {"255 inlets and 6 outlets: the chunk ends among the outlets", 0, 255, 6, {}},
      {"256 inlets and 5 outlets: the chunk ends at the inlets' end", 0, 256, 5, {}},
      {"2 inlets and 259 outlets", 0, 2, 259, {}},
      {"261 inlets and 2 outlets in the fraction form", 2, 261, 2, {}},
      {"261 inlets, the 259th with NZC 2, below positions 3 to 5", 0, 261, 1, {{259, 0, 2}}},
      {"261 inlets, the 258th in the fraction form", 0, 261, 1, {{258, 1}}},
      {"261 inlets, the 3rd in the fraction form", 0, 261, 1, {{3, 1}}},
  };
  const Words subset = {1, 2, 3, 4, 5}, icbal = {1, 2, 3, 4, 5, 9, 2, 3, 4};
  const auto ncbal = std::int64_t(icbal.size());
  for (const Case &c : cases) {
    for (const u3_logical lovbal : {u3_logical{-1}, u3_logical{0}}) {
      SCOPED_TRACE(std::string(c.what) + (lovbal ? ", overall balance" : ""));
      Block b = build(c.eoform, c.nmin, {"H1"}, c.nmout, {"W1"}, subset);
      apply(b, c.tweaks);
      const Reals x = numbered_x(b.ny);
      const Written want = by_the_rules(b, subset, icbal, lovbal != 0, x, {1.0, -1.0});
      const Written s = run(Family::stream_set, b, icbal, lovbal, x, 0, 0, want.vjac.size() + 8);
      EXPECT_EQ(s.neq_res, want.neq_res);
      EXPECT_EQ(s.resid, want.resid);
      EXPECT_EQ(s.irow, want.irow);
      EXPECT_EQ(s.icol, want.icol);
      EXPECT_EQ(s.vjac, want.vjac);
      // The mass balances alone: the same rows and entries.
      const Written m = run(Family::mass, b, icbal, lovbal, x, 0, 0, want.vjac.size() + 8);
      const auto rows = std::size_t(ncbal + (lovbal ? 1 : 0));
      ASSERT_EQ(m.resid.size(), rows);
      EXPECT_TRUE(std::equal(m.resid.begin(), m.resid.end(), want.resid.begin()));
      ASSERT_LE(m.icol.size(), want.icol.size());
      EXPECT_TRUE(std::equal(m.icol.begin(), m.icol.end(), want.icol.begin()));
      EXPECT_TRUE(std::equal(m.irow.begin(), m.irow.end(), want.irow.begin()));
      if (c.eoform == 0 && c.tweaks.empty()) {
        EXPECT_TRUE(std::equal(m.vjac.begin(), m.vjac.end(), want.vjac.begin()));
      }
      // Without a fraction-form stream, a placeholder ICBAL gives the same values.
      const bool any_fraction =
          c.eoform != 0 ||
          std::any_of(c.tweaks.begin(), c.tweaks.end(), [](const Tweak &t) { return t.form != 0; });
      if (!any_fraction) {
        const Words placeholder = {0};
        Reals v(want.vjac.size() + 1, kSentinel);
        std::int64_t njac = 0;
        U3SJAC(&b.nmin, &b.nqin, &b.nmout, &b.nqout, b.pmin(), b.pqin(), b.pmout(), b.pqout(),
               &ncbal, placeholder.data(), &lovbal, x.data(), &njac, v.data());
        EXPECT_EQ(v.back(), kSentinel);
        v.pop_back();
        EXPECT_EQ(v, want.vjac) << "placeholder ICBAL";
      }
    }
  }
}

// ---- residuals bit for bit ------------------------------------------------------

TEST_F(BalancesTest, ResidualsBitForBitInTheOrderOfTheirTerms) {
  // Each row is inlets minus outlets, each sum over its streams in their
  // order; the energy row is ((hin - hout) + qin) - qout.  The values are
  // chosen so that another order rounds differently (checked first), and
  // the residuals are compared with ==.  A material stream's flow F stands
  // for its total flow and for the flow of its first component (in the
  // fraction form: FT = F, z = 1); its enthalpy is H.
  struct Material {
    double f, h;
  };
  struct Case {
    const char *what;
    std::int64_t eoform;
    std::vector<Material> in, out;
    std::vector<std::pair<std::string, double>> qin, qout;  // stream, value
    double mass;    // want: the overall row and every component row
    double energy;  // want: the energy row
    std::pair<double, double> apart;  // a row in its order and in another
  };
  const double e = 1e-16;
  const std::vector<Case> cases = {
      {"the inlets summed in their order, then the outlets", 0,
       {{e, 0}, {e, 0}, {1, 0}}, {{1, 0}, {e, 0}}, {}, {},
       ((e + e) + 1) - (1 + e), 0, {((e + e) + 1) - (1 + e), ((1 + e) + e) - (1 + e)}},
      {"not one sum running over inlets and outlets", 0,
       {{e, 0}, {e, 0}, {1, 0}}, {{1, 0}, {e, 0}}, {}, {},
       ((e + e) + 1) - (1 + e), 0, {((e + e) + 1) - (1 + e), (((e + e) + 1) - 1) - e}},
      {"the same in the fraction form", 1,
       {{e, 0}, {e, 0}, {1, 0}}, {{1, 0}, {e, 0}}, {}, {},
       ((e + e) + 1) - (1 + e), 0, {((e + e) + 1) - (1 + e), ((1 + e) + e) - (1 + e)}},
      {"energy: the inlet duty after the outlets' enthalpy", 0,
       {{2, 0.5}}, {{4, 0.25}}, {{"H1", e}}, {{"H2", 3 * e}},
       2.0 - 4.0, ((1.0 - 1.0) + e) - 3 * e,
       {((1.0 - 1.0) + e) - 3 * e, ((1.0 + e) - 1.0) - 3 * e}},
      {"energy: the outlet sum taken out last", 0,
       {{4, 0.5}}, {{4, 0.25}}, {{"H1", e}}, {{"W1", e}},
       0, ((2.0 - 1.0) + e) - (-e), {((2.0 - 1.0) + e) - (-e), (2.0 - 1.0) + (e - (-e))}},
      {"energy: each sum over its streams in order", 0,
       {{e, 1}, {e, 1}, {1, 1}}, {{1, 1}}, {{"H1", e}, {"H2", e}, {"W1", -1}}, {{"H3", 1}},
       ((e + e) + 1) - 1, ((((e + e) + 1) - 1) + ((e + e) + 1)) - 1,
       {((((e + e) + 1) - 1) + ((e + e) + 1)) - 1, ((((1 + e) + e) - 1) + ((1 + e) + e)) - 1}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The row tells the orders apart.
    EXPECT_NE(c.apart.first, c.apart.second);
    std::vector<std::string> qin, qout;
    for (const auto &q : c.qin) qin.push_back(q.first);
    for (const auto &q : c.qout) qout.push_back(q.first);
    const auto nin = std::int64_t(c.in.size()), nout = std::int64_t(c.out.size());
    const Block b = build(c.eoform, nin, qin, nout, qout, {1, 2});
    Reals x(std::size_t(b.ny), 0.0);
    const auto set = [&](std::int64_t k, double v) { x[std::size_t(k - 1)] = v; };
    const auto material = [&](const Words &d, const std::vector<Material> &ms) {
      for (std::size_t s = 0; s < ms.size(); ++s) {
        const std::int64_t *desc = d.data() + s * kDesc;
        const std::int64_t one = 1;
        set(U3_MSTRM_KFT(desc), ms[s].f);
        set(U3_MSTRM_KH(desc), ms[s].h);
        // The first component: its flow, or in the fraction form z = 1.
        if (c.eoform == 0) {
          set(U3_MSTRM_KFI(desc, &one), ms[s].f);
        } else {
          set(desc[0] + 5, 1.0);
        }
      }
    };
    material(b.dmin, c.in);
    material(b.dmout, c.out);
    for (std::size_t s = 0; s < c.qin.size(); ++s)
      set(U3_ISTRM_KF(b.dqin.data() + s * kDesc), c.qin[s].second);
    for (std::size_t s = 0; s < c.qout.size(); ++s)
      set(U3_ISTRM_KF(b.dqout.data() + s * kDesc), c.qout[s].second);
    // The overall balance, and the first component balanced five times: a
    // group of four rows summed side by side, then one on its own.
    const Words icbal = {1, 1, 1, 1, 1};
    const Reals want_mass(6, c.mass);
    const Written s = run(Family::stream_set, b, icbal, -1, x, 0, 0, 128);
    const Written m = run(Family::mass, b, icbal, -1, x, 0, 0, 128);
    const Written en = run(Family::energy, b, icbal, -1, x, 0, 0, 128);
    Reals want = want_mass;
    want.push_back(c.energy);
    EXPECT_EQ(s.resid, want);
    EXPECT_EQ(m.resid, want_mass);
    EXPECT_EQ(en.resid, Reals{c.energy});
  }
}

// ---- the energy balance's existence ----------------------------------------------

TEST_F(BalancesTest, EnergyBalanceExistsByTheCountsSummedAsGiven) {
  // The four counts are summed as they are given: a negative one offsets
  // the others.  A count below 0 gives no stream of its own.  The block
  // built has two inlets, a heat stream in, one outlet and a work stream
  // out; each case passes counts up to those.
  struct Case {
    std::int64_t nmin, nqin, nmout, nqout;
    bool exists;
    std::int64_t entries;  // of the energy row when it exists
  };
  const std::vector<Case> cases = {
      {2, -5, 0, 0, false, 0},
      {2, -2, 0, 0, false, 0},
      {2, -1, 0, 0, true, 4},
      {0, 1, 0, -1, false, 0},
      {-3, 1, 1, 1, false, 0},
      {-1, 1, 1, 0, true, 3},
      {0, 0, 0, 1, true, 1},
      {0, 0, 0, 0, false, 0},
  };
  const Block built = build(0, 2, {"H1"}, 1, {"W1"}, {1, 2});
  const Reals x = numbered_x(built.ny);
  const std::int64_t zero = 0;
  const u3_logical no = 0;
  const double one = 1.0;
  for (const Case &c : cases) {
    SCOPED_TRACE("counts " + std::to_string(c.nmin) + ", " + std::to_string(c.nqin) + ", " +
                 std::to_string(c.nmout) + ", " + std::to_string(c.nqout));
    Block b = built;
    b.nmin = c.nmin;
    b.nqin = c.nqin;
    b.nmout = c.nmout;
    b.nqout = c.nqout;
    const std::int64_t rows = c.exists ? 1 : 0;
    std::int64_t nf = -1, snf = -1;
    U3_EBAL_NF(&b.nmin, &b.nqin, &b.nmout, &b.nqout, &nf);
    U3SNF(&b.nmin, &b.nqin, &b.nmout, &b.nqout, &zero, &no, &snf);
    EXPECT_EQ(nf, rows);
    EXPECT_EQ(snf, rows);
    for (Family f : {Family::energy, Family::stream_set}) {
      SCOPED_TRACE(name_of(f));
      const Written w = run(f, b, {}, 0, x, 2, 3, 16);
      EXPECT_EQ(w.neq_res, 2 + rows);
      EXPECT_EQ(w.neq_pat, 2 + rows);
      EXPECT_EQ(w.njac_pat, 3 + c.entries);
      EXPECT_EQ(w.njac_jac, 3 + c.entries);
      Words enames(kNword * 4, kSentinelWord);
      EXPECT_EQ(names(f, b, {}, 0, 0, enames), rows);
    }
    Reals escl(4, kSentinel);
    std::int64_t neq = 1;
    U3_EBAL_SCL(&b.nmin, &b.nqin, &b.nmout, &b.nqout, &one, &one, &neq, escl.data());
    EXPECT_EQ(neq, 1 + rows);
    neq = 1;
    U3SETF(&b.nmin, &b.nqin, &b.nmout, &b.nqout, &one, &one, &one, &one, &zero, &no, &neq,
           escl.data());
    EXPECT_EQ(neq, 1 + rows);
  }
}

TEST_F(BalancesTest, FractionFormCountedTwicePerComponentRowByTheBuildForm) {
  // U3SNNZ and U3_MBAL_NZ see no descriptor: the form of the build is what
  // they count.  Two inlets, one outlet, one heat stream, NCBAL 3, LOVBAL.
  struct Case {
    std::int64_t eoform, snnz, mbal_nz;
  };
  const std::vector<Case> cases = {
      {0, 19, 12},  // 3 + 9 + 6 + 1
      {1, 28, 21},  // 3 + 18 + 6 + 1
      {2, 28, 21},
      {3, 28, 21},
      {7, 28, 21},  // out of range: form 1
      {-1, 28, 21},
  };
  const std::int64_t nmin = 2, nqin = 1, nmout = 1, nqout = 0, ncbal = 3;
  const u3_logical yes = -1;
  for (const Case &c : cases) {
    SCOPED_TRACE("EOFORM " + std::to_string(c.eoform));
    U3_SET_EOFORM(&c.eoform);
    std::int64_t nz = -1, mnz = -1;
    U3SNNZ(&nmin, &nqin, &nmout, &nqout, &ncbal, &yes, &nz);
    U3_MBAL_NZ(&nmin, &nmout, &ncbal, &yes, &mnz);
    EXPECT_EQ(nz, c.snnz);
    EXPECT_EQ(mnz, c.mbal_nz);
  }
}

TEST_F(BalancesTest, MassJacobianWithoutXIsNaNForFractionFormComponentRows) {
  // Two inlets and one outlet, the overall balance and two components: the
  // overall values stay exact; each stream's two component entries are NaN.
  const std::int64_t nmin = 2, nmout = 1, ncbal = 2, form = 2;
  const u3_logical yes = -1;
  U3_SET_EOFORM(&form);
  Reals v(20, kSentinel);
  std::int64_t njac = 1;
  U3_MBAL_JAC(&nmin, &nmout, &ncbal, &yes, &njac, v.data());
  ASSERT_EQ(njac, 1 + 3 + 2 * 2 * 3);
  EXPECT_EQ(v[0], kSentinel);
  EXPECT_EQ(v[1], 1.0);
  EXPECT_EQ(v[2], 1.0);
  EXPECT_EQ(v[3], -1.0);
  for (std::int64_t k = 5; k <= njac; ++k) EXPECT_TRUE(std::isnan(v[std::size_t(k - 1)])) << k;
  EXPECT_EQ(v[std::size_t(njac)], kSentinel);
}

TEST_F(BalancesTest, ComponentRowsWithoutAPositionMap) {
  // The MSIDX bead is gone after the build: the descriptors' slot resolves
  // nowhere and every component row is 0, at the streams' total flows, with
  // the values +-1 of the component-flow form.
  const Block b = build(0, 1, {}, 1, {}, {1, 2});
  U3_MSIDX_MB_DESTROY();
  const Reals x = numbered_x(b.ny);
  const Written w = run(Family::stream_set, b, {1, 2}, 0, x, 0, 0, 20);
  EXPECT_EQ(w.resid, (Reals{0.0, 0.0, 3.5 * 4.5 - 8.5 * 9.5}));
  EXPECT_EQ(w.icol, (Words{3, 8, 3, 8, 3, 4, 8, 9}));
  EXPECT_EQ(w.vjac, (Reals{1, -1, 1, -1, 4.5, 3.5, -9.5, -8.5}));
}

TEST_F(BalancesTest, FractionFormResidualOfAStreamAtKf20) {
  // A component at position 3 of a fraction-form stream whose KF is 20:
  // its flow is x(20) * x(27), its entries (20, x(27)) and (27, x(20)).
  Block b = build(1, 1, {}, 0, {}, {1, 2, 3});
  b.dmin[0] = 20;
  const Reals x = numbered_x(40);
  for (Family f : {Family::mass, Family::stream_set}) {
    SCOPED_TRACE(name_of(f));
    const Written w = run(f, b, {3}, 0, x, 0, 0, 10);
    ASSERT_FALSE(w.resid.empty());
    EXPECT_EQ(w.resid[0], 20.5 * 27.5);
    ASSERT_GE(w.icol.size(), 2u);
    EXPECT_EQ(w.icol[0], 20);
    EXPECT_EQ(w.icol[1], 27);
    if (f == Family::stream_set) {
      EXPECT_EQ(w.vjac[0], 27.5);
      EXPECT_EQ(w.vjac[1], 20.5);
    }
  }
}

TEST_F(BalancesTest, ScaleFactors) {
  // FSCL 2, HSCL 3: every mass balance 2, the energy balance 6, written only
  // when the block has a stream.
  struct Case {
    std::int64_t nmin, nqin, ncbal;
    u3_logical lovbal;
    Reals mass, energy;
  };
  const std::vector<Case> cases = {
      {1, 0, 2, -1, {2, 2, 2}, {6}},
      {0, 1, 0, -1, {2}, {6}},
      {0, 0, 3, 0, {2, 2, 2}, {}},
      {1, 1, -2, 0, {}, {6}},
  };
  const double fscl = 2, hscl = 3;
  const std::int64_t zero = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE("NMIN " + std::to_string(c.nmin) + " NQIN " + std::to_string(c.nqin) +
                 " NCBAL " + std::to_string(c.ncbal));
    Reals e(12, kSentinel);
    std::int64_t neq = 4;
    U3_MBAL_SCL(&fscl, &c.ncbal, &c.lovbal, &neq, e.data());
    EXPECT_EQ(neq, 4 + static_cast<std::int64_t>(c.mass.size()));
    U3_EBAL_SCL(&c.nmin, &c.nqin, &zero, &zero, &fscl, &hscl, &neq, e.data());
    Reals want(4, kSentinel);
    want.insert(want.end(), c.mass.begin(), c.mass.end());
    want.insert(want.end(), c.energy.begin(), c.energy.end());
    want.resize(12, kSentinel);
    EXPECT_EQ(e, want);
    EXPECT_EQ(neq, 4 + static_cast<std::int64_t>(c.mass.size() + c.energy.size()));
  }
}

// ---- running counters ------------------------------------------------------------

TEST_F(BalancesTest, CountersThatWouldPlaceItemsOutsideTheArrays) {
  // A negative counter appends nothing and stays; a counter whose last item
  // would not fit becomes the largest INTEGER, with nothing written.
  const Block b = build(0, 1, {"H1"}, 1, {}, {1, 2});
  const Reals x = numbered_x(b.ny);
  const Words icbal = {1, 2};
  const std::int64_t ncbal = 2, nword = kNword;
  const u3_logical yes = -1;
  const Words blkid = id2("MIX1");
  const double one = 1.0;
  struct Counter {
    const char *routine;
    // Calls the routine with NEQ and NJAC as given; the arrays are one item long.
    std::function<void(std::int64_t &neq, std::int64_t &njac, Reals &r, Words &w)> call;
    bool rows, entries;  // which counters it advances
  };
  const std::vector<Counter> routines = {
      {"U3SRES", [&](auto &neq, auto &, Reals &r, Words &) {
         U3SRES(&b.nmin, &b.nqin, &b.nmout, &b.nqout, b.pmin(), b.pqin(), b.pmout(), b.pqout(),
                &ncbal, icbal.data(), &yes, x.data(), &neq, r.data());
       }, true, false},
      {"U3SPAT", [&](auto &neq, auto &njac, Reals &, Words &w) {
         U3SPAT(&b.nmin, &b.nqin, &b.nmout, &b.nqout, b.pmin(), b.pqin(), b.pmout(), b.pqout(),
                &ncbal, icbal.data(), &yes, &neq, &njac, w.data(), w.data());
       }, true, true},
      {"U3SJAC", [&](auto &, auto &njac, Reals &r, Words &) {
         U3SJAC(&b.nmin, &b.nqin, &b.nmout, &b.nqout, b.pmin(), b.pqin(), b.pmout(), b.pqout(),
                &ncbal, icbal.data(), &yes, x.data(), &njac, r.data());
       }, false, true},
      {"U3_MBAL_JAC", [&](auto &, auto &njac, Reals &r, Words &) {
         U3_MBAL_JAC(&b.nmin, &b.nmout, &ncbal, &yes, &njac, r.data());
       }, false, true},
      {"U3_MBAL_NAM", [&](auto &neq, auto &, Reals &, Words &w) {
         U3_MBAL_NAM(&ncbal, &ncbal, blkid.data(), &ncbal, icbal.data(), &yes, &nword, &neq,
                     w.data());
       }, true, false},
      {"U3_MBAL_SCL", [&](auto &neq, auto &, Reals &r, Words &) {
         U3_MBAL_SCL(&one, &ncbal, &yes, &neq, r.data());
       }, true, false},
      {"U3_EBAL_RES", [&](auto &neq, auto &, Reals &r, Words &) {
         U3_EBAL_RES(&b.nmin, &b.nqin, &b.nmout, &b.nqout, b.pmin(), b.pqin(), b.pmout(),
                     b.pqout(), x.data(), &neq, r.data());
       }, true, false},
      {"U3_EBAL_PAT", [&](auto &neq, auto &njac, Reals &, Words &w) {
         U3_EBAL_PAT(&b.nmin, &b.nqin, &b.nmout, &b.nqout, b.pmin(), b.pqin(), b.pmout(),
                     b.pqout(), &neq, &njac, w.data(), w.data());
       }, true, true},
      {"U3_EBAL_JAC", [&](auto &, auto &njac, Reals &r, Words &) {
         U3_EBAL_JAC(&b.nmin, &b.nqin, &b.nmout, &b.nqout, b.pmin(), b.pqin(), b.pmout(),
                     b.pqout(), x.data(), &njac, r.data());
       }, false, true},
      {"U3_EBAL_SCL", [&](auto &neq, auto &, Reals &r, Words &) {
         U3_EBAL_SCL(&b.nmin, &b.nqin, &b.nmout, &b.nqout, &one, &one, &neq, r.data());
       }, true, false},
  };
  struct Start {
    std::int64_t neq, njac;
  };
  for (const Counter &c : routines) {
    for (const Start s : {Start{-1, 0}, Start{0, -3}, Start{kMax - 1, 0}, Start{0, kMax - 2},
                          Start{kMax, kMax}}) {
      SCOPED_TRACE(std::string(c.routine) + " from NEQ " + std::to_string(s.neq) + ", NJAC " +
                   std::to_string(s.njac));
      // What a routine that advances only one counter sees of the other
      // does not matter: it is not passed.
      if (!c.rows && s.neq != 0 && s.njac == 0) continue;
      if (!c.entries && s.njac != 0 && s.neq == 0) continue;
      std::int64_t neq = s.neq, njac = s.njac;
      Reals r(1, kSentinel);
      Words w(kNword, kSentinelWord);
      c.call(neq, njac, r, w);
      EXPECT_EQ(r[0], kSentinel);
      EXPECT_EQ(w, Words(kNword, kSentinelWord));
      const bool negative = (c.rows && s.neq < 0) || (c.entries && s.njac < 0);
      if (negative) {
        EXPECT_EQ(neq, s.neq);
        EXPECT_EQ(njac, s.njac);
        continue;
      }
      if (c.rows) {
        EXPECT_EQ(neq, s.neq > 0 ? kMax : s.neq);
      }
      if (c.entries) {
        EXPECT_EQ(njac, s.njac > 0 ? kMax : s.njac);
      }
    }
  }
}

// ---- the property test over generated blocks --------------------------------------

// A generated block: random numbers of inlet and outlet material streams
// (none included), heat and work streams, a random subset and form, random
// ICBAL (components outside the subset and repeats included) and LOVBAL,
// random x.  In a quarter of the blocks the material streams get forms of
// their own after the build, laid out anew, as a caller who changes
// STRMFORM per stream would.
struct Generated {
  Block block;
  bool uniform = true;  // every stream in the build's form
  std::int64_t eoform = 0;
  Words subset, icbal;
  u3_logical lovbal = 0;
  Reals x;
};

Generated generate(std::mt19937_64 &rng) {
  const auto pick = [&](std::int64_t lo, std::int64_t hi) {
    return std::uniform_int_distribution<std::int64_t>(lo, hi)(rng);
  };
  Generated g;
  for (std::int64_t c = 1; c <= kNcomp; ++c)
    if (pick(0, 2) == 0) g.subset.push_back(c);
  if (g.subset.empty()) g.subset.push_back(pick(1, kNcomp));
  g.eoform = pick(0, 3);
  std::vector<std::string> qin, qout;
  for (std::int64_t k = pick(0, 2); k > 0; --k) qin.push_back((pick(0, 1) ? "H" : "W") + std::to_string(k));
  for (std::int64_t k = pick(0, 2); k > 0; --k) qout.push_back((pick(0, 1) ? "H" : "W") + std::to_string(k + 3));
  g.block = build(g.eoform, pick(0, 3), qin, pick(0, 3), qout, g.subset);
  for (std::int64_t k = pick(0, 4); k > 0; --k)
    g.icbal.push_back(pick(0, 5) == 0 ? pick(1, kNcomp) : g.subset[std::size_t(pick(0, std::int64_t(g.subset.size()) - 1))]);
  g.lovbal = pick(0, 1) ? -1 : 0;
  Block &b = g.block;
  if (pick(0, 3) == 0) {
    // Forms of their own, each stream laid out after the one before.
    g.uniform = false;
    lay_out_anew(b, [&](std::int64_t *desc) {
      const std::int64_t form = pick(0, 3);
      U3_MSTRM_SET_STRMFORM(desc, &form);
    });
  }
  std::uniform_real_distribution<double> value(0.2, 3.0);
  g.x.resize(std::size_t(b.ny));
  for (double &v : g.x) v = pick(0, 1) ? value(rng) : -value(rng);
  return g;
}

// The Jacobian of the rows RESIDUALS writes, by central differences.
using Residuals = std::function<Reals(const Reals &x)>;
std::map<std::pair<std::int64_t, std::int64_t>, double> central_differences(const Residuals &f,
                                                                          const Reals &x) {
  std::map<std::pair<std::int64_t, std::int64_t>, double> d;
  for (std::size_t j = 0; j < x.size(); ++j) {
    const double h = 1e-5 * std::max(1.0, std::fabs(x[j]));
    Reals xp = x, xm = x;
    xp[j] += h;
    xm[j] -= h;
    const Reals rp = f(xp), rm = f(xm);
    for (std::size_t i = 0; i < rp.size(); ++i) {
      const double v = (rp[i] - rm[i]) / (xp[j] - xm[j]);
      if (v != 0.0) d[{std::int64_t(i) + 1, std::int64_t(j) + 1}] = v;
    }
  }
  return d;
}

// Checks the pattern and values W against central differences of the
// family's residuals, entry by entry (entries at one place summed).  Rows
// in SKIP_ROWS are not compared; entries that are NaN must be exactly those
// NAN_EXPECTED says.
void expect_derivatives(Family f, const Generated &g, const Written &w,
                        const std::function<bool(std::int64_t row, std::int64_t entry)> &nan_expected) {
  const Block &b = g.block;
  const Residuals res = [&](const Reals &x) {
    return run(f, b, g.icbal, g.lovbal, x, 0, 0, 64).resid;
  };
  const auto numeric = central_differences(res, g.x);
  std::map<std::pair<std::int64_t, std::int64_t>, double> analytic;
  ASSERT_EQ(w.irow.size(), w.vjac.size());
  for (std::size_t e = 0; e < w.irow.size(); ++e) {
    const std::int64_t row = w.irow[e], col = w.icol[e];
    ASSERT_GE(row, 1);
    ASSERT_LE(row, w.neq_pat);
    ASSERT_GE(col, 1);
    ASSERT_LE(col, b.ny) << "entry " << e + 1 << " points outside the streams";
    const bool nan = std::isnan(w.vjac[e]);
    EXPECT_EQ(nan, nan_expected(row, std::int64_t(e) + 1)) << "entry " << e + 1;
    if (nan) {
      analytic[{row, col}] = std::numeric_limits<double>::quiet_NaN();
      continue;
    }
    analytic[{row, col}] += w.vjac[e];
  }
  for (const auto &[at, v] : analytic) {
    if (std::isnan(v)) continue;
    const auto it = numeric.find(at);
    const double want = it == numeric.end() ? 0.0 : it->second;
    EXPECT_NEAR(v, want, 1e-6 * std::max(1.0, std::fabs(want)))
        << "row " << at.first << ", column " << at.second;
  }
  for (const auto &[at, v] : numeric) {
    const auto it = analytic.find(at);
    EXPECT_TRUE(it != analytic.end()) << "no entry at row " << at.first << ", column "
                                      << at.second << " (derivative " << v << ")";
  }
}

TEST_F(BalancesTest, GeneratedBlocksMatchCentralDifferences) {
  std::mt19937_64 rng(20240611);
  for (int n = 0; n < 150; ++n) {
    const Generated g = generate(rng);
    const Block &b = g.block;
    SCOPED_TRACE("block " + std::to_string(n) + ": streams " + std::to_string(b.nmin) + "/" +
                 std::to_string(b.nqin) + "/" + std::to_string(b.nmout) + "/" +
                 std::to_string(b.nqout) + ", EOFORM " + std::to_string(g.eoform) +
                 (g.uniform ? "" : ", forms of their own") + ", NCBAL " +
                 std::to_string(g.icbal.size()) + ", LOVBAL " + std::to_string(g.lovbal));
    const std::int64_t ncbal = std::int64_t(g.icbal.size());
    const auto component_row_in_subset = [&](std::int64_t row) {
      // Rows: overall (when asked for), then one per ICBAL.
      const std::int64_t i = row - (g.lovbal ? 1 : 0);
      if (i < 1 || i > ncbal || b.nmin == 0) return false;
      const std::int64_t c = g.icbal[std::size_t(i - 1)];
      return std::find(g.subset.begin(), g.subset.end(), c) != g.subset.end();
    };

    // The stream-set routines: exact everywhere, counts what SPAT writes.
    const Written s = run(Family::stream_set, b, g.icbal, g.lovbal, g.x, 0, 0, 64);
    const Counts sc = counts(Family::stream_set, b, ncbal, g.lovbal);
    EXPECT_EQ(s.neq_res, sc.nf);
    EXPECT_EQ(s.neq_pat, sc.nf);
    EXPECT_EQ(s.njac_jac, s.njac_pat);
    if (g.uniform) {
      EXPECT_EQ(s.njac_pat, sc.nz);
    }
    // A component row without a position has the residual 0; its
    // component-flow entries keep +-1, as for any component, and are not
    // compared with the differences.
    const auto component_row = [&](std::int64_t row) {
      const std::int64_t i = row - (g.lovbal ? 1 : 0);
      return i >= 1 && i <= ncbal;
    };
    Written sknown = s;
    sknown.irow.clear();
    sknown.icol.clear();
    sknown.vjac.clear();
    for (std::size_t k = 0; k < s.irow.size(); ++k) {
      const std::int64_t row = s.irow[k];
      if (component_row(row) && !component_row_in_subset(row) && s.vjac[k] != 0.0) {
        EXPECT_EQ(std::fabs(s.vjac[k]), 1.0) << "entry " << k + 1;
        continue;
      }
      sknown.irow.push_back(row);
      sknown.icol.push_back(s.icol[k]);
      sknown.vjac.push_back(s.vjac[k]);
    }
    expect_derivatives(Family::stream_set, g, sknown,
                       [](std::int64_t, std::int64_t) { return false; });
    // Without a fraction-form stream U3SJAC does not read ICBAL: a
    // placeholder of one word, or none, gives the same values.
    bool any_fraction = false;
    for (const Words *d : {&b.dmin, &b.dmout})
      for (std::size_t k = 0; k < d->size(); k += kDesc) {
        std::int64_t form = 0;
        U3_MSTRM_STRMFORM(d->data() + k, &form);
        any_fraction = any_fraction || (form >= 1 && form <= 3);
      }
    if (!any_fraction) {
      const Words placeholder = {0};
      const std::int64_t *none = nullptr;
      for (const std::int64_t *ic : {placeholder.data(), none}) {
        Reals v(s.vjac.size() + 1, kSentinel);
        std::int64_t njac = 0;
        U3SJAC(&b.nmin, &b.nqin, &b.nmout, &b.nqout, b.pmin(), b.pqin(), b.pmout(), b.pqout(),
               &ncbal, ic, &g.lovbal, g.x.data(), &njac, v.data());
        EXPECT_EQ(njac, s.njac_jac) << (ic ? "placeholder ICBAL" : "null ICBAL");
        EXPECT_EQ(v.back(), kSentinel);
        v.pop_back();
        EXPECT_EQ(v, s.vjac) << (ic ? "placeholder ICBAL" : "null ICBAL");
      }
    }
    Words enames(std::size_t(kNword * 16), kSentinelWord);
    EXPECT_EQ(names(Family::stream_set, b, g.icbal, g.lovbal, 0, enames), sc.nf);
    for (std::int64_t k = 1; k <= sc.nf; ++k) {
      const std::string nm = name_at(enames, k);
      EXPECT_EQ(nm.rfind("MIX1.STREQN_", 0), 0u) << "name " << k << ": " << nm;
    }

    // The two families, one after the other, give the same equations.
    const Written m = run(Family::mass, b, g.icbal, g.lovbal, g.x, 0, 0, 64);
    const Written e = run(Family::energy, b, g.icbal, g.lovbal, g.x, m.neq_res, m.njac_pat, 64);
    const Counts mc = counts(Family::mass, b, ncbal, g.lovbal);
    const Counts ec = counts(Family::energy, b, ncbal, g.lovbal);
    EXPECT_EQ(mc.nf + ec.nf, sc.nf);
    EXPECT_EQ(mc.nz + ec.nz, sc.nz);
    EXPECT_EQ(m.neq_res, mc.nf);
    EXPECT_EQ(m.neq_pat, mc.nf);
    EXPECT_EQ(e.neq_res - m.neq_res, ec.nf);
    EXPECT_EQ(e.njac_pat - m.njac_pat, ec.nz);
    EXPECT_EQ(e.njac_jac - m.njac_pat, ec.nz);
    Reals resid = m.resid;
    resid.insert(resid.end(), e.resid.begin(), e.resid.end());
    EXPECT_EQ(resid, s.resid);
    Words irow = m.irow, icol = m.icol;
    irow.insert(irow.end(), e.irow.begin(), e.irow.end());
    icol.insert(icol.end(), e.icol.begin(), e.icol.end());
    EXPECT_EQ(irow, s.irow);
    EXPECT_EQ(icol, s.icol);
    const Written e0 = run(Family::energy, b, g.icbal, g.lovbal, g.x, 0, 0, 64);
    expect_derivatives(Family::energy, g, e0, [](std::int64_t, std::int64_t) { return false; });
    Words mnames(std::size_t(kNword * 16), kSentinelWord);
    const std::int64_t nm = names(Family::mass, b, g.icbal, g.lovbal, 0, mnames);
    const std::int64_t ne = names(Family::energy, b, g.icbal, g.lovbal, nm, mnames);
    EXPECT_EQ(nm, mc.nf);
    EXPECT_EQ(ne, ec.nf);
    EXPECT_EQ(mnames, enames);

    // U3_MBAL_JAC knows the build's form only: with it, its count is the
    // pattern's, its values exact where it can know them and NaN exactly in
    // a fraction form's component rows.  It cannot tell a component without
    // a position, whose row it is not compared on.
    if (!g.uniform) continue;
    EXPECT_EQ(m.njac_pat, mc.nz);
    EXPECT_EQ(m.njac_jac, mc.nz);
    const bool fraction = g.eoform != 0;
    const Reals values = m.vjac;
    Written known = m;
    known.irow.clear();
    known.icol.clear();
    known.vjac.clear();
    for (std::size_t k = 0; k < m.irow.size(); ++k) {
      const std::int64_t row = m.irow[k];
      const bool overall = g.lovbal && row == 1;
      if (!overall && !component_row_in_subset(row) && !std::isnan(values[k])) continue;
      known.irow.push_back(row);
      known.icol.push_back(m.icol[k]);
      known.vjac.push_back(values[k]);
    }
    expect_derivatives(Family::mass, g, known, [&](std::int64_t row, std::int64_t) {
      return fraction && !(g.lovbal && row == 1);
    });
  }
}

}  // namespace
