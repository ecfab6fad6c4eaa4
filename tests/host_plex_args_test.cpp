// The engine stand-in's services given arguments that lie in the plex.
//
// Every service that allocates in the plex, or may move it (the message
// gate, the flash, a routine called by address), is handed its array
// arguments in the words of a caller's bead, or a stream's own vector, while
// every allocation moves the store and every bead: it must read them before
// it moves anything, and write its outputs where they are after the move.
// One row per service; each row turns the relocation stress on itself (or
// grows the store without it), so that it shows a fault in every mode.
#include <bit>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "fixture.hpp"
#include "u3host_problem.hpp"

namespace {

using u3test::id2;
using Words = std::vector<std::int64_t>;
using Reals = std::vector<double>;

// An INTEGER bead of the caller's holding WORDS.  Its words' addresses are
// taken at each use, just before each call.
class Held {
 public:
  explicit Held(const Words &w) : n_(static_cast<std::int64_t>(w.size())) {
    std::int64_t loc = 0;
    DMS_ALLOCI(&n_, &bead_, &loc);
    std::copy(w.begin(), w.end(), at(0));
  }
  ~Held() { DMS_FREEBD(&bead_); }
  Held(const Held &) = delete;
  Held &operator=(const Held &) = delete;
  std::int64_t *at(std::int64_t k) const { return ib0() + u3host::bead_index(bead_) + k; }
  double *real(std::int64_t k) const { return reinterpret_cast<double *>(at(k)); }
  std::int64_t operator[](std::int64_t k) const { return *at(k); }

 private:
  std::int64_t n_, bead_ = 0;
};

std::int64_t bits(double d) { return std::bit_cast<std::int64_t>(d); }

// What the engine recorded about the plex during the row.
std::string faults() {
  std::string s;
  u3host::check_guards();
  for (const std::string &f : u3host::guard_faults()) s += f + "\n";
  return s;
}

// ---- the rows -------------------------------------------------------------------------

// DMS_ALLOCI or DMS_ALLOCR with N, IBEAD and LOC in a caller's bead: the new
// bead's number and index land in that bead's words where they are now.
void alloc_into_bead(bool real, std::int64_t n) {
  Held h({n, -1, -1});
  (real ? DMS_ALLOCR : DMS_ALLOCI)(h.at(0), h.at(1), h.at(2));
  const std::int64_t bead = h[1];
  ASSERT_GT(bead, 0) << "IBEAD not written";
  EXPECT_EQ(u3host::bead_length(bead), n);
  EXPECT_EQ(u3host::bead_is_real(bead), real);
  EXPECT_EQ(h[2], u3host::bead_index(bead)) << "LOC is not the new bead's index";
  std::int64_t b = bead;
  DMS_FREEBD(&b);
}

// RTO_IMALLOC or RTO_DMALLOC with N in a caller's bead.
void scratch_of_count_in_bead(bool real) {
  Held h({7});
  const u3host::Census before = u3host::census();
  std::int64_t loc = (real ? RTO_DMALLOC : RTO_IMALLOC)(h.at(0));
  ASSERT_GT(loc, 0);
  const u3host::Census after = u3host::census();
  EXPECT_EQ(after.words - before.words, 7);
  EXPECT_EQ((real ? after.real_scratch : after.int_scratch) -
                (real ? before.real_scratch : before.int_scratch),
            1);
  (real ? RTO_DFREE : RTO_IFREE)(&loc);
}

// RTO_IREALLOC with LOC and N in a caller's bead.
void realloc_in_bead() {
  const std::int64_t three = 3;
  const std::int64_t loc = RTO_IMALLOC(&three);
  for (std::int64_t k = 0; k < 3; ++k) ib0()[loc + k] = 7 + k;
  Held h({loc, 6});
  const std::int64_t before = u3host::census().words;
  std::int64_t now = RTO_IREALLOC(h.at(0), h.at(1));
  ASSERT_GT(now, 0);
  EXPECT_EQ(Words(ib0() + now, ib0() + now + 6), (Words{7, 8, 9, 0, 0, 0}));
  EXPECT_EQ(u3host::census().words - before, 3);
  RTO_IFREE(&now);
}

// DMS_IRRCHK with the module name and its seven arguments in a caller's
// bead: the gate decides on them and records them as given.
void gate_in_bead() {
  const Words name = id2("U3_MSTRM");
  Held h({name[0], name[1], 3, 1, 4, -99999, 0, 0, 2});
  const std::int64_t passed =
      DMS_IRRCHK(h.at(0), h.at(2), h.at(3), h.at(4), h.at(5), h.at(6), h.at(7), h.at(8));
  EXPECT_EQ(passed, 1);
  ASSERT_FALSE(u3host::gate_calls().empty());
  const u3host::GateCall &g = u3host::gate_calls().back();
  EXPECT_EQ(g.name, "U3_MSTRM");
  EXPECT_EQ(Words(g.args, g.args + 7), (Words{3, 1, 4, -99999, 0, 0, 2}));
}

// FLSH_FLASH as the library calls it, of stream vector SVEC: work areas from
// the plex, every scalar argument and ISTAT in a caller's bead.  ISTAT.
std::int64_t flash_with_args_in_bead(double *(*svec)(), std::int64_t kode) {
  std::int64_t lr = 0, li = 0, l3 = 0, l4 = 0, l5 = 0;
  DMS_STRETN(&lr, &li, &l3, &l4, &l5);
  std::int64_t r = RTO_DMALLOC(&lr), i = RTO_IMALLOC(&li);
  const double t = 330.0, p = 2.0e5;
  // The specification values by KODE, as U3_MSTRM_X2PLX gives them.
  const double spec[3] = {kode == 1 ? p : t, kode == 2 ? p : 0.0,
                          kode == 1 ? t : kode == 2 ? 1.0e35 : p};
  // NSUBST SUBPOS SUBTYPE FLOPT KODE NPHASE KPH MAXIT TOL SPEC1-3 KDIAG KDIAG2 IOPT1 IOPT2 ISTAT
  Held h({1, 1, 1, 0, kode, 2, 0, 30, bits(1.0e-4), bits(spec[0]), bits(spec[1]), bits(spec[2]), 4,
          4, 0, 1, -1});
  double *v = svec();
  FLSH_FLASH(v, h.at(0), h.at(1), h.at(2), h.at(3), h.at(4), h.at(5), h.at(6), h.at(7), h.real(8),
             h.real(9), h.real(10), h.real(11), h.at(12), h.at(13), h.at(14), h.at(15),
             reinterpret_cast<double *>(ib0()) + r, ib0() + i, h.at(16));
  const std::int64_t istat = h[16];
  RTO_DFREE(&r);
  RTO_IFREE(&i);
  return istat;
}

std::int64_t feed_stream = 0;
Reals feed_copy;
double *feed_own() {
  std::int64_t lid = 0, ldat = 0;
  SHS_LOCATS(&feed_stream, &lid, &ldat);
  return reinterpret_cast<double *>(ib0()) + ldat;
}
double *feed_outside() { return feed_copy.data(); }

// FLSH_FLASH of a stream's own vector in the engine's storage: the stream's
// data end as those of a copy outside the plex flashed alike, ISTAT alike.
void flash_stream_own_vector() {
  u3host::set_problem_components({{"WATER", "water"}, {"MEOH", "methanol"}, {"ETOH", "ethanol"}});
  feed_stream = u3host::add_material_stream("FEED", {{0.3, 0.5, 0.2}, 330.0, 2.0e5});
  for (std::int64_t kode : {1, 2, 4}) {
    SCOPED_TRACE("KODE " + std::to_string(kode));
    feed_copy = u3host::stream_data(feed_stream);
    feed_copy[3 + DMS_SV_T] = 300.0;  // a temperature for the flash to find again
    u3host::set_stream_data(feed_stream, feed_copy);
    const std::int64_t want = flash_with_args_in_bead(feed_outside, kode);
    const std::int64_t have = flash_with_args_in_bead(feed_own, kode);
    EXPECT_EQ(have, want) << "ISTAT";
    EXPECT_EQ(u3host::stream_data(feed_stream), feed_copy);
  }
}

// A routine called by address that allocates, as a model's routine may.
struct Called {
  int calls = 0;
  void *args[10] = {};
};
Called called;
void allocating_routine(void *a1, void *a2, void *a3, void *a4, void *a5, void *a6, void *a7,
                        void *a8, void *a9, void *a10) {
  void *const a[10] = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10};
  std::copy(a, a + 10, called.args);
  ++called.calls;
  const std::int64_t n = 4;
  std::int64_t bead = 0, loc = 0;
  DMS_ALLOCI(&n, &bead, &loc);
  DMS_FREEBD(&bead);
}

// DMS_FINDFUN and DMS_DOCALL_10 with the address in a caller's bead, the
// routine allocating: called once with the ten arguments as given.
void docall_address_in_bead() {
  u3host::register_function("XKUSER3", "U3_MSTRM_X2PLX_2",
                            reinterpret_cast<void *>(&allocating_routine));
  called = Called{};
  Held h({1, 0});
  DMS_FINDFUN("XKUSER3", "U3_MSTRM_X2PLX_2", h.at(0), h.at(1), 7, 16);
  EXPECT_EQ(h[0], 0) << "ISTAT";
  ASSERT_NE(h[1], 0) << "IADDR";
  int arg[10];
  DMS_DOCALL_10(h.at(1), &arg[0], &arg[1], &arg[2], &arg[3], &arg[4], &arg[5], &arg[6], &arg[7],
                &arg[8], &arg[9]);
  EXPECT_EQ(called.calls, 1);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(called.args[k], &arg[k]) << "argument " << k + 1;
}

// The same routine in the model call form of 80 references.
template <std::size_t>
using Ref = void *;
template <class>
struct Routine80;
template <std::size_t... I>
struct Routine80<std::index_sequence<I...>> {
  static void call(Ref<I>... a) {
    void *const all[] = {a...};
    allocating_routine(all[0], all[1], all[2], all[3], all[4], all[5], all[6], all[7], all[8],
                       all[79]);
  }
};

// DMS_DOCALL with the address in a caller's bead, the routine allocating:
// called once with the arguments as given.
void docall80_address_in_bead() {
  called = Called{};
  Held h({static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(
      &Routine80<std::make_index_sequence<80>>::call))});
  int a[80];
  auto r = [&a](int k) { return static_cast<void *>(&a[k]); };
  DMS_DOCALL(h.at(0), r(0), r(1), r(2), r(3), r(4), r(5), r(6), r(7), r(8), r(9), r(10), r(11),
             r(12), r(13), r(14), r(15), r(16), r(17), r(18), r(19), r(20), r(21), r(22), r(23),
             r(24), r(25), r(26), r(27), r(28), r(29), r(30), r(31), r(32), r(33), r(34), r(35),
             r(36), r(37), r(38), r(39), r(40), r(41), r(42), r(43), r(44), r(45), r(46), r(47),
             r(48), r(49), r(50), r(51), r(52), r(53), r(54), r(55), r(56), r(57), r(58), r(59),
             r(60), r(61), r(62), r(63), r(64), r(65), r(66), r(67), r(68), r(69), r(70), r(71),
             r(72), r(73), r(74), r(75), r(76), r(77), r(78), r(79));
  EXPECT_EQ(called.calls, 1);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(called.args[k], r(k)) << "argument " << k + 1;
  EXPECT_EQ(called.args[9], r(79)) << "argument 80";
}

// U3HOST_ADDINFO with the ID, class, value and ISTRM in a caller's bead:
// the stream made, its number in that bead's word.
void addinfo_in_bead() {
  const Words id = id2("Q9");
  Held h({id[0], id[1], 2, bits(1500.0), -1});
  U3HOST_ADDINFO(h.at(0), h.at(2), h.real(3), h.at(4));
  const std::int64_t istrm = h[4];
  EXPECT_GT(istrm, 0) << "ISTRM not written";
  EXPECT_EQ(istrm, DMS_FISTRM(id.data()));
  EXPECT_EQ(u3host::stream_data(istrm), Reals{1500.0});
}

// U3HOST_SETCOMP with NCOMP and the IDs in a caller's bead.
void setcomp_in_bead() {
  const Words a = id2("WATER"), b = id2("MEOH");
  Held h({2, a[0], a[1], b[0], b[1]});
  U3HOST_SETCOMP(h.at(0), h.at(1));
  EXPECT_EQ(DMS_NCOMP[0], 2);
  EXPECT_EQ(DMS_NSQCC(b.data(), nullptr), 2);
}

struct Row {
  const char *name;
  bool stress;  // else the row grows the store
  void (*body)();
};

const Row kRows[] = {
    {"ALLOCI_OutputsInABead", true, [] { alloc_into_bead(false, 5); }},
    {"ALLOCR_OutputsInABead", true, [] { alloc_into_bead(true, 5); }},
    {"ALLOCI_OutputsInABeadStoreGrows", false, [] { alloc_into_bead(false, 1 << 16); }},
    {"IMALLOC_CountInABead", true, [] { scratch_of_count_in_bead(false); }},
    {"DMALLOC_CountInABead", true, [] { scratch_of_count_in_bead(true); }},
    {"IREALLOC_AreaAndCountInABead", true, realloc_in_bead},
    {"IRRCHK_NameAndArgumentsInABead", true, gate_in_bead},
    {"FLASH_StreamOwnVectorArgumentsInABead", true, flash_stream_own_vector},
    {"DOCALL10_AddressInABeadRoutineAllocates", true, docall_address_in_bead},
    {"DOCALL_AddressInABeadRoutineAllocates", true, docall80_address_in_bead},
    {"ADDINFO_ArgumentsInABead", true, addinfo_in_bead},
    {"SETCOMP_ArgumentsInABead", true, setcomp_in_bead},
};

void PrintTo(const Row &r, std::ostream *os) { *os << r.name; }

class HostPlexArgs : public u3test::EngineTest, public ::testing::WithParamInterface<Row> {};

TEST_P(HostPlexArgs, Row) {
  const Row &row = GetParam();
  u3test::StressScope stress(row.stress);
  row.body();
  EXPECT_EQ(faults(), "");
}

INSTANTIATE_TEST_SUITE_P(Services, HostPlexArgs, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row> &i) {
                           return std::string(i.param.name);
                         });

}  // namespace
