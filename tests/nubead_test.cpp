// The numeric-layer bead: its life cycle (census flat, also under
// relocation stress), defaults, every set/put/get routine, the validity
// check, the option names, the grouping bead it owns, and the calls through
// the engine (U3NU_RSLV, U3NS's forwarding argument by argument).
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "numeric_fixture.hpp"

namespace {

using u3test::kept_bead;
using u3test::packed;
using Words = std::vector<std::int64_t>;

constexpr std::int64_t kNotValid = 2;

class NumericBead : public u3test::EngineTest {};

std::int64_t create() {
  std::int64_t ibead = -9, ierr = -9;
  U3NU_CREATE(&ibead, &ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_GT(ibead, 0);
  return ibead;
}

void destroy(std::int64_t &ibead) {
  std::int64_t ierr = -9;
  U3NU_DESTROY(&ibead, &ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(ibead, 0);
}

// The words of bead IBEAD as they are now.
Words words(std::int64_t ibead) {
  const std::int64_t loc = u3host::bead_index(ibead);
  return loc > 0 ? Words(ib0() + loc, ib0() + loc + u3host::bead_length(ibead)) : Words{};
}
std::vector<double> reals(std::int64_t ibead) {
  const double *b = reinterpret_cast<const double *>(ib0()) + u3host::bead_index(ibead);
  return std::vector<double>(b, b + u3host::bead_length(ibead));
}

void release(std::int64_t ibead) { DMS_FREEBD(&ibead); }
bool alive(std::int64_t ibead) { return u3host::bead_index(ibead) > 0; }

// A variable grouping bead with its two array beads: its number and theirs.
struct Grouping {
  std::int64_t bead, list, pointers;
};
Grouping grouping() {
  Grouping g;
  g.list = kept_bead({2, 1, 3, 1, 2, 0});
  g.pointers = kept_bead({1, 2, 3});
  g.bead = kept_bead({3, 2, 3, 2, g.list, 0, g.pointers, 0});
  return g;
}

// Every readable field of a bead, in one record.
struct Fields {
  std::int64_t numflg = -7, cmpflg = -7, imovez = -7;
  double persiz = -7, zertol = -7, zmvtol = -7, cjrtol = -7, cjztol = -7;
  std::int64_t nbvgrp = -7, fpr3nu = -7, fpmodl = -7, fpmdl1 = -7;
  bool operator==(const Fields &) const = default;
};
// The fields of IBEAD and the IERR of every getter.
std::pair<Fields, std::vector<std::int64_t>> read(std::int64_t ibead) {
  Fields f;
  std::vector<std::int64_t> e(5, -9);
  U3NU_GET_PUBPAR(&ibead, &f.numflg, &f.cmpflg, &f.persiz, &f.zertol, &f.imovez, &f.zmvtol,
                  &f.cjrtol, &f.cjztol, &e[0]);
  U3NU_GET_NBVGRP(&ibead, &f.nbvgrp, &e[1]);
  U3NU_GET_FPR3NU(&ibead, &f.fpr3nu, &e[2]);
  U3NU_GET_FPMODL(&ibead, &f.fpmodl, &e[3]);
  U3NU_GET_FPMDL1(&ibead, &f.fpmdl1, &e[4]);
  return {f, e};
}

Fields defaults() {
  Fields f;
  f.numflg = 0, f.cmpflg = 0, f.imovez = 1;
  f.persiz = 1.0e-6, f.zertol = 1.0e-8, f.zmvtol = 0.01, f.cjrtol = 0.01, f.cjztol = 1.0e-6;
  f.nbvgrp = 0, f.fpr3nu = 0, f.fpmodl = 0, f.fpmdl1 = 0;
  return f;
}

// ---- life cycle ------------------------------------------------------------------

TEST_F(NumericBead, NewBeadHasTheLayoutAndTheDefaults) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "under stress" : "plain");
    u3test::StressScope stress(on);
    const u3host::Census before = u3host::census();
    std::int64_t ibead = create();
    const u3host::Census made = u3host::census();
    EXPECT_EQ(made.sim_beads, before.sim_beads + 3);
    EXPECT_EQ(made.int_beads, before.int_beads + 2);
    EXPECT_EQ(made.real_beads, before.real_beads + 1);
    EXPECT_EQ(made.call_beads, before.call_beads);

    const Words m = words(ibead);
    ASSERT_EQ(m.size(), 9u);
    EXPECT_EQ(Words(m.begin() + 1, m.end() - 1), Words({0, 0, 1, 0, 0, 0, 0}));
    Words tag = packed("USER3M N. L. BEAD V1.0  ", 6);
    tag.insert(tag.begin(), 6);
    EXPECT_EQ(words(m[0]), tag);
    EXPECT_FALSE(u3host::bead_is_real(m[0]));
    EXPECT_TRUE(u3host::bead_is_real(m[8]));
    EXPECT_EQ(reals(m[8]), std::vector<double>({1.0e-6, 1.0e-8, 0.01, 0.01, 1.0e-6}));

    const auto [f, e] = read(ibead);
    EXPECT_EQ(f, defaults());
    EXPECT_EQ(e, std::vector<std::int64_t>(5, 0));
    std::int64_t iused = -9, ierr = -9;
    u3_logical valid = 0;
    U3NU_IS_USED(&ibead, &iused);
    EXPECT_EQ(iused, 0);
    U3NU_AUTHENTICATE(&ibead, &valid, &ierr);
    EXPECT_EQ(valid, -1);
    EXPECT_EQ(ierr, 0);

    destroy(ibead);
    EXPECT_EQ(u3host::census(), before);
    std::int64_t again = 0;
    ierr = -9;
    U3NU_DESTROY(&again, &ierr);
    EXPECT_EQ(ierr, kNotValid);
    EXPECT_EQ(u3host::census(), before);
  }
}

TEST_F(NumericBead, RefusedAllocationLeavesNothing) {
  for (std::int64_t k = 1; k <= 3; ++k) {
    SCOPED_TRACE("allocation " + std::to_string(k));
    const u3host::Census before = u3host::census();
    u3host::fail_allocation_at(k);
    std::int64_t ibead = -9, ierr = -9;
    U3NU_CREATE(&ibead, &ierr);
    u3host::fail_allocation_at(0);
    EXPECT_EQ(ibead, 0);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(u3host::census(), before);
  }
}

// ---- set, put and get -----------------------------------------------------------------

struct Setter {
  const char *name;
  void (*set)(std::int64_t ibead, std::int64_t &ierr);
  void (*want)(Fields &f);  // what it changes in the fields
};
#define INT_SETTER(NAME, FIELD, V)                                                    \
  Setter {                                                                            \
    #NAME, [](std::int64_t b, std::int64_t &e) { const std::int64_t v = V; NAME(&b, &v, &e); }, \
        [](Fields &f) { f.FIELD = V; }                                                \
  }
#define REAL_SETTER(NAME, FIELD, V)                                                   \
  Setter {                                                                            \
    #NAME, [](std::int64_t b, std::int64_t &e) { const double v = V; NAME(&b, &v, &e); }, \
        [](Fields &f) { f.FIELD = V; }                                                \
  }
const std::vector<Setter> kSetters = {
    INT_SETTER(U3NU_SET_NUMFLG, numflg, 7),  // no range check
    INT_SETTER(U3NU_SET_CMPFLG, cmpflg, 3),
    INT_SETTER(U3NU_SET_IMOVEZ, imovez, -4),
    REAL_SETTER(U3NU_SET_PERSIZ, persiz, 2.5e-7),
    REAL_SETTER(U3NU_SET_ZERTOL, zertol, -3.0),
    REAL_SETTER(U3NU_SET_ZMVTOL, zmvtol, 0.125),
    REAL_SETTER(U3NU_SET_CJRTOL, cjrtol, 1.0e300),
    REAL_SETTER(U3NU_SET_CJZTOL, cjztol, 0.0),
    INT_SETTER(U3NU_PUT_NBVGRP, nbvgrp, 0),
    INT_SETTER(U3NU_PUT_FPR3NU, fpr3nu, INT64_MIN),
    INT_SETTER(U3NU_PUT_FPMODL, fpmodl, 0x7ffff7a01234),
    INT_SETTER(U3NU_PUT_FPMDL1, fpmdl1, -1),
};

TEST_F(NumericBead, EachSetterChangesItsFieldOnly) {
  std::int64_t ibead = create();
  Fields want = defaults();
  for (const Setter &s : kSetters) {
    SCOPED_TRACE(s.name);
    std::int64_t ierr = -9;
    s.set(ibead, ierr);
    EXPECT_EQ(ierr, 0);
    s.want(want);
    const auto [f, e] = read(ibead);
    EXPECT_EQ(f, want);
    EXPECT_EQ(e, std::vector<std::int64_t>(5, 0));
  }
  destroy(ibead);
}

TEST_F(NumericBead, UsedWhenEitherOptionIsSet) {
  std::int64_t ibead = create(), ierr = -9, iused = -9;
  const std::int64_t three = 3, zero = 0, one = 1;
  U3NU_SET_CMPFLG(&ibead, &three, &ierr);
  U3NU_IS_USED(&ibead, &iused);
  EXPECT_EQ(iused, 1);
  U3NU_SET_CMPFLG(&ibead, &zero, &ierr);
  U3NU_SET_NUMFLG(&ibead, &one, &ierr);
  U3NU_IS_USED(&ibead, &iused);
  EXPECT_EQ(iused, 1);
  U3NU_SET_NUMFLG(&ibead, &zero, &ierr);
  U3NU_IS_USED(&ibead, &iused);
  EXPECT_EQ(iused, 0);
  destroy(ibead);
}

// ---- validity --------------------------------------------------------------------------

// Handles that are not valid, each with what makes (and unmakes) it.
struct BadHandle {
  const char *what;
  std::int64_t (*make)(std::vector<std::int64_t> &own);  // the handle; OWN the beads to release
};
std::int64_t with_tag(std::vector<std::int64_t> &own, const Words &tag, std::int64_t main_words) {
  own.push_back(kept_bead(tag));
  Words m(static_cast<std::size_t>(main_words), 0);
  m[0] = own.back();
  own.push_back(kept_bead(m));
  return own.back();
}
Words tag_words(std::string_view text, std::int64_t count) {
  Words t = packed(text, 6);
  t.insert(t.begin(), count);
  return t;
}
const std::vector<BadHandle> kBadHandles = {
    {"0", [](std::vector<std::int64_t> &) -> std::int64_t { return 0; }},
    {"negative", [](std::vector<std::int64_t> &) -> std::int64_t { return -3; }},
    {"never allocated", [](std::vector<std::int64_t> &) -> std::int64_t { return 4711; }},
    {"released",
     [](std::vector<std::int64_t> &) {
       std::int64_t b = create();
       std::int64_t copy = b;
       destroy(copy);
       return b;
     }},
    {"word 1 names no bead",
     [](std::vector<std::int64_t> &own) {
       own.push_back(kept_bead({4711, 0, 0, 1, 0, 0, 0, 0, 0}));
       return own.back();
     }},
    {"another version",
     [](std::vector<std::int64_t> &own) {
       return with_tag(own, tag_words("USER3M N. L. BEAD V1.1  ", 6), 9);
     }},
    {"tag in lower case",
     [](std::vector<std::int64_t> &own) {
       return with_tag(own, tag_words("user3m n. l. bead v1.0  ", 6), 9);
     }},
    {"tag word count 5",
     [](std::vector<std::int64_t> &own) {
       return with_tag(own, tag_words("USER3M N. L. BEAD V1.0  ", 5), 9);
     }},
    // A bead too short for the fields: writing them would go past its end.
    {"main bead of 8 words",
     [](std::vector<std::int64_t> &own) {
       return with_tag(own, tag_words("USER3M N. L. BEAD V1.0  ", 6), 8);
     }},
};

TEST_F(NumericBead, HandlesThatAreNotValidChangeNothing) {
  for (bool on : {false, true}) {
    u3test::StressScope stress(on);
    for (const BadHandle &h : kBadHandles) {
      SCOPED_TRACE(std::string(h.what) + (on ? ", under stress" : ""));
      std::vector<std::int64_t> own;
      std::int64_t ibead = h.make(own);
      std::vector<Words> images;
      for (std::int64_t b : own) images.push_back(words(b));
      const u3host::Census before = u3host::census();

      for (const Setter &s : kSetters) {
        std::int64_t ierr = -9;
        s.set(ibead, ierr);
        EXPECT_EQ(ierr, kNotValid) << s.name;
      }
      const auto [f, e] = read(ibead);
      EXPECT_EQ(f, Fields());
      EXPECT_EQ(e, std::vector<std::int64_t>(5, kNotValid));
      std::int64_t iused = -9, ierr = -9, handle = ibead;
      U3NU_IS_USED(&ibead, &iused);
      EXPECT_EQ(iused, 0);
      u3_logical valid = -1;
      U3NU_AUTHENTICATE(&ibead, &valid, &ierr);
      EXPECT_EQ(valid, 0);
      EXPECT_EQ(ierr, alive(ibead) ? 0 : -9);
      ierr = -9;
      U3NU_DESTROY(&handle, &ierr);
      EXPECT_EQ(ierr, kNotValid);
      EXPECT_EQ(handle, ibead);

      EXPECT_EQ(u3host::census(), before);
      for (std::size_t k = 0; k < own.size(); ++k) EXPECT_EQ(words(own[k]), images[k]);
      for (std::int64_t b : own) release(b);
    }
  }
}

TEST_F(NumericBead, TagCountBeyondItsBeadReadsOnlyTheBead) {
  // Word 1 counts more words than the tag bead has: the six it has spell
  // the tag, and nothing past the bead is read.
  std::vector<std::int64_t> own;
  Words m = {0, 0, 0, 1, 0, 0, 0, 0, 0};
  own.push_back(kept_bead(tag_words("USER3M N. L. BEAD V1.0  ", 1000)));
  m[0] = own.back();
  m[8] = kept_bead({});
  std::int64_t ibead = kept_bead(m);
  u3_logical valid = 0;
  std::int64_t ierr = -9;
  U3NU_AUTHENTICATE(&ibead, &valid, &ierr);
  EXPECT_EQ(valid, -1);
  release(ibead);
  release(m[8]);
  release(own[0]);
}

TEST_F(NumericBead, ParameterBeadGoneWritesNothing) {
  std::int64_t ibead = create(), ierr = -9;
  const std::int64_t params = words(ibead)[8];
  release(params);
  const double v = 5.0;
  U3NU_SET_PERSIZ(&ibead, &v, &ierr);
  EXPECT_EQ(ierr, kNotValid);
  Fields f;
  const Fields untouched;
  U3NU_GET_PUBPAR(&ibead, &f.numflg, &f.cmpflg, &f.persiz, &f.zertol, &f.imovez, &f.zmvtol,
                  &f.cjrtol, &f.cjztol, &ierr);
  EXPECT_EQ(ierr, kNotValid);
  EXPECT_EQ(f, untouched);
  // The rest of the bead still goes, without a second release.
  destroy(ibead);
  EXPECT_TRUE(u3host::check_guards());
}

// ---- the grouping bead ----------------------------------------------------------------

TEST_F(NumericBead, OwnsItsGroupingBead) {
  const u3host::Census before = u3host::census();
  std::int64_t ibead = create(), ierr = -9;
  const Grouping g1 = grouping(), g2 = grouping();
  U3NU_PUT_NBVGRP(&ibead, &g1.bead, &ierr);
  EXPECT_EQ(ierr, 0);
  U3NU_PUT_NBVGRP(&ibead, &g1.bead, &ierr);  // the same: kept
  for (std::int64_t b : {g1.bead, g1.list, g1.pointers}) EXPECT_TRUE(alive(b));
  U3NU_PUT_NBVGRP(&ibead, &g2.bead, &ierr);  // another: the old one goes
  EXPECT_EQ(ierr, 0);
  for (std::int64_t b : {g1.bead, g1.list, g1.pointers}) EXPECT_FALSE(alive(b));
  std::int64_t held = -9;
  U3NU_GET_NBVGRP(&ibead, &held, &ierr);
  EXPECT_EQ(held, g2.bead);
  destroy(ibead);  // with its grouping bead
  EXPECT_EQ(u3host::census(), before);
  EXPECT_TRUE(u3host::guard_faults().empty());
}

TEST_F(NumericBead, GroupingWordsNamingNoBeadReleaseNothingTwice) {
  const u3host::Census before = u3host::census();
  std::int64_t ibead = create(), ierr = -9;
  Grouping g = grouping();
  release(g.list);
  // Word 7 names word 5's bead as well; word 5 of another names a bead gone.
  ib0()[u3host::bead_index(g.bead) + 6] = g.list;
  release(g.pointers);
  U3NU_PUT_NBVGRP(&ibead, &g.bead, &ierr);
  const std::int64_t negative = kept_bead({3, 2, 3, 2, -1, 0, -5, 0});
  U3NU_PUT_NBVGRP(&ibead, &negative, &ierr);
  EXPECT_FALSE(alive(g.bead));
  destroy(ibead);
  EXPECT_FALSE(alive(negative));
  EXPECT_EQ(u3host::census(), before);
  EXPECT_TRUE(u3host::guard_faults().empty());
}

// ---- option names ----------------------------------------------------------------------

struct NameCase {
  void (*map)(const std::int64_t *, std::int64_t *, std::int64_t *);
  const char *map_name;
  Words name;
  std::int64_t ival, ierr;
};
Words two(std::string_view w1, std::string_view w2) {
  Words a = packed(w1, 1), b = packed(w2, 1);
  return {a[0], b[0]};
}
#define MAP(F) F, #F

TEST_F(NumericBead, OptionNamesToCodes) {
  Words odd_blank = two("NO", "");
  odd_blank[1] = 0;  // a second word of NULs is not blank
  Words half = two("YES", "");
  half[0] = (half[0] & 0xffffffff) | (std::int64_t{'X'} << 32);  // "YES X   "
  Words one_word = two("", "");  // "PARTIAL " in word 1 alone
  std::memcpy(one_word.data(), "PARTIAL ", 8);
  const std::vector<NameCase> cases = {
      {MAP(U3NU_N2I_NUMFLG), two("NO", ""), 0, 0},
      {MAP(U3NU_N2I_NUMFLG), two("PART", "IAL"), 1, 0},
      {MAP(U3NU_N2I_NUMFLG), two("FULL", ""), 2, 0},
      {MAP(U3NU_N2I_NUMFLG), one_word, 0, 1},
      {MAP(U3NU_N2I_NUMFLG), two("FULL", "Y"), 0, 1},
      {MAP(U3NU_N2I_NUMFLG), two("full", ""), 0, 1},
      {MAP(U3NU_N2I_CMPFLG), two("NO", ""), 0, 0},
      {MAP(U3NU_N2I_CMPFLG), two("SPAT", ""), 1, 0},
      {MAP(U3NU_N2I_CMPFLG), two("DERI", "V"), 2, 0},
      {MAP(U3NU_N2I_CMPFLG), two("ALL", ""), 3, 0},
      {MAP(U3NU_N2I_CMPFLG), two("DERI", ""), 0, 1},
      {MAP(U3NU_N2I_CMPFLG), two("YES", ""), 0, 1},
      {MAP(U3NU_N2I_CMPFLG), odd_blank, 0, 1},
      {MAP(U3NU_N2I_IMOVEZ), two("NO", ""), 0, 0},
      {MAP(U3NU_N2I_IMOVEZ), two("YES", ""), 1, 0},
      {MAP(U3NU_N2I_IMOVEZ), two("MAYB", "E"), 1, 1},
      {MAP(U3NU_N2I_IMOVEZ), two("NO", "T"), 1, 1},
      {MAP(U3NU_N2I_IMOVEZ), half, 1, 1},
  };
  for (const NameCase &c : cases) {
    SCOPED_TRACE(std::string(c.map_name) + " " + u3test::unpacked(c.name));
    std::int64_t ival = -9, ierr = -9;
    c.map(c.name.data(), &ival, &ierr);
    EXPECT_EQ(ival, c.ival);
    EXPECT_EQ(ierr, c.ierr);
  }
}

// ---- calls through the engine -----------------------------------------------------------

void r3numl() {}

TEST_F(NumericBead, ResolvesR3numlThroughTheEngine) {
  const Words module = packed("XKU3NUM", 2);
  std::int64_t istat = -9;
  EXPECT_EQ(U3NU_RSLV(module.data(), nullptr, nullptr, &istat), 0);
  EXPECT_EQ(istat, 1);
  u3host::register_function("XKU3NUM", "R3NUML", reinterpret_cast<void *>(&r3numl));
  const std::int64_t addr = U3NU_RSLV(module.data(), nullptr, nullptr, &istat);
  EXPECT_EQ(addr, static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(&r3numl)));
  EXPECT_EQ(istat, 0);
  ASSERT_EQ(u3host::fpfnd_calls().size(), 2u);
  EXPECT_EQ(u3host::fpfnd_calls()[1].module, "XKU3NUM");
  EXPECT_EQ(u3host::fpfnd_calls()[1].name, "R3NUML");
}

// A model routine of the engine's call form: it records the 80 references
// it receives and the word the last one refers to, then writes into it.
std::vector<std::array<void *, 80>> received;
std::vector<std::int64_t> last_seen;
template <std::size_t>
using Ref = void *;
template <std::size_t... I>
struct Model {
  static void routine(Ref<I>... a) {
    received.push_back({a...});
    last_seen.push_back(*static_cast<std::int64_t *>(received.back()[79]));
    *static_cast<std::int64_t *>(received.back()[79]) = 99;
  }
};
template <std::size_t... I>
constexpr auto model(std::index_sequence<I...>) {
  return &Model<I...>::routine;
}

std::int64_t address_of_model() {
  return static_cast<std::int64_t>(
      reinterpret_cast<std::uintptr_t>(model(std::make_index_sequence<80>())));
}

// Calls U3NS with references to the 73 words of A.
void u3ns(std::vector<std::int64_t> &a) {
  std::array<void *, 73> p;
  for (std::size_t i = 0; i < 73; ++i) p[i] = &a[i];
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    U3NS(p[I]...);
  }(std::make_index_sequence<73>());
}

TEST_F(NumericBead, U3nsForwardsArguments17To73AndPads) {
  received.clear();
  last_seen.clear();
  std::vector<std::int64_t> a(73);
  for (std::size_t i = 0; i < 73; ++i) a[i] = 1000 + static_cast<std::int64_t>(i);
  a[33] = address_of_model();
  for (int call = 0; call < 2; ++call) {
    SCOPED_TRACE("call " + std::to_string(call + 1));
    u3ns(a);
    ASSERT_EQ(received.size(), static_cast<std::size_t>(call + 1));
    const auto &r = received.back();
    for (std::size_t k = 0; k < 57; ++k) EXPECT_EQ(r[k], &a[16 + k]) << "reference " << k + 1;
    EXPECT_EQ(r[17], &a[33]);  // the function pointer is forwarded too
    // The 23 after them: one word, holding 0 when each call begins (the
    // model wrote 99 there during the first).
    for (std::size_t k = 57; k < 80; ++k) EXPECT_EQ(r[k], r[57]) << "reference " << k + 1;
    const auto &d = u3host::docall_calls().back();
    EXPECT_EQ(d.address, a[33]);
    EXPECT_TRUE(std::equal(r.begin(), r.end(), d.args));
  }
  EXPECT_EQ(last_seen, std::vector<std::int64_t>({0, 0}));
  EXPECT_TRUE(u3host::rcopy_calls().empty());  // argument 37 is not 7
  for (std::size_t i = 0; i < 73; ++i)
    if (i != 33) {
      EXPECT_EQ(a[i], 1000 + static_cast<std::int64_t>(i)) << "argument " << i + 1;
    }
}

TEST_F(NumericBead, U3nsCopiesRealsWhenArgument37Is7) {
  received.clear();
  std::vector<std::int64_t> a(73, 0);
  a[33] = address_of_model();
  a[36] = 7;
  a[1] = 3;  // N
  a[3] = 2;  // the room in the destination
  const double src[3] = {1.5, 2.5, 3.5};
  double dst[3] = {0, 0, 0};
  std::array<void *, 73> p;
  for (std::size_t i = 0; i < 73; ++i) p[i] = &a[i];
  p[5] = const_cast<double *>(src);
  p[12] = dst;
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    U3NS(p[I]...);
  }(std::make_index_sequence<73>());
  ASSERT_EQ(u3host::rcopy_calls().size(), 1u);
  const auto &c = u3host::rcopy_calls()[0];
  EXPECT_EQ(c.args[0], p[1]);
  EXPECT_EQ(c.args[1], p[5]);
  EXPECT_EQ(c.args[2], p[12]);
  EXPECT_EQ(c.args[3], p[3]);
  EXPECT_EQ(dst[0], 1.5);
  EXPECT_EQ(dst[1], 2.5);
  EXPECT_EQ(dst[2], 0.0);
  EXPECT_EQ(received.size(), 1u);  // and the call follows
}

TEST_F(NumericBead, U3nsThroughAddressZeroCallsNothing) {
  received.clear();
  std::vector<std::int64_t> a(73, 0);
  u3ns(a);
  EXPECT_TRUE(received.empty());
  ASSERT_EQ(u3host::docall_calls().size(), 1u);
  EXPECT_EQ(u3host::docall_calls()[0].address, 0);
}

}  // namespace
