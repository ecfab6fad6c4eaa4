// Bad inputs for the built exports, one row of a table each: what is given,
// and what the routine must do with it.  Every row runs in a child process
// of its own, so that a crash or a sanitizer's abort fails that row and not
// the whole test binary; every row ends with the engine's guard words
// checked and a census that must equal the one before the row (after the
// MSIDX bead is released): nothing left behind, nothing of the engine's
// released.
//
// A row marked known_fault(N) checks behaviour that the library does not
// have yet (fault N of the memory-safety issue); it is reported as skipped
// until the mark is replaced by `holds`.  U3_RUN_KNOWN_FAULTS=1 in the
// environment runs the marked rows as well, to see where each fault stands.
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/wait.h>
#include <unistd.h>
#include <unwind.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "numeric_fixture.hpp"
#include "u3host_problem.hpp"

// ---- an allocation from the C++ heap that throws, on demand ---------------------------
// The test binary's operator new is the whole process's, the library's
// included.  It hands every allocation on to the definition it replaces
// (the standard library's, or the address sanitizer's, whose operator
// delete then frees it), except that a row may have the K-th allocation
// from now throw std::bad_alloc instead (throw_at_allocation(K); 0 none).
// Only the library's own allocations count: none made while the engine
// stand-in is on the stack, as the engine's services throw nothing.
namespace {
// Both a countdown and an off switch. A positive K means that the K-th counted allocation from now
// throws; the throw itself brings the value to 0, which is also the idle state. So 0 after a call
// set with K means that the throw took place, and a positive rest means that the call made fewer
// than K allocations.
long g_allocations_to_throw = 0;

// The stand-in's code, as loaded.
struct CodeRange {
  // Half open: an address belongs to the range when lo <= address < hi, which is the comparison
  // that engine_frame makes.
  std::uintptr_t lo, hi;
};
// A fixed array, so that recording and searching the ranges take nothing from the heap while an
// allocation is being counted. note_engine_code stops at the eighth range; g_engine_ranges says
// how many are filled.
std::array<CodeRange, 8> g_engine_code;
std::size_t g_engine_ranges = 0;

int note_engine_code(dl_phdr_info *info, std::size_t, void *) {
  // The main program is commonly listed with an empty name, and a null one must not reach strstr.
  // Returning 0 here means "not this object, go on with the next".
  if (!info->dlpi_name || !std::strstr(info->dlpi_name, "libu3host")) return 0;
  for (int i = 0; i < info->dlpi_phnum && g_engine_ranges < g_engine_code.size(); ++i) {
    const auto &ph = info->dlpi_phdr[i];
    // Segment addresses in the program header are relative to where the object was loaded, so the
    // load address is added to both ends. With a load address of 0x7000, p_vaddr 0x1000 and
    // p_memsz 0x500 the range is 0x8000 up to but not including 0x8500. Segments without PF_X hold
    // data and can hold no return address.
    if (ph.p_type == PT_LOAD && (ph.p_flags & PF_X))
      g_engine_code[g_engine_ranges++] = {info->dlpi_addr + ph.p_vaddr,
                                          info->dlpi_addr + ph.p_vaddr + ph.p_memsz};
  }
  // Zero lets the iteration go on; any other value would end it early.
  return 0;
}

// Callback of _Unwind_Backtrace, called for one stack frame after another from the innermost
// outwards. It compares the frame's instruction pointer with the recorded ranges and reports a hit
// through the bool that FOUND points to.
_Unwind_Reason_Code engine_frame(_Unwind_Context *context, void *found) {
  const std::uintptr_t ip = _Unwind_GetIP(context);
  for (std::size_t r = 0; r < g_engine_ranges; ++r) {
    if (ip >= g_engine_code[r].lo && ip < g_engine_code[r].hi) {
      *static_cast<bool *>(found) = true;
      // Any code other than _URC_NO_REASON ends the walk. One frame of the engine settles the
      // question, so the frames further out need not be visited.
      return _URC_END_OF_STACK;
    }
  }
  // Asks the unwinder for the next frame.
  return _URC_NO_REASON;
}

bool engine_on_stack() {
  bool found = false;
  _Unwind_Backtrace(engine_frame, &found);
  return found;
}
}  // namespace

// Replaces the global operator new of the process. It either throws for the chosen allocation or
// passes the request on unchanged, so the memory comes from the next definition and suits the
// operator delete that belongs to it.
void *operator new(std::size_t n) {
  // The order of the three tests matters. The first keeps the costly stack walk away from ordinary
  // running; the second must come before the decrement, or the engine's allocations would use up
  // the count. With K = 2 the first counted allocation takes 2 to 1 and is served, the second
  // takes 1 to 0 and throws, and the ones after it see 0 and are served.
  if (g_allocations_to_throw > 0 && !engine_on_stack() && --g_allocations_to_throw == 0)
    throw std::bad_alloc();
  // _Znwm is the mangled name of operator new(unsigned long) under the Itanium C++ ABI with a
  // 64-bit size. RTLD_NEXT finds the definition that comes after this one in the search order; a
  // plain call of operator new here would come back to this function. The static keeps the
  // address, so the search is made once.
  static void *(*const next)(std::size_t) =
      reinterpret_cast<void *(*)(std::size_t)>(dlsym(RTLD_NEXT, "_Znwm"));
  // Failure of the real allocation is left to that definition, which throws by itself; no null
  // test is needed here.
  return next(n);
}

namespace {

// Sets the countdown for the next calls; K = 0 switches it off. A caller that wants to know
// whether the throw happened must ask allocation_thrown() before it switches off, because 0 reads
// as "thrown" as well.
void throw_at_allocation(long k) {
  // The ranges are gathered on first use, and before the count is set, so that nothing done during
  // the gathering can be the allocation that throws.
  if (g_engine_ranges == 0) dl_iterate_phdr(note_engine_code, nullptr);
  g_allocations_to_throw = k;
}
// Whether the allocation set to throw has been made (and thrown).
bool allocation_thrown() { return g_allocations_to_throw == 0; }

}  // namespace

namespace {

using u3test::id2;
using u3test::kept_bead;
using Words = std::vector<std::int64_t>;
using Reals = std::vector<double>;

// Words in one stream descriptor. Arrays of descriptors are laid end to end, so descriptor k of an
// array starts at word 16(k-1)+1; an array for two inlets has 32 words.
constexpr std::int64_t kDesc = 16;
// Serves as an input that makes sums overflow, and as the marker that no_fit() expects back from a
// count that has no INTEGER value.
constexpr std::int64_t kMax = INT64_MAX;
// The substream type list for one substream; it goes with NSUBST 1 in the calls below, so its
// length and that count must change together.
const Words kConven = {1};

// ---- what a row sees -----------------------------------------------------------

// The checks of one row, made in the child and sent back to the parent.
class Probe {
 public:
  // The file descriptor is only read from. The Probe does not close it, since run_child needs it
  // as the row's standard output until the process ends.
  explicit Probe(int out_fd) : out_fd_(out_fd) {}

  // Records a failure and goes on, so that one run of a row reports as much as it can. A row body
  // must therefore guard a later step itself when that step needs an earlier result, as the rows
  // do with "if (lidx > 0)" before releasing a list.
  void check(bool ok, const std::string &what) {
    if (!ok) failures_.push_back(what);
  }
  const std::vector<std::string> &failures() const { return failures_; }

  // Standard output of the row so far (the "!! " lines of the library).
  std::string out() const {
    // The text may still be in the stdio buffer, and the loop below reads the file and not the
    // buffer; without the flush the latest lines would be missing.
    std::fflush(stdout);
    std::string s;
    char buf[4096];
    // Reading goes by explicit offsets. The descriptor shares its file position with standard
    // output after run_child's dup2, so a plain read from the start would move the place where the
    // next line is written.
    for (off_t at = 0;;) {
      const ssize_t n = pread(out_fd_, buf, sizeof buf, at);
      // Zero is the end of the file. A negative result, as from a descriptor that cannot be read
      // by position, ends the loop in the same way and leaves the text collected so far.
      if (n <= 0) break;
      s.append(buf, static_cast<std::size_t>(n));
      at += n;
    }
    return s;
  }
  // True when a line beginning "!! " was written since MARK (a length of out()).
  bool inconsistency_since(std::size_t mark = 0) const {
    // The mark is cut to the text's length because substr throws for a start beyond the end. Lines
    // before the mark are dropped, so that a '!! ' line of an earlier call in the same row is not
    // taken for one of the call being checked.
    const std::string s = out().substr(std::min(mark, out().size()));
    // The first test matches a line that begins exactly at the mark: rfind with position 0 can
    // match at the very start and nowhere else. The second finds a line further on. A "!! " in the
    // middle of a line counts for neither.
    return s.rfind("!! ", 0) == 0 || s.find("\n!! ") != std::string::npos;
  }

 private:
  int out_fd_;
  std::vector<std::string> failures_;
};

// N elements with sentinel words on both sides, so that a write before or
// after them shows in every build mode, not only under the address sanitizer.
template <class T>
class Guarded {
 public:
  // The array starts as sentinels throughout, then the middle is filled. With N = 4 there are 52
  // elements: 24 sentinels, the 4 that data() shows, and 24 sentinels more.
  Guarded(std::size_t n, T fill) : fill_(fill), v_(n + 2 * kPad, sentinel()) {
    std::fill(v_.begin() + kPad, v_.end() - kPad, fill);
  }
  // The fill value of an array made this way is T{}, zero, not the contents of INIT. untouched()
  // therefore compares with zero; to show that such an array kept its contents, take inner()
  // before the call and compare, or compare with the initial list.
  explicit Guarded(const std::vector<T> &init) : Guarded(init.size(), T{}) {
    std::copy(init.begin(), init.end(), data());
  }
  // The address that a routine is given as its array. The vector is not resized after
  // construction, so the address stays good for the object's life.
  T *data() { return v_.data() + kPad; }
  // Subscripts count from 1, as in the row texts: x(1) is the first element and x(N) the last.
  T &operator()(std::int64_t k) { return data()[k - 1]; }
  std::vector<T> inner() const { return std::vector<T>(v_.begin() + kPad, v_.end() - kPad); }
  // Shows writes within 24 elements of either end, and does not show reads. A stray write of the
  // sentinel's own value would go unseen.
  bool guards_intact() const {
    return std::all_of(v_.begin(), v_.begin() + kPad, [](T w) { return w == sentinel(); }) &&
           std::all_of(v_.end() - kPad, v_.end(), [](T w) { return w == sentinel(); });
  }
  // Guards intact and every element still the fill value.
  bool untouched() const {
    // A write that stores the fill value again cannot be told from no write. The fill of a row
    // should thus be a value that the routine under test would not produce there, such as -7 for
    // flows and pressures.
    return guards_intact() &&
           std::all_of(v_.begin() + kPad, v_.end() - kPad, [this](T w) { return w == fill_; });
  }

 private:
  // Padding in elements and not in bytes: 192 bytes on each side for 8-byte elements, 24 for text.
  static constexpr std::size_t kPad = 24;
  static constexpr T sentinel() {
    // -424242 does not fit into one byte, so text has a character of its own. For 64-bit integers
    // and for doubles the number is held exactly, which lets guards_intact() compare with ==.
    if constexpr (sizeof(T) == 1) return static_cast<T>('#');
    else return static_cast<T>(-424242);
  }
  T fill_;
  std::vector<T> v_;
};

// An INTEGER bead of the caller's holding WORDS: an argument that lies in
// the plex, as the engine's own data do.  Its address is taken at each use.
class PlexWords {
 public:
  // Allocates first and copies afterwards through at(), which looks the address up from the bead
  // number. The index that the allocation returns is not kept, as a later allocation may move the
  // plex.
  explicit PlexWords(const Words &w) : n_(static_cast<std::int64_t>(w.size())) {
    std::int64_t loc = 0;
    DMS_ALLOCI(&n_, &bead_, &loc);
    std::copy(w.begin(), w.end(), at());
  }
  // Releases by number, so it works wherever the bead lies by then. The release also keeps the
  // row's census equal to the one taken before it.
  ~PlexWords() { DMS_FREEBD(&bead_); }
  // A copy would hold the same bead number, and the bead would be released twice.
  PlexWords(const PlexWords &) = delete;
  PlexWords &operator=(const PlexWords &) = delete;
  // Computed from scratch at each call because the plex's base and the bead's index can both
  // change when something is allocated. Use the result at once: take it in the argument list of
  // the call that needs it and do not store it across a call that may allocate.
  std::int64_t *at() const { return ib0() + u3host::bead_index(bead_); }
  // A copy of the bead's contents at this moment, taken from its present place, so it can be
  // compared after the plex has moved.
  Words words() const { return Words(at(), at() + n_); }
  // For routines that take the bead's number and look the address up themselves.
  std::int64_t number() const { return bead_; }

 private:
  std::int64_t n_, bead_ = 0;
};

// The words that hold the REALs R bit for bit: REAL arguments for a
// PlexWords bead.
Words bits(const Reals &r) {
  // One word for one REAL; the two have the same size, so three REALs give three words and 24
  // bytes are copied. Comparing such words is stricter than comparing the REALs: 0.0 and -0.0 are
  // equal as numbers and differ here.
  Words w(r.size());
  std::memcpy(w.data(), r.data(), r.size() * sizeof(double));
  return w;
}

// A stream's bead and data as they are now.
struct StreamImage {
  Words bead;
  Reals data;
  // Compares both vectors element by element, so a change of length counts as a difference as
  // well.
  bool operator==(const StreamImage &) const = default;
};
// Takes a copy of the stream's bead and of its values, which rows compare before and after a call.
// The vectors are the test's own, so neither a move of the plex nor a release affects an image
// already taken.
StreamImage image(std::int64_t istrm) {
  const std::int64_t loc = u3host::bead_index(istrm), len = u3host::bead_length(istrm);
  StreamImage s;
  // Index 0 stands for a bead that is no longer there. Its words stay empty then, so the image
  // differs from one taken while the bead existed, and a wrongful release shows as "changed or
  // released".
  if (loc > 0) s.bead.assign(ib0() + loc, ib0() + loc + len);
  s.data = u3host::stream_data(istrm);
  return s;
}

// The address of a stream's data in the engine's storage, now.
double *stored(std::int64_t istrm) {
  std::int64_t lid = 0, ldat = 0;
  SHS_LOCATS(&istrm, &lid, &ldat);
  // INTEGER and REAL words have the same size and share the one storage, so an index into the REAL
  // view addresses the same word as in the INTEGER view.
  return reinterpret_cast<double *>(ib0()) + ldat;
}

// ---- the problem every row starts from ---------------------------------------------

// Water, methanol and ethanol; groups over them; inlet FEED, outlet PROD
// and a heat stream Q1 of block B1.
struct Problem {
  // Stream numbers, filled by state_problem() in the row's child process. In the parent they stay
  // 0.
  std::int64_t feed = 0, prod = 0, q1 = 0;
};
Problem problem;

// States the same problem afresh for every row. The list order fixes the component numbers that
// subsets and groups use: water is 1, methanol 2 and ethanol 3. Streams are added before the block
// that names them.
void state_problem() {
  u3host::set_problem_components({{"WATER", "water"}, {"MEOH", "methanol"}, {"ETOH", "ethanol"}});
  u3host::add_group("G2", {2});
  // Entries out of order on purpose of the rows: three components in the order 3, 1, 2, so that a
  // room of 2 is too small for them and the group name differs from that of a sorted list.
  u3host::add_group("G123", {3, 1, 2});
  // Component 2 stands twice here; rows expect the list (2, 3) from it.
  u3host::add_group("GREP", {2, 2, 3});
  // This group has one entry, and it is 0; the next has no entry at all. Rows expect the same
  // answer from both, a list of no components.
  u3host::add_group("GEMPTY", {0});
  u3host::add_group("GNONE", {});
  // The three flows are all non-zero and add up to 1.0. A build over a part of the components
  // therefore leaves flow outside: over (1, 3) it is methanol's 0.5, which brings the warning that
  // several rows count.
  problem.feed = u3host::add_material_stream("FEED", {{0.3, 0.5, 0.2}, 330.0, 2.0e5});
  problem.prod = u3host::add_material_stream("PROD", {{0.1, 0.6, 0.3}, 350.0, 1.5e5});
  problem.q1 = u3host::add_info_stream("Q1", u3host::StreamClass::heat, 1500.0);
  u3host::add_block("B1", {"FEED", "Q1"}, {"PROD"});
  u3host::set_diag(5, 4);
}

// Descriptors of one build over SUBSET: NMIN inlets (FEED, then OTHERn) and
// NMOUT outlets (PROD...), in FORM.
struct Build {
  // IERR starts at -9, a value that no row expects from the routine, so that "not set" can be told
  // from both success and refusal.
  Words min, mout;
  std::int64_t ierr = -9;
};
// Runs U3SDESC1 with NMIN inlets and NMOUT outlets and no information streams. The arrays are
// sized here from the counts, so negative counts are meant for the rows that call the routine
// directly.
Build build(const Words &subset, std::int64_t nmin = 1, std::int64_t nmout = 0,
            std::int64_t form = 0) {
  // The form is a setting that outlasts a call. Setting it at every build, 0 unless asked
  // otherwise, keeps a fraction-form build from colouring the ones after it.
  U3_SET_EOFORM(&form);
  Build b;
  // One zeroed array stands in for all the arguments that belong to streams of count 0.
  Words idmin, idmout, none(2 * kDesc, 0);
  // An ID takes two words. NMIN 2 gives FEED and OTHER1, four words; OTHER1 is a name that the
  // problem does not define as a stream.
  for (std::int64_t k = 0; k < nmin; ++k) {
    const Words id = id2(k == 0 ? "FEED" : "OTHER" + std::to_string(k));
    idmin.insert(idmin.end(), id.begin(), id.end());
  }
  for (std::int64_t k = 0; k < nmout; ++k) {
    const Words id = id2(k == 0 ? "PROD" : "OUT" + std::to_string(k));
    idmout.insert(idmout.end(), id.begin(), id.end());
  }
  // At least one ID's worth of words even for a count of 0, so that data() points to something;
  // the added words are 0. The two lines after the next do the same for the descriptors.
  idmin.resize(std::max<std::size_t>(idmin.size(), 2));
  idmout.resize(std::max<std::size_t>(idmout.size(), 2));
  // Descriptors start as zeros, and rows lean on that: after a refused build, sixteen zeros mean
  // that nothing was written.
  b.min.assign(static_cast<std::size_t>(std::max<std::int64_t>(nmin, 1) * kDesc), 0);
  b.mout.assign(static_cast<std::size_t>(std::max<std::int64_t>(nmout, 1) * kDesc), 0);
  // NZSUB is taken from the list given, so through this helper the count and the list agree. Rows
  // that want them to differ go through sdesc1() or call the entry themselves.
  const std::int64_t zero = 0, nsubst = 1, nz = static_cast<std::int64_t>(subset.size());
  U3SDESC1(&nmin, &zero, &nmout, &zero, &nsubst, kConven.data(), &nz, subset.data(), idmin.data(),
           none.data(), idmout.data(), none.data(), b.min.data(), none.data(), b.mout.data(),
           none.data(), &b.ierr);
  return b;
}

// A build of one inlet over OLD, in FORM, whose descriptor a build over NOW
// after it has made stale.
Build stale_build(const Words &old, const Words &now, std::int64_t form = 0) {
  // The second build is made for its effect on the MSIDX bead alone and its result is dropped; the
  // returned descriptor is the first one's. Builds register their component list in a slot, and
  // the old descriptor still names that slot while its own NZC is the old count.
  const Build b = build(old, 1, 0, form);
  build(now, 1, 0, form);
  return b;
}

// One substream of the conventional type, from word SUBPOS of the vector. In form 0 the room
// needed in X is the number of components plus 3: 4 elements for one component, 6 for three.
void plx2x(const std::int64_t *desc, const double *svec, std::int64_t subpos, double *x) {
  const std::int64_t nsubst = 1;
  U3_MSTRM_PLX2X(desc, svec, &nsubst, &subpos, kConven.data(), x);
}
// The way back: writes the variables of X into the stream vector SVEC, which is then flashed as
// the descriptor's KODE says. FLOPT is 0 throughout.
void x2plx(const std::int64_t *desc, double *svec, std::int64_t subpos, const double *x) {
  const std::int64_t nsubst = 1, flopt = 0;
  U3_MSTRM_X2PLX(desc, svec, &nsubst, &subpos, kConven.data(), x, &flopt);
}

// A build by U3SDESC (ENTRY 0, over all components), U3SDESC1 (1) or
// U3SDESC2 (2, block B1) over SUBSET of NMIN inlets and one inlet
// information stream, from the arrays as given (they may lie in the plex).
// IERR, or -9 for U3SDESC, which has none.
std::int64_t build_entry(int entry, const Words &subset, std::int64_t nmin,
                         const std::int64_t *idmin, const std::int64_t *idqin,
                         std::int64_t *descmin, std::int64_t *descqin) {
  // SUBSET matters to entries 1 and 2; U3SDESC takes no list, so for entry 0 the argument has no
  // effect.
  const std::int64_t one = 1, zero = 0, nsubst = 1, nz = static_cast<std::int64_t>(subset.size());
  const Words blk = id2("B1");
  // Two descriptors long, as it takes the place of both ID arrays and descriptor arrays of the
  // outlet side, whose counts are 0.
  Words none(2 * kDesc, 0);
  std::int64_t ierr = -9;
  // For U3SDESC nothing touches IERR, and -9 comes back whatever happened. Rows compare it with
  // the -9 of a reference call, or look for a '!! ' line instead.
  if (entry == 0)
    U3SDESC(&nmin, &one, &zero, &zero, &nsubst, kConven.data(), idmin, idqin, none.data(),
            none.data(), descmin, descqin, none.data(), none.data());
  else if (entry == 1)
    U3SDESC1(&nmin, &one, &zero, &zero, &nsubst, kConven.data(), &nz, subset.data(), idmin, idqin,
             none.data(), none.data(), descmin, descqin, none.data(), none.data(), &ierr);
  else
    U3SDESC2(&nmin, &one, &zero, &zero, &nsubst, kConven.data(), &nz, subset.data(), idmin, idqin,
             none.data(), none.data(), blk.data(), descmin, descqin, none.data(), none.data(),
             &ierr);
  return ierr;
}
// Indexed by the same entry number that build_entry() takes.
const char *const kEntryName[] = {"U3SDESC", "U3SDESC1", "U3SDESC2"};

// FEED's variables in x from a build over all three components (form 0).
Reals feed_x(const Words &desc) {
  // Six words: the three component flows, then the total flow, the enthalpy and the pressure.
  Reals x(6, 0.0);
  // stream_data() returns a vector by value. The temporary lives until the end of the full
  // expression, so its data pointer is good for the duration of this call and no longer.
  plx2x(desc.data(), u3host::stream_data(problem.feed).data(), 1, x.data());
  return x;
}

// FEED's and PROD's variables in x (FEED's from word 1, PROD's from 7) from
// a build over all three components with FEED in and PROD out.
Reals feed_prod_x(const Build &b) {
  Reals x = feed_x(b.min);
  // Growing keeps FEED's six values in place and appends six zeros for PROD.
  x.resize(12, 0.0);
  // X is passed from its start and not from word 7: the position of PROD's first variable is part
  // of its descriptor, so an added offset would count twice.
  plx2x(b.mout.data(), u3host::stream_data(problem.prod).data(), 1, x.data());
  return x;
}

// U3SXTP of inlet FEED and outlet PROD (descriptors DMIN, DMOUT) from X into
// the vectors IN and OUT; of the inlet alone when DMOUT is null.
void sxtp_feed_prod(const std::int64_t *dmin, const std::int64_t *dmout, const double *x,
                    double *in, double *out) {
  // Passes one inlet, no information streams, and an outlet only when DMOUT is given.
  const std::int64_t one = 1, zero = 0, nsubst = 1, subpos = 1, flopt = 0;
  // The null test on DMOUT decides the outlet count, and the argument list below uses the same
  // test. An absent outlet thus has count 0 and a harmless array in place of both its descriptor
  // and its vector.
  const std::int64_t nmout = dmout ? 1 : 0, lsvec = u3host::lsvec();
  Words none(kDesc, 0);
  // One element stands for the vectors of the information streams, whose counts are 0.
  Reals q(1, 0.0);
  U3SXTP(&one, &zero, &nmout, &zero, dmin, none.data(), dmout ? dmout : none.data(), none.data(),
         &nsubst, &subpos, kConven.data(), &lsvec, &flopt, x, in, q.data(), dmout ? out : q.data(),
         q.data());
}

// Polymer data over the problem: segments MEOH and ETOH, a catalyst
// attribute CDS of 3 sites, a polymer attribute LSE of 2 sites of the 2
// segments.  Withdrawn (u3host::clear_polymer) before the row ends.
void polymer_problem() {
  u3host::PolymerSpec spec;
  spec.polymers = {"WATER"};
  spec.segments = {"MEOH", "ETOH"};
  spec.catalyst_attributes = {{"CDS", 3}};
  // The four values are 2 sites times 2 segments, so with two segments a site number of 3 is the
  // first one outside.
  spec.polymer_attributes = {{"LSE", 4}};
  u3host::set_polymer(spec);
}

// U3_MSTRM_ATTR_P2X (TO_X) or _X2P of FEED in block B1 over variables named NAMES.
void attr_call(bool to_x, const std::vector<std::string> &names, double *values) {
  // The name list is an object of the engine's framework. It is made and released inside this
  // function, so that a row's census balances without further care.
  const std::int64_t list = u3host::make_variable_list(names);
  // Variable k of the list is names[k-1] and has its value in values[k-1], as the indices are
  // simply 1, 2, and so on.
  Words varidx;
  for (std::size_t i = 1; i <= names.size(); ++i) varidx.push_back(static_cast<std::int64_t>(i));
  const std::int64_t n = static_cast<std::int64_t>(names.size()), blk = 1;
  if (to_x)
    U3_MSTRM_ATTR_P2X(&blk, &problem.feed, nullptr, nullptr, nullptr, &n, varidx.data(), values, &list);
  else
    U3_MSTRM_ATTR_X2P(&blk, &problem.feed, nullptr, nullptr, nullptr, &n, varidx.data(), values, &list);
  u3host::release_object(list);
}

// What a message printed, all its lines in one text.
std::string printed_text() {
  // Lines of different messages are joined without a mark between them, so this suits a search for
  // a piece of text. To count messages, use u3host::printed() directly.
  std::string s;
  for (const auto &m : u3host::printed())
    for (const auto &l : m) s += l + "\n";
  return s;
}

// What a count that does not fit into an INTEGER gives: the largest INTEGER,
// so that a caller sizing an array with it has the allocation refused.  A
// wrapped sum is not it.
bool no_fit(std::int64_t v) { return v == kMax; }

// ---- the table ------------------------------------------------------------------------

struct Row {
  // Used by the test framework as the end of the test's name: it must be unique in the table and
  // made of letters, digits and underscores.
  const char *id;     // the test's name
  const char *input;  // what is given
  const char *must;   // what the routine must do
  // Anything but 0 makes the test skip the row unless the environment asks for it.
  int fault;          // the issue's fault number while the row does not hold yet
  void (*body)(Probe &);
};
// Zero is thereby not free as a number for known_fault().
constexpr int holds = 0;
// Kept for the next fault found, though no row is marked now.
[[maybe_unused]] constexpr int known_fault(int n) { return n; }

// Rows whose input lies in the plex turn the relocation stress on, so that
// they show the fault in every mode.
void stress() { u3host::set_stress(true); }

// One U3NPAT call site: a model whose residuals are the products
// x(1) * x(j), NAE of them over NY variables, the arrays the caller's own.
struct NpatCall {
  // Members are initialised in the order of their declaration, not of this list; x comes before
  // xref, vattr and the others that take their length from it. IROW and ICOL have NAE times NY
  // words, room for a pattern with every place filled: 9 for a 3 by 3 model.
  NpatCall(std::int64_t nae_, std::int64_t ny_)
      : nae(nae_), ny(ny_), x(static_cast<std::size_t>(ny_)), xref(x.size(), 1.0),
        f(static_cast<std::size_t>(nae_), 0.0), vattr(x.size(), 0),
        irow(static_cast<std::size_t>(nae_ * ny_), 0), icol(irow.size(), 0), pertol(100, 1.0) {
    // X starts at 1.5, 2.5, 3.5 and so on: no zero, and no two alike, so the values also tell the
    // variables apart.
    for (std::size_t j = 0; j < x.size(); ++j) x[j] = 1.5 + static_cast<double>(j);
  }
  // The usual step, into the object's own pattern arrays; the overload below takes others, so that
  // a row can hand in guarded ones.
  void call() { call(irow.data(), icol.data()); }
  void call(std::int64_t *ir, std::int64_t *ic) {
    const double persiz = 1e-6, zertol = 1e-12, zmvtol = 0.01;
    const std::int64_t imovez = 0, rowoff = 0;
    // The run is driven from outside: ICALLF and NNZ go back in as the call before left them, and
    // X holds the point at which the residuals are wanted next.
    U3NPAT(&nae, &ny, x.data(), xref.data(), vattr.data(), f.data(), &nnz, ir, ic, pertol.data(),
           &persiz, &zertol, &imovez, &zmvtol, &rowoff, &icallf, &ierr);
    ++calls;
    // The caller's half of the protocol: after each call the residuals are evaluated at the X just
    // returned, for the next call to read. For the 3 by 3 model at the starting point that gives
    // 1.5*1.5 = 2.25, 1.5*2.5 = 3.75 and 1.5*3.5 = 5.25. The very first call sees zeros.
    for (std::size_t i = 0; i < f.size(); ++i) f[i] = x[0] * x[i % x.size()];
  }
  // The order of these declarations is the order of initialisation, on which the constructor
  // depends.
  std::int64_t nae, ny;
  Reals x, xref, f;
  Words vattr, irow, icol;
  Reals pertol;
  // CALLS is a count for the rows' loops, to bound a run that does not end; the other three are
  // arguments that go in and come out.
  std::int64_t nnz = 0, icallf = 0, ierr = -9, calls = 0;
};

// A whole U3NJAC run over the grouping NB of three columns (f1 = x1 x2,
// f2 = x2^2, f3 = 3 x3 over (1,1), (1,2), (2,2), (3,3)), with the arrays that
// IN_PLEX names lying in beads of the plex ("F", "ICOL", "XREF", "VATTR",
// "PERTOL"; the others the caller's own): X after every call, then AJAC.
// Type codes 1 to 3 with tolerances of their own, and X(1) 0, so that the
// steps depend on XREF, VATTR and PERTOL.
Reals njac_trace(std::int64_t nb, const std::string &in_plex) {
  // Three residuals with a known Jacobian; at most x(1) and x(2) meet in one of them, so x(3) may
  // share a group with another column.
  auto residuals = [](const Reals &x) { return Reals{x[0] * x[1], x[1] * x[1], 3.0 * x[2]}; };
  const Words icol = {1, 2, 2, 3};
  Words vattr(3, 0);
  // Codes 1, 2 and 3 are packed into the attribute words by the library's own routine, so the
  // words here have the layout that U3NJAC reads.
  for (std::int64_t j = 0; j < 3; ++j) {
    const std::int64_t code = j + 1;
    U3VPPT(&vattr[static_cast<std::size_t>(j)], &code);
  }
  Reals pertol(100, 1.0), xref = {0.5, 2.0, 3.0};
  // Tolerances 1.0, 1.125, 1.25 and so on, no two alike, so that reading a wrong element changes a
  // step and with it the trace.
  for (std::size_t k = 0; k < pertol.size(); ++k) pertol[k] = 1.0 + 0.125 * static_cast<double>(k);
  Reals x = {0.0, 2.0, 3.0}, f = residuals(x), ajac(4, -1.0), trace;
  // Beads are made for all five arrays whichever of them the run uses, so that the plex holds the
  // same beads in each run and only the addresses passed differ.
  const PlexWords pf(bits(f)), pcol(icol), pxref(bits(xref)), pvattr(vattr), ppertol(bits(pertol));
  auto where = [&](const char *name) { return in_plex.find(name) != std::string::npos; };
  const double persiz = 1e-6;
  std::int64_t icallf = 0, ierr = 0, calls = 0;
  // Twenty calls are a bound on a run that does not finish, far above what three columns need.
  // IERR starts at 0 so that the loop is entered.
  while (icallf != 2 && ierr == 0 && calls < 20) {
    // The address is asked for again at every turn; one kept from the call before could point to
    // where the bead lay then.
    double *fa = where("F") ? reinterpret_cast<double *>(pf.at()) : f.data();
    U3NJAC(&nb, x.data(), where("XREF") ? reinterpret_cast<const double *>(pxref.at()) : xref.data(),
           where("VATTR") ? pvattr.at() : vattr.data(), fa, where("ICOL") ? pcol.at() : icol.data(),
           where("PERTOL") ? reinterpret_cast<const double *>(ppertol.at()) : pertol.data(), &persiz,
           ajac.data(), &icallf, &ierr);
    ++calls;
    // X is recorded after each call because the points visited show the steps taken; a step
    // computed from a stale word would differ here even if the final matrix came out close.
    trace.insert(trace.end(), x.begin(), x.end());
    f = residuals(x);
    // The bead is brought up to date even in runs that pass the array outside the plex; at() is
    // asked after the call, when the bead may have moved.
    std::memcpy(pf.at(), f.data(), f.size() * sizeof(double));
  }
  // A run that failed gives an empty trace. Two empty traces would be equal, so the rows first
  // check that the reference trace is not empty.
  if (ierr != 0 || icallf != 2) return {};
  trace.insert(trace.end(), ajac.begin(), ajac.end());
  return trace;
}

// A whole U3NPAT run of NpatCall(3, 3)'s model with the arrays that IN_PLEX
// names in beads of the plex ("F", "XREF", "VATTR", "PERTOL"): X after every
// call, then the pattern.  Type codes 1 to 3, tolerances of their own, X(2)
// 0, so that the steps depend on them.
Words npat_trace(const std::string &in_plex) {
  // Takes the arguments of a 3 by 3 model but drives the calls itself, because the addresses of
  // the arrays in the plex must be taken anew for each call.
  NpatCall c(3, 3);
  // The zero takes the place of 2.5, so X starts at 1.5, 0.0, 3.5.
  c.x[1] = 0.0;
  c.xref = {0.5, 2.0, 3.0};
  for (std::int64_t j = 0; j < 3; ++j) {
    const std::int64_t code = j + 1;
    U3VPPT(&c.vattr[static_cast<std::size_t>(j)], &code);
  }
  // As in the trace of U3NJAC: no two tolerances alike.
  for (std::size_t k = 0; k < c.pertol.size(); ++k) c.pertol[k] = 1.0 + 0.125 * static_cast<double>(k);
  const PlexWords pf(bits(c.f)), pxref(bits(c.xref)), pvattr(c.vattr), ppertol(bits(c.pertol));
  auto where = [&](const char *name) { return in_plex.find(name) != std::string::npos; };
  const double persiz = 1e-6, zertol = 1e-12, zmvtol = 0.01;
  const std::int64_t imovez = 0, rowoff = 0;
  Words trace;
  // ICALLF 2 ends the run; ten calls bound one that does not come to its end.
  while (c.icallf != 2 && c.calls < 10) {
    U3NPAT(&c.nae, &c.ny, c.x.data(), where("XREF") ? reinterpret_cast<const double *>(pxref.at()) : c.xref.data(),
           where("VATTR") ? pvattr.at() : c.vattr.data(),
           where("F") ? reinterpret_cast<const double *>(pf.at()) : c.f.data(), &c.nnz, c.irow.data(),
           c.icol.data(), where("PERTOL") ? reinterpret_cast<const double *>(ppertol.at()) : c.pertol.data(),
           &persiz, &zertol, &imovez, &zmvtol, &rowoff, &c.icallf, &c.ierr);
    ++c.calls;
    // Leaves at the first refusal with an empty trace, which the row's first check catches for the
    // reference run.
    if (c.ierr != 0) return {};
    // The bits of X and not its values, so that reals and pattern indices share one vector of
    // words and the comparison is exact.
    const Words xb = bits(c.x);
    trace.insert(trace.end(), xb.begin(), xb.end());
    // Residual i is (x(1) + 1) times variable i here. At the start that is 2.5*1.5 = 3.75, 2.5*0 =
    // 0 and 2.5*3.5 = 8.75, so a change of x(1) shows in residuals 1 and 3 and a change of x(2) in
    // residual 2.
    for (std::size_t i = 0; i < c.f.size(); ++i) c.f[i] = (c.x[0] + 1.0) * c.x[i % c.x.size()];
    // The bead follows the array after every call, whichever of the two the run reads. It starts
    // with the zeros of c.f, as the plain array does.
    std::memcpy(pf.at(), c.f.data(), c.f.size() * sizeof(double));
  }
  if (c.icallf != 2) return {};
  // Only the first NNZ words are results; the arrays have room for 9 and the rest is not part of
  // the pattern.
  trace.insert(trace.end(), c.irow.begin(), c.irow.begin() + c.nnz);
  trace.insert(trace.end(), c.icol.begin(), c.icol.begin() + c.nnz);
  return trace;
}

// One substream transfer of STREAM's data over IMAP (NCOMP its length),
// from word SUBPOS: through the plain entry, or with ISUB > 0 through the
// given-index entry (SUBPOS as its element ISUB, 1 elsewhere).
struct EoSub {
  // Aggregate: rows write it as {stream, subpos, basis, imap, isub}, so the order of these members
  // is part of every such line.
  std::int64_t stream, subpos, basis;
  Words imap;
  // ISUB 0 chooses the plain entry in eo_p2x and eo_x2p; any other value goes to the given-index
  // entry.
  std::int64_t isub = 0, type = 1, block = 1;
  // The SUBPOS array for the given-index entry. With ISUB 2 and SUBPOS 7 it is (1, 7): the right
  // start stands at element ISUB alone, so a routine that read another element would start at word
  // 1 and give other values.
  Words starts() const {
    // At least one element, so that the array is never empty for an ISUB of 0 or less.
    Words v(static_cast<std::size_t>(std::max<std::int64_t>(isub, 1)), 1);
    if (isub > 0) v[static_cast<std::size_t>(isub - 1)] = subpos;
    return v;
  }
};
// IMAP, when given, replaces the map of C, so that a row can pass the same map from a bead of the
// plex.
void eo_p2x(const EoSub &c, double *x, std::int64_t *nfrac, const std::int64_t *imap = nullptr) {
  // NCOMP comes from C's own map even when another address is passed, so the replacement must have
  // the same length.
  const std::int64_t ncomp = static_cast<std::int64_t>(c.imap.size()), nsubst = 1;
  if (imap == nullptr) imap = c.imap.data();
  if (c.isub == 0) {
    U3_MSTRM_P2X(&c.block, &c.stream, &nsubst, &c.subpos, &c.type, &c.basis, &ncomp, nfrac, imap,
                 x);
    return;
  }
  // One type for each start, all alike: the element picked by ISUB has the type asked for, and so
  // have the others.
  const Words starts = c.starts(), types(starts.size(), c.type);
  U3_MSTRM_P2X_GIVENSUBSIDX(&c.block, &c.stream, &nsubst, starts.data(), types.data(), &c.basis,
                            &ncomp, nfrac, imap, x, &c.isub);
}
// The way from X to the stream. NFRAC goes in as 0 here, whereas eo_p2x hands its variable over to
// be set by the routine.
void eo_x2p(const EoSub &c, const double *x) {
  const std::int64_t ncomp = static_cast<std::int64_t>(c.imap.size()), nsubst = 1, nfrac = 0;
  if (c.isub == 0) {
    U3_MSTRM_X2P(&c.block, &c.stream, &nsubst, &c.subpos, &c.type, &c.basis, &ncomp, &nfrac,
                 c.imap.data(), x);
    return;
  }
  const Words starts = c.starts(), types(starts.size(), c.type);
  const std::int64_t ktpzero = 1;
  U3_MSTRM_X2P_GIVENSUBSIDX(&c.block, &c.stream, &nsubst, starts.data(), types.data(), &c.basis,
                            &ncomp, &nfrac, c.imap.data(), x, &c.isub, &ktpzero);
}

// Each call of EO_P2X and EO_X2P with C: a '!! ' line, and nothing moved:
// neither X (guards included) nor NFRAC nor any stream's data.
void eo_refused(Probe &p, const EoSub &c, const std::string &who) {
  // All three streams are recorded and not just the one named, because a wrong stream number could
  // lead the transfer to another one's data.
  const StreamImage feed = image(problem.feed), prod = image(problem.prod), q1 = image(problem.q1);
  Guarded<double> x(12, -7.0);
  // The value -7 shows afterwards whether NFRAC was written at all, even with 0.
  std::int64_t nfrac = -7;
  // The mark is taken anew before each of the two directions, so that the line of the first cannot
  // stand in for that of the second.
  std::size_t mark = p.out().size();
  eo_p2x(c, x.data(), &nfrac);
  p.check(p.inconsistency_since(mark), who + ", P2X: no '!! ' line");
  p.check(x.untouched() && nfrac == -7, who + ", P2X: X or NFRAC written");
  // Plausible values for flows, temperature, pressure and enthalpy, as the transfer would really
  // store them if it were not refused.
  Guarded<double> xin({0.5, 1.0, 0.5, 2.0, 310.0, 3.0e5, -4.0e7, 0.5, 0.25, 0.5, 0.25});
  mark = p.out().size();
  eo_x2p(c, xin.data());
  p.check(p.inconsistency_since(mark), who + ", X2P: no '!! ' line");
  p.check(image(problem.feed) == feed && image(problem.prod) == prod && image(problem.q1) == q1,
          who + ", X2P: a stream's data changed");
  // A refusal is reported on standard output and not through the engine's messages. The log must
  // be empty when a row calls this, as it is not cleared here.
  p.check(u3host::printed().empty(), who + ": a message");
}

// U3_MSTRM_PLX2X of DESC over the stream vector SVEC from SUBPOS: its '!! '
// line, and X of NX elements untouched.
void plx2x_refused(Probe &p, const Words &desc, const double *svec, std::size_t nx,
                   std::int64_t subpos = 1) {
  // NX should be the number of variables that the descriptor itself stands for, so that writing by
  // any larger count runs into the guard words.
  Guarded<double> x(nx, -7.0);
  const std::size_t mark = p.out().size();
  plx2x(desc.data(), svec, subpos, x.data());
  p.check(p.inconsistency_since(mark), "no '!! ' line");
  p.check(x.untouched(), "x written");
}

// U3_MSTRM_X2PLX of DESC from X into a copy of FEED's data, from SUBPOS: its
// '!! ' line, and the copy untouched (its guards included).
void x2plx_refused(Probe &p, const Words &desc, const double *x, std::int64_t subpos = 1) {
  // The copy has the stream's own length, with guards around it; a write before word 1, as from
  // SUBPOS 0 or -3, lands in the front guards.
  Guarded<double> s(u3host::stream_data(problem.feed));
  // Needed because this kind of guarded array has 0 as its fill value, so untouched() would not
  // say whether the contents are the same.
  const Reals before = s.inner();
  const std::size_t mark = p.out().size();
  x2plx(desc.data(), s.data(), subpos, x);
  p.check(p.inconsistency_since(mark), "no '!! ' line");
  p.check(s.guards_intact() && s.inner() == before, "stream vector written");
}

// U3_MSTRM_NAM of DESC in block B1 into NNAMES names of 8 words: its '!! '
// line, and the names untouched.
void nam_refused(Probe &p, const Words &desc, std::int64_t nnames) {
  const std::int64_t nword = 8;
  // The room follows the old count: 4 names of 8 words are 32 words, 6 names are 48, and one name
  // more would reach the guards.
  Guarded<std::int64_t> names(static_cast<std::size_t>(nnames * nword), 7);
  const std::size_t mark = p.out().size();
  U3_MSTRM_NAM(desc.data(), id2("B1").data(), &nword, names.data());
  p.check(p.inconsistency_since(mark), "no '!! ' line");
  p.check(names.untouched(), "names written");
}

// A build that must be refused: IERR -1 and no descriptor written.
void build_refused(Probe &p, const Build &b) {
  p.check(b.ierr == -1, "IERR " + std::to_string(b.ierr));
  // Holds for a build of one inlet, whose descriptor array is the sixteen zeros that build()
  // started with. A descriptor array of two inlets would be longer and not compare equal.
  p.check(b.min == Words(kDesc, 0), "descriptor written");
}

// The MSIDX bead released and its number made FEED's stream bead's; FEED's
// bead and data as they were before.
StreamImage msidx_number_on_feed() {
  // Recorded while the number is still right, so that the image is that of an undisturbed stream.
  const StreamImage before = image(problem.feed);
  // The real MSIDX bead is released before its number is overwritten. Afterwards nothing would
  // know it any more, and the row's census would show it as left behind.
  U3_MSIDX_MB_DESTROY();
  U3_MSIDX_MIDXBD[0] = problem.feed;
  return before;
}

// The words of the MSIDX bead, where they lie now.
std::int64_t *msidx_words() { return ib0() + u3host::bead_index(U3_MSIDX_MIDXBD[0]); }

// The IDs of FEED and OTHER1, two words each.
Words two_inlet_ids() {
  // The same two IDs that build() makes for two inlets; the rows compare with that build's
  // descriptors, so the names must agree.
  Words ids = id2("FEED");
  const Words other = id2("OTHER1");
  ids.insert(ids.end(), other.begin(), other.end());
  return ids;
}

// U3SDESC1 of NMIN inlets, no other stream, over the NZ components of SUB
// in NSUBST substreams of the types TYPES, the arrays as given (they may lie
// in the plex); IERR.
std::int64_t sdesc1(std::int64_t nmin, std::int64_t nz, const std::int64_t *sub,
                    const std::int64_t *idmin, std::int64_t *descmin, const Words &types = kConven) {
  // NSUBST follows from the number of types, and NZ is an argument of its own, because SUB is a
  // bare address and the rows pass counts that do not match it.
  const std::int64_t zero = 0, nsubst = static_cast<std::int64_t>(types.size());
  Words none(kDesc, 0);
  std::int64_t ierr = -9;
  U3SDESC1(&nmin, &zero, &zero, &zero, &nsubst, types.data(), &nz, sub, idmin, none.data(),
           none.data(), none.data(), descmin, none.data(), none.data(), none.data(), &ierr);
  return ierr;
}

// U3SXTP of B's inlet, and of its outlet when SVMOUT is given, from X into
// the stream vectors SVMIN and SVMOUT.
void sxtp(const Build &b, const Reals &x, double *svmin, double *svmout = nullptr) {
  // SVMOUT decides whether the outlet takes part. When it is given, B must have been built with an
  // outlet, as its second descriptor array is read then.
  sxtp_feed_prod(b.min.data(), svmout ? b.mout.data() : nullptr, x.data(), svmin, svmout);
}

// Under stress, TRANSFER from x into a copy of FEED's data and then into
// FEED's own data in the engine's storage, over a build of all three
// components with flash code KODE: the data end as the copy's (flash
// included; the flash itself moves the plex under stress).
using TransferInto = void (*)(const Build &b, const Reals &x, double *svec);
// The transfer into the copy comes first and leaves FEED's stored data alone, so both transfers
// start from the same values and must end with the same ones, to the last bit.
void storage_as_copy(Probe &p, TransferInto transfer, std::int64_t kode = 1) {
  stress();
  Build b = build({1, 2, 3});
  // Word 6 of the descriptor is KODE, which selects the flash that follows the transfer.
  b.min[5] = kode;
  const Reals x = feed_x(b.min);
  Reals want = u3host::stream_data(problem.feed);
  transfer(b, x, want.data());
  // stored() is called here, in the argument list, and not earlier: the flash of the transfer
  // before may have moved the plex.
  transfer(b, x, stored(problem.feed));
  p.check(u3host::stream_data(problem.feed) == want,
          "stream data differ from the copy's (KODE " + std::to_string(kode) + ")");
}

// Under stress, U3SDESC1 of FEED and OTHER1 over (1, 3) with the IDs in a
// bead of the plex, and the descriptors as well when DESC_IN_PLEX: the
// descriptors of a build from arrays outside the plex.
void sdesc1_ids_in_plex(Probe &p, bool desc_in_plex) {
  stress();
  // Two inlets, FEED and OTHER1, built from arrays of the test's own; the result is a vector and
  // is not affected by later builds.
  const Build want = build({1, 3}, 2, 0);
  PlexWords pid(two_inlet_ids());
  // The second bead is made only when the row asks for it, and released with the optional at the
  // end of the function.
  std::optional<PlexWords> pdesc;
  if (desc_in_plex) pdesc.emplace(Words(2 * kDesc, 0));
  Words desc(2 * kDesc, 0);
  const Words sub = {1, 3};
  // Both addresses are taken in the call itself, after both beads exist; an address of the ID bead
  // taken before the descriptor bead was made could be out of date.
  const std::int64_t ierr = sdesc1(2, 2, sub.data(), pid.at(), pdesc ? pdesc->at() : desc.data());
  p.check(ierr == 0, "IERR " + std::to_string(ierr));
  p.check((pdesc ? pdesc->words() : desc) == want.min, "descriptors differ");
}

// Under stress, U3_CGID2IDX with CGID read in place from words 1-2 of an
// MSIDX bead made over GROUP: NNZC and the list as LIST, the bead's words
// then NAMED (or the message KEPT).
void cgid2idx_in_place(Probe &p, const char *group, const Words &list, const char *named,
                       const std::string &kept) {
  // The bead is made before the stress is turned on, so the first relocation that matters happens
  // inside the routine under test.
  U3_MSIDX_MB_CREATE(id2(group).data());
  stress();
  std::int64_t nnzc = -9, lidx = 0;
  // CGID is an address within the plex here. The routine allocates the list that it returns, and
  // with it the words that CGID points to move.
  U3_CGID2IDX(msidx_words(), &nnzc, &lidx);
  const auto n = static_cast<std::int64_t>(list.size());
  p.check(nnzc == n, "NNZC " + std::to_string(nnzc));
  std::string shown;
  // For the failure text alone: (1, 2, 3) is shown as "1, 2, 3".
  for (const std::int64_t k : list) shown += (shown.empty() ? "" : ", ") + std::to_string(k);
  p.check(lidx > 0 && Words(ib0() + lidx, ib0() + lidx + n) == list,
          "the list is not (" + shown + ")");
  // The bead's address is looked up again after the call. For an unknown group the routine sets
  // CGID to MISSING, and that must reach the bead in its new place.
  p.check(Words(msidx_words(), msidx_words() + 2) == id2(named), kept);
  // The list is a scratch area that belongs to the caller once returned; left alone it would show
  // in the census.
  if (lidx > 0) RTO_IFREE(&lidx);
}

// U3_MSIDX_MB_DESTROY while U3_MSIDX_MIDXBD names BEAD, a bead of 5 words of
// the caller's: the number is forgotten, the bead neither released nor
// written (UNCHANGED of its index); the bead is released then.
void destroy_over_callers_bead(Probe &p, std::int64_t bead,
                               const std::function<bool(std::int64_t at)> &unchanged) {
  // The bead that run_child made goes first, through its own number, before that number is
  // replaced by the caller's.
  U3_MSIDX_MB_DESTROY();
  U3_MSIDX_MIDXBD[0] = bead;
  U3_MSIDX_MB_DESTROY();
  p.check(U3_MSIDX_MIDXBD[0] == 0, "number kept");
  // Looked up after the call, as the release of other beads may have changed where this one lies;
  // 0 means that it is gone.
  const std::int64_t at = u3host::bead_index(bead);
  p.check(at > 0, "the caller's bead was released");
  // Only a bead that is still there may be read and released. Releasing it a second time would add
  // a fault of the engine to the failure already recorded.
  if (at > 0) {
    p.check(unchanged(at), "the bead was written");
    DMS_FREEBD(&bead);
  }
}

// The table is built on the first call and kept for the life of the process. The bodies are
// lambdas without captures, so each is a plain function pointer and a Row can be copied freely by
// the test framework.
const std::vector<Row> &rows() {
  static const std::vector<Row> table = {
      // ---- 1. arguments that lie in the plex --------------------------------------------
      {"X2PLX_StreamVectorInEngineStorage",
       "U3_MSTRM_X2PLX whose SVEC is the stream's own data in the engine's storage, under stress",
       "the stream's data end as with a copy outside the plex (flash included)", holds,
       [](Probe &p) {
         storage_as_copy(p, [](const Build &b, const Reals &x, double *svec) {
           x2plx(b.min.data(), svec, 1, x.data());
         });
       }},
      {"SXTP_StreamVectorsInEngineStorage",
       "U3SXTP whose SVMIN is the inlet's own data in the engine's storage, under stress",
       "the stream's data end as with a copy outside the plex (flash included)", holds,
       [](Probe &p) {
         storage_as_copy(p, [](const Build &b, const Reals &x, double *svec) { sxtp(b, x, svec); });
       }},
      {"X2PLX_SXTP_StreamVectorInEngineStorageKodes2And4",
       "U3_MSTRM_X2PLX and U3SXTP whose SVEC (SVMIN) is the stream's own data in the engine's "
       "storage, with KODE 2 and 4, under stress",
       "the stream's data end as with a copy outside the plex (flash included)", holds,
       [](Probe &p) {
         // KODE 1 is what the two rows above use by default; these are the two other codes for
         // which the rows expect a flash.
         for (const std::int64_t kode : {2, 4}) {
           storage_as_copy(p, [](const Build &b, const Reals &x, double *svec) {
             x2plx(b.min.data(), svec, 1, x.data());
           }, kode);
           storage_as_copy(p, [](const Build &b, const Reals &x, double *svec) {
             sxtp(b, x, svec);
           }, kode);
         }
       }},
      {"SXTP_OutletVectorInEngineStorageAfterInletFlash",
       "U3SXTP whose SVMIN and SVMOUT are the inlet's and the outlet's own data in the engine's "
       "storage, under stress (the outlet's vector is reached after the inlet's flash)",
       "both streams' data end as with copies outside the plex (flashes included)", holds,
       [](Probe &p) {
         stress();
         const Build b = build({1, 2, 3}, 1, 1);
         const Reals x = feed_prod_x(b);
         // Copies taken before any transfer; the first call works on them and leaves the stored
         // data as they are, so the second call starts from the same values.
         Reals in = u3host::stream_data(problem.feed), out = u3host::stream_data(problem.prod);
         sxtp_feed_prod(b.min.data(), b.mout.data(), x.data(), in.data(), out.data());
         // Both addresses are worked out before the call, and the routine gets nothing but these
         // addresses, not the stream numbers. It has to notice by itself that they lie in the plex
         // and follow them when it moves.
         sxtp_feed_prod(b.min.data(), b.mout.data(), x.data(), stored(problem.feed),
                        stored(problem.prod));
         p.check(u3host::stream_data(problem.feed) == in, "inlet data differ from the copy's");
         p.check(u3host::stream_data(problem.prod) == out, "outlet data differ from the copy's");
       }},
      {"CGID2IDX_GroupReadInPlaceFromMsidxBead",
       "U3_CGID2IDX with CGID read in place from words 1-2 of the MSIDX bead (group G2), under stress",
       "NNZC 1 and the list (2); the bead still names G2", holds,
       [](Probe &p) { cgid2idx_in_place(p, "G2", {2}, "G2", "the MSIDX bead no longer names G2"); }},
      {"SDESC1_IdsAndDescriptorsInPlexBeads",
       "U3SDESC1 with the stream IDs and the descriptor array in beads of the plex, under stress",
       "the descriptors of a build from arrays outside the plex", holds,
       [](Probe &p) { sdesc1_ids_in_plex(p, true); }},
      {"SDESC_SDESC2_IdsAndDescriptorsInPlexBeads",
       "U3SDESC and U3SDESC2 with the IDs and the descriptor arrays of two inlets and an "
       "information stream in beads of the plex, under stress",
       "the descriptors of a build from arrays outside the plex", holds,
       [](Probe &p) {
         stress();
         const Words ids = two_inlet_ids(), qid = id2("Q1");
         // The two entries that sdesc1_ids_in_plex() does not cover.
         for (int entry : {0, 2}) {
           const std::string who = kEntryName[entry];
           Words dmin(2 * kDesc, 0), dqin(kDesc, 0);
           // The reference is kept as a value to compare with and not as 0, because U3SDESC has no
           // IERR and gives -9 both times.
           const std::int64_t want =
               build_entry(entry, {1, 3}, 2, ids.data(), qid.data(), dmin.data(), dqin.data());
           const PlexWords pid(ids), pqid(qid);
           // Made after the ID beads, which may move those; all four addresses are taken later, in
           // the call.
           PlexWords pdmin(Words(2 * kDesc, 0)), pdqin(Words(kDesc, 0));
           const std::size_t mark = p.out().size();
           const std::int64_t ierr =
               build_entry(entry, {1, 3}, 2, pid.at(), pqid.at(), pdmin.at(), pdqin.at());
           p.check(ierr == want && !p.inconsistency_since(mark), who + ": the build failed");
           p.check(pdmin.words() == dmin, who + ": material descriptors differ");
           p.check(pdqin.words() == dqin, who + ": information descriptor differs");
         }
       }},
      {"SDESC1_IdsInPlexBead",
       "U3SDESC1 with the stream IDs in a bead of the plex, under stress",
       "the descriptors of a build from IDs outside the plex", holds,
       [](Probe &p) { sdesc1_ids_in_plex(p, false); }},
      {"CGID2IDX_UnknownGroupReadInPlaceFromMsidxBead",
       "U3_CGID2IDX with CGID read in place from words 1-2 of the MSIDX bead, naming no group, "
       "under stress",
       "NNZC 3 and the list (1, 2, 3); the bead's words set to MISSING", holds,
       [](Probe &p) {
         cgid2idx_in_place(p, "NOGROUP", {1, 2, 3}, "MISSING", "the MSIDX bead's words are not MISSING");
       }},
      {"SDESC1_SubsetInPlexBead",
       "U3SDESC1 with IZSUB in a bead of the plex, under stress",
       "the descriptors of a build from a list outside the plex", holds,
       [](Probe &p) {
         stress();
         const Build want = build({1, 3});
         const PlexWords sub({1, 3});
         const Words id = id2("FEED");
         Words d(kDesc, 0);
         // One inlet over the two components of the bead; SUB is the only argument in the plex
         // here.
         const std::int64_t ierr = sdesc1(1, 2, sub.at(), id.data(), d.data());
         // With one inlet the reference holds exactly these sixteen words, so the range is the
         // whole of it.
         p.check(ierr == 0 && d == Words(want.min.begin(), want.min.begin() + kDesc),
                 "descriptors differ");
       }},
      {"CREATE_DESC_IdAndDescriptorInPlexBeads",
       "U3_MSTRM_CREATE_DESC with ID and DESC in beads of the plex, under stress",
       "the descriptor of a call with arrays outside the plex", holds,
       [](Probe &p) {
         stress();
         // Registers the component list in slot 1, which the descriptors below name. The build's
         // own descriptors are not needed.
         build({1, 2, 3});
         const std::int64_t kf = 5, nsubst = 1, slot = 1;
         Words want(kDesc, 0);
         // The reference call, with both arrays outside the plex; the values KF 5 and slot 1 are
         // the same in both calls.
         U3_MSTRM_CREATE_DESC(&kf, &nsubst, kConven.data(), id2("FEED").data(), &slot, want.data());
         const PlexWords id(id2("FEED"));
         PlexWords d(Words(kDesc, 0));
         U3_MSTRM_CREATE_DESC(&kf, &nsubst, kConven.data(), id.at(), &slot, d.at());
         p.check(d.words() == want, "descriptor differs");
       }},
      {"MB_CREATE_GroupFromTheOldMsidxBead",
       "U3_MSIDX_MB_CREATE given the words 1-2 of the MSIDX bead it replaces, under stress",
       "the new bead keeps that group", holds,
       [](Probe &p) {
         U3_MSIDX_MB_CREATE(id2("G123").data());
         stress();
         // The argument lies in the bead that this call releases. The group survives only if its
         // two words are read before the old bead goes and before the new one is allocated.
         U3_MSIDX_MB_CREATE(msidx_words());
         p.check(U3_MSIDX_MIDXBD[0] > 0 && Words(msidx_words(), msidx_words() + 2) == id2("G123"),
                 "group lost");
       }},
      {"SPTX_ArraysInPlexBeadsAcrossWarnings",
       "U3SPTX of FEED and PROD over components 1 and 3 (both carry MEOH: a warning each), "
       "under stress, with the stream vectors, X, LB, UB, SBND, SCL and VATTR in beads of the "
       "plex",
       "every array as from a call with them outside the plex; the two warnings", holds,
       [](Probe &p) {
         stress();
         const Build b = build({1, 3}, 1, 1);
         // NVAR is two streams of 2 + 3 variables each: the flows of components 1 and 3, then
         // total flow, enthalpy and pressure.
         const std::int64_t one = 1, zero = 0, nsubst = 1, subpos = 1, nofix = 0, nvar = 10;
         const std::int64_t lsvec = u3host::lsvec();
         const double fscl = 1.0, hscl = 1.0e6, pscl = 1.0e5, unused = 0.0;
         const Reals svin = u3host::stream_data(problem.feed),
                     svout = u3host::stream_data(problem.prod);
         Words none(kDesc, 0);
         Reals q(1, 0.0);
         // X, LB, UB, SBND, SCL (REAL bits) and VATTR, one after another.
         auto call = [&](const double *in, const double *out, std::int64_t *a) {
           // One block of 60 words holds six arrays of 10: X from word 1, LB from 11, UB from 21,
           // SBND from 31, SCL from 41 and VATTR from 51. In the argument list VATTR stands before
           // SCL, hence the offsets 5 and then 4.
           double *r = reinterpret_cast<double *>(a);
           U3SPTX(&one, &zero, &one, &zero, b.min.data(), none.data(), b.mout.data(), none.data(),
                  in, q.data(), out, q.data(), &nsubst, &subpos, kConven.data(), &lsvec, &fscl,
                  &hscl, &pscl, &unused, &nofix, r, r + nvar, r + 2 * nvar, r + 3 * nvar,
                  a + 5 * nvar, r + 4 * nvar);
         };
         Words want(6 * nvar, 0);
         // The reference call, outside the plex. Its result is compared as words, so reals and
         // attribute words are checked alike, bit for bit.
         call(svin.data(), svout.data(), want.data());
         p.check(u3host::printed().size() == 2, "not a warning a stream");
         // Cleared so that the second count is of the second call's warnings alone.
         u3host::clear_logs();
         const PlexWords pin(bits(svin)), pout(bits(svout));
         PlexWords got(Words(6 * nvar, 0));
         // The addresses of three beads are taken together, after the last of them was made. A
         // warning inside the routine moves the plex while the inlet's part is done and the
         // outlet's is still to come.
         call(reinterpret_cast<const double *>(pin.at()),
              reinterpret_cast<const double *>(pout.at()), got.at());
         p.check(got.words() == want, "the arrays differ");
         p.check(u3host::printed().size() == 2, "not a warning a stream");
       }},
      {"SXTP_DescriptorsAndXInPlexBeadsAcrossFlashes",
       "U3SXTP of FEED and PROD, both flashed, under stress, with the descriptors and X in "
       "beads of the plex (the outlet's are read after the inlet's flash)",
       "both vectors as from a call with the descriptors and X outside the plex", holds,
       [](Probe &p) {
         stress();
         const Build b = build({1, 2, 3}, 1, 1);
         Reals x = feed_prod_x(b);
         x[6] *= 1.5;  // PROD's first flow moves: its flash has work to do
         Reals win = u3host::stream_data(problem.feed), wout = u3host::stream_data(problem.prod);
         // Copies of the vectors as they were before the first call; after it win and wout hold
         // results and could no longer serve as a start.
         Reals gin = win, gout = wout;
         sxtp_feed_prod(b.min.data(), b.mout.data(), x.data(), win.data(), wout.data());
         // The whole descriptors and X go into beads; the two vectors stay outside, so that a
         // difference can come only from what is read.
         const PlexWords dmin(b.min), dmout(b.mout), px(bits(x));
         sxtp_feed_prod(dmin.at(), dmout.at(), reinterpret_cast<const double *>(px.at()),
                        gin.data(), gout.data());
         p.check(gin == win, "the inlet's vector differs");
         p.check(gout == wout, "the outlet's vector differs");
       }},
      {"IERR_OfARefusedCallInPlexBead",
       "U3NJAC with NBGRP 0, U3VGRP with NAE 0, U3NPAT with NAE 0, U3GIDX_BLK without an "
       "MSIDX bead, U3NU_CHK_PAT with NAE 0 and with a column outside 1..NY, each with IERR "
       "(and U3GIDX_BLK's NNZC) in a bead of the plex, under stress (the refusal's message "
       "moves the plex)",
       "IERR 1, 1, 1, 2 (NNZC 0), -1 and -1 in the bead", holds,
       [](Probe &p) {
         stress();
         // OUT(1) is IERR, OUT(2) the count that the routine may also write.
         struct Call {
           const char *who;
           std::int64_t ierr;
           void (*call)(std::int64_t *out);
         };
         // Static, like R below, so that the lambdas can name them without a capture and stay
         // plain function pointers.
         static const Words w(4, 0);
         static Reals r(100, 1.0);
         const Call calls[] = {
             {"U3NJAC", 1,
              [](std::int64_t *out) {
                const std::int64_t nbgrp = 0;
                const double persiz = 1e-6;
                std::int64_t icallf = 1;
                U3NJAC(&nbgrp, r.data(), r.data(), w.data(), r.data(), w.data(), r.data(), &persiz,
                       r.data(), &icallf, out);
              }},
             {"U3VGRP", 1,
              [](std::int64_t *out) {
                const std::int64_t nae = 0, ny = 1, nz = 1, zero = 0;
                U3VGRP(&nae, &ny, &nz, w.data(), w.data(), w.data(), &zero, &zero, out + 1, out);
              }},
             {"U3NPAT", 1,
              [](std::int64_t *out) {
                const std::int64_t nae = 0, ny = 1, zero = 0;
                const double persiz = 1e-6, zertol = 1e-12, zmvtol = 0.01;
                std::int64_t nnz = 0, ir = 0, ic = 0, icallf = 0;
                U3NPAT(&nae, &ny, r.data(), r.data(), w.data(), r.data(), &nnz, &ir, &ic, r.data(),
                       &persiz, &zertol, &zero, &zmvtol, &zero, &icallf, out);
              }},
             {"U3GIDX_BLK", 2,
              [](std::int64_t *out) {
                // The refusal wanted here is that of a missing bead. Nothing needs to be put back,
                // as run_child's last release of the bead allows for there being none.
                U3_MSIDX_MB_DESTROY();
                const std::int64_t maxn = 3;
                Words idx(3, 5);
                U3GIDX_BLK(&maxn, out + 1, idx.data(), out);
              }},
             {"U3NU_CHK_PAT over no equations", -1,
              [](std::int64_t *out) {
                const std::int64_t kdiag = 4, nae = 0, ny = 2, nz = 1;
                const Words rows = {1}, cols = {1};
                U3NU_CHK_PAT(&kdiag, &nae, &ny, &nz, rows.data(), cols.data(), out);
              }},
             {"U3NU_CHK_PAT with a column outside 1..NY", -1,
              [](std::int64_t *out) {
                const std::int64_t kdiag = 4, nae = 2, ny = 2, nz = 2;
                // The column 3 of the second entry is NY + 1; the first entry is good, so the
                // check has to get beyond it.
                const Words rows = {1, 2}, cols = {1, 3};
                U3NU_CHK_PAT(&kdiag, &nae, &ny, &nz, rows.data(), cols.data(), out);
              }},
         };
         for (const Call &c : calls) {
           const std::string who = c.who;
           // A new bead for each call, with -9 in both words, so that a result written to the
           // bead's old place leaves -9 to be seen.
           PlexWords out({-9, -9});
           c.call(out.at());
           // Read through the bead's number, thus from the place where it lies after the refusal's
           // message.
           const Words got = out.words();
           p.check(got[0] == c.ierr, who + ": IERR " + std::to_string(got[0]));
           if (who == "U3GIDX_BLK") p.check(got[1] == 0, who + ": NNZC " + std::to_string(got[1]));
         }
       }},
      {"SDESC1_SDESC2_IerrInPlexBead",
       "U3SDESC1 and U3SDESC2 of one inlet over components 1 and 3 with IERR in a bead of the "
       "plex, under stress (the build's registration allocates)",
       "IERR 0 in the bead and the descriptors of a build with IERR outside the plex", holds,
       [](Probe &p) {
         stress();
         for (int entry : {1, 2}) {
           const std::string who = kEntryName[entry];
           // The two runs differ in one thing, where IERR lies; lists, IDs and the descriptor
           // array are outside the plex in both.
           auto run = [entry](Words &d, std::int64_t *ierr) {
             const std::int64_t one = 1, zero = 0, nsubst = 1, nz = 2;
             const Words sub = {1, 3}, id = id2("FEED"), blk = id2("B1");
             Words none(kDesc, 0);
             if (entry == 1)
               U3SDESC1(&one, &zero, &zero, &zero, &nsubst, kConven.data(), &nz, sub.data(),
                        id.data(), none.data(), none.data(), none.data(), d.data(), none.data(),
                        none.data(), none.data(), ierr);
             else
               U3SDESC2(&one, &zero, &zero, &zero, &nsubst, kConven.data(), &nz, sub.data(),
                        id.data(), none.data(), none.data(), none.data(), blk.data(), d.data(),
                        none.data(), none.data(), none.data(), ierr);
           };
           Words want(kDesc, 0), got(kDesc, 0);
           std::int64_t plain = -9;
           run(want, &plain);
           PlexWords ierr({-9});
           run(got, ierr.at());
           // The plain run must have worked too, or two equal failures would pass for agreement.
           p.check(plain == 0 && ierr.words() == Words{0},
                   who + ": IERR " + std::to_string(ierr.words()[0]));
           p.check(got == want, who + ": descriptors differ");
         }
       }},

      // ---- 2. a descriptor from an earlier build -------------------------------------------
      {"PLX2X_OldDescriptorAfterBiggerBuild",
       "U3_MSTRM_PLX2X with a descriptor of a build over 1 component, after a build over 3",
       "writes its '!! ' line and leaves x (sized by the old NZC) untouched", holds,
       [](Probe &p) {
         // The old descriptor stands for 1 + 3 = 4 variables while its slot now lists 3
         // components. X has 4 elements, so a transfer sized by the list would write 6 and reach
         // the guards.
         const Build old = stale_build({2}, {1, 2, 3});
         plx2x_refused(p, old.min, u3host::stream_data(problem.feed).data(), 4);
       }},
      {"PLX2X_OldDescriptorAfterSmallerBuild",
       "U3_MSTRM_PLX2X with a descriptor of a build over 3 components, after a build over 1",
       "writes its '!! ' line and leaves x untouched", holds,
       [](Probe &p) {
         // The other way round: the descriptor counts 3 components and the slot lists 1. X has the
         // 6 elements of the old count.
         const Build old = stale_build({1, 2, 3}, {2});
         plx2x_refused(p, old.min, u3host::stream_data(problem.feed).data(), 6);
       }},
      {"X2PLX_OldDescriptorAfterBiggerBuild",
       "U3_MSTRM_X2PLX, fraction form, with a descriptor of a build over 1 component, after a "
       "build over 3",
       "writes its '!! ' line, reads nothing past x and leaves the stream vector untouched",
       holds,
       [](Probe &p) {
         // The form goes into both builds, so the descriptor and the current setting agree and the
         // component count is the only thing that is out of date.
         const Build old = stale_build({2}, {1, 2, 3}, 1);
         Guarded<double> x(6, 0.5);
         x2plx_refused(p, old.min, x.data());
       }},
      {"NAM_OldDescriptorAfterBiggerBuild",
       "U3_MSTRM_NAM with a descriptor of a build over 1 component, after a build over 3",
       "writes its '!! ' line and leaves the names (sized by the old NZC) untouched",
       holds,
       [](Probe &p) {
         const Build old = stale_build({2}, {1, 2, 3});
         nam_refused(p, old.min, 4);
       }},
      {"SVL_OldDescriptorAfterBiggerBuild",
       "U3SVL over a descriptor of a build over 1 component, after a build over 3",
       "writes a '!! ' line and leaves the names (sized by the old NZC) untouched",
       holds,
       [](Probe &p) {
         const Build old = stale_build({2}, {1, 2, 3});
         const std::int64_t one = 1, zero = 0, nword = 8;
         Words none(kDesc, 0);
         // Four names of 8 words each: the variables of a stream of one component.
         Guarded<std::int64_t> names(4 * nword, 7);
         U3SVL(&one, &zero, &zero, &zero, old.min.data(), none.data(), none.data(), none.data(),
               id2("B1").data(), &nword, names.data());
         p.check(p.inconsistency_since(), "no '!! ' line");
         p.check(names.untouched(), "names written");
       }},
      {"X2PLX_OldDescriptorAfterSmallerBuild",
       "U3_MSTRM_X2PLX with a descriptor of a build over 3 components, after a build over 1",
       "writes its '!! ' line and leaves the stream vector untouched", holds,
       [](Probe &p) {
         const Build old = build({1, 2, 3});
         // X must be made before the second build, because after it the old descriptor is refused
         // by the transfer that fills X.
         const Reals x = feed_x(old.min);
         build({2});
         x2plx_refused(p, old.min, x.data());
       }},
      {"PLX2X_OldDescriptorSameCount",
       "U3_MSTRM_PLX2X with a descriptor of a build over (2), after a build over (3)",
       "no '!! ' line: x holds ETOH's flow, then the total flow, enthalpy and pressure, and "
       "nothing past the descriptor's 4 variables", holds,
       [](Probe &p) {
         // Both lists have one component, so the count in the descriptor still fits and nothing
         // shows its age. The transfer then follows the list that the slot holds now: component 3.
         const Build old = stale_build({2}, {3});
         const Reals sv = u3host::stream_data(problem.feed);
         Guarded<double> x(4, -7.0);
         plx2x(old.min.data(), sv.data(), 1, x.data());
         p.check(!p.inconsistency_since(), "a '!! ' line");
         p.check(x.guards_intact(), "x written past its 4 variables");
         p.check(x(1) == sv[2], "x(1) is not ETOH's flow");
         // In the stream vector the state values follow the three component flows, hence the
         // offset 3; in X they follow the single flow, which puts the total flow at 2 and the
         // pressure at 4.
         p.check(x(2) == sv[3 + DMS_SV_FT] && x(4) == sv[3 + DMS_SV_P],
                 "total flow or pressure not in place");
       }},
      {"PLX2X_SlotThatDoesNotResolve",
       "U3_MSTRM_PLX2X with a descriptor naming slot 2 (only slot 1 exists)",
       "writes its '!! ' line and leaves x untouched", holds,
       [](Probe &p) {
         Build b = build({1, 2, 3});
         // Word 8 of the descriptor is the number of the slot in the MSIDX bead that holds the
         // component list.
         b.min[7] = 2;
         plx2x_refused(p, b.min, u3host::stream_data(problem.feed).data(), 6);
       }},
      {"X2PLX_SlotZero",
       "U3_MSTRM_X2PLX with a descriptor naming slot 0",
       "writes its '!! ' line and leaves the stream vector untouched", holds,
       [](Probe &p) {
         Build b = build({1, 2, 3});
         const Reals x = feed_x(b.min);
         // Changed after X was filled, since the transfer that fills it needs the right slot
         // number.
         b.min[7] = 0;
         x2plx_refused(p, b.min, x.data());
       }},
      {"NAM_SlotThatDoesNotResolve",
       "U3_MSTRM_NAM with a descriptor naming slot 7",
       "writes its '!! ' line and leaves the names untouched", holds,
       [](Probe &p) {
         Build b = build({1, 2, 3});
         b.min[7] = 7;
         nam_refused(p, b.min, 6);
       }},

      // ---- 3. repeated or unordered components ---------------------------------------------
      {"GIDX_BLK_GroupWithRepeatedEntry",
       "U3GIDX_BLK over group GREP, entries {2, 2, 3}",
       "IERR 0, NNZC 2, the list (2, 3): each component once", holds,
       [](Probe &p) {
         U3_MSIDX_MB_CREATE(id2("GREP").data());
         // Room for three although two are expected: the entries of the group, not its distinct
         // components, are three.
         const std::int64_t maxn = 3;
         std::int64_t nnzc = -9, ierr = -9;
         Guarded<std::int64_t> idx(3, 0);
         U3GIDX_BLK(&maxn, &nnzc, idx.data(), &ierr);
         p.check(ierr == 0, "IERR " + std::to_string(ierr));
         p.check(nnzc == 2 && idx(1) == 2 && idx(2) == 3, "NNZC " + std::to_string(nnzc));
         p.check(idx.guards_intact(), "IDX overrun");
       }},
      {"CGID2IDX_GroupWithRepeatedEntry",
       "U3_CGID2IDX and U3__NZCIDX_SUB (MAXN 3) over group GREP, entries {2, 2, 3}",
       "NNZC 2 and the list (2, 3) each time; IDX(3) untouched", holds,
       [](Probe &p) {
         Words cgid = id2("GREP");
         std::int64_t nnzc = -9, lidx = 0;
         U3_CGID2IDX(cgid.data(), &nnzc, &lidx);
         // LIDX is an index into the plex, so the list's first word is ib0()[lidx]. It is read at
         // once, before anything else can allocate.
         p.check(nnzc == 2 && lidx > 0 && ib0()[lidx] == 2 && ib0()[lidx + 1] == 3,
                 "U3_CGID2IDX NNZC " + std::to_string(nnzc));
         if (lidx > 0) RTO_IFREE(&lidx);
         const std::int64_t maxn = 3;
         std::int64_t ierr = -9;
         nnzc = -9;
         // Filled with 5, which is no component number here, so that a third entry written by
         // mistake shows, be it a repeated 3 or a 0.
         Guarded<std::int64_t> idx(3, 5);
         U3__NZCIDX_SUB(id2("GREP").data(), id2("MIXED").data(), &maxn, &nnzc, idx.data(), &ierr);
         p.check(ierr == 0 && nnzc == 2, "U3__NZCIDX_SUB IERR " + std::to_string(ierr) +
                                             ", NNZC " + std::to_string(nnzc));
         p.check(idx(1) == 2 && idx(2) == 3 && idx(3) == 5 && idx.guards_intact(), "IDX");
       }},
      {"SDESC1_RepeatedIndex",
       "U3SDESC1 with IZSUB (2, 2, 3)",
       "IERR -1 and no descriptor written", holds,
       [](Probe &p) {
         build_refused(p, build({2, 2, 3}));
       }},
      {"SDESC1_UnsortedList",
       "U3SDESC1 with IZSUB (3, 1)",
       "IERR -1 and no descriptor written", holds,
       [](Probe &p) {
         build_refused(p, build({3, 1}));
       }},
      {"SDESC1_IndexOutOfRange",
       "U3SDESC1 with IZSUB (0, 2) and with (2, 4) over 3 components",
       "IERR -1 and no descriptor written, each time", holds,
       [](Probe &p) {
         // The first list falls below the smallest component number and the second above the
         // largest; each also has one good entry, so every entry has to be looked at.
         for (const Words &sub : {Words{0, 2}, Words{2, 4}}) build_refused(p, build(sub));
       }},
      {"SDESC1_NoComponent",
       "U3SDESC1 with NZSUB 0 and with NZSUB -4",
       "IERR -1 and no descriptor written, each time", holds,
       [](Probe &p) {
         // The list has one good word, so the refusal can come only from the count.
         for (std::int64_t nz : {0, -4}) {
           const Words sub = {1}, id = id2("FEED");
           Words d(kDesc, 0);
           const std::int64_t ierr = sdesc1(1, nz, sub.data(), id.data(), d.data());
           p.check(ierr == -1, "IERR " + std::to_string(ierr));
           p.check(d == Words(kDesc, 0), "descriptor written");
         }
       }},
      {"SDESC1_SDESC2_SubsetLongerThanTheComponents",
       "U3SDESC1 and U3SDESC2 with NZSUB 2^40 and with NZSUB 4 (3 components), IZSUB one word "
       "and three words",
       "IERR -1 before IZSUB is read past its words: no descriptor written, no slot in use, no "
       "message and no '!! ' line", holds,
       [](Probe &p) {
         const Words id = id2("FEED"), blk = id2("B1");
         // In both cases the count goes beyond the words that exist: by far for 2^40, and by a
         // single word for 4 with a list of three, where the list itself is perfectly good.
         for (const auto &[nz, sub] : {std::pair{std::int64_t{1} << 40, Words{1}},
                                        std::pair{std::int64_t{4}, Words{1, 2, 3}}}) {
           for (int entry : {1, 2}) {
             const std::string who = std::string(kEntryName[entry]) + " NZSUB " +
                                     std::to_string(nz);
             const std::int64_t one = 1, zero = 0, nsubst = 1;
             Words none(kDesc, 0), d(kDesc, 0);
             std::int64_t ierr = -9;
             const std::size_t mark = p.out().size();
             if (entry == 1)
               U3SDESC1(&one, &zero, &zero, &zero, &nsubst, kConven.data(), &nz, sub.data(),
                        id.data(), none.data(), none.data(), none.data(), d.data(), none.data(),
                        none.data(), none.data(), &ierr);
             else
               U3SDESC2(&one, &zero, &zero, &zero, &nsubst, kConven.data(), &nz, sub.data(),
                        id.data(), none.data(), none.data(), none.data(), blk.data(), d.data(),
                        none.data(), none.data(), none.data(), &ierr);
             p.check(ierr == -1, who + ": IERR " + std::to_string(ierr));
             p.check(d == Words(kDesc, 0), who + ": descriptor written");
             // Word 4 of the MSIDX bead counts the slots in use. It must still be 0, so a refused
             // build has registered nothing.
             p.check(msidx_words()[3] == 0, who + ": a slot in use");
             p.check(!p.inconsistency_since(mark) && u3host::printed().empty(),
                     who + ": a message or a '!! ' line");
           }
         }
       }},
      {"SDESC1_NoMsidxBead",
       "U3SDESC1 without an MSIDX bead",
       "IERR -1 and no descriptor written", holds,
       [](Probe &p) {
         U3_MSIDX_MB_DESTROY();
         build_refused(p, build({1, 2}));
       }},
      {"SDESC1_NotConventional",
       "U3SDESC1 with two substreams",
       "IERR -1, no descriptor written and the class message", holds,
       [](Probe &p) {
         const Words sub = {1}, id = id2("FEED");
         Words d(kDesc, 0);
         // Two types make NSUBST 2; count, list and ID are as for a good build.
         const std::int64_t ierr = sdesc1(1, 1, sub.data(), id.data(), d.data(), {1, 1});
         p.check(ierr == -1 && d == Words(kDesc, 0), "built");
         p.check(printed_text().find("CONVEN stream class") != std::string::npos, "no message");
       }},

      // ---- 4. a stale MSIDX bead number ----------------------------------------------------
      {"MB_CREATE_NumberNamesAStreamBead",
       "U3_MSIDX_MB_CREATE while U3_MSIDX_MIDXBD names FEED's stream bead",
       "FEED's bead and data untouched; a new MSIDX bead is made", holds,
       [](Probe &p) {
         const StreamImage before = msidx_number_on_feed();
         U3_MSIDX_MB_CREATE(id2("G123").data());
         p.check(image(problem.feed) == before, "FEED changed or released");
         // Five words is the length of an MSIDX bead, and the number must no longer be FEED's.
         p.check(U3_MSIDX_MIDXBD[0] != problem.feed &&
                     u3host::bead_length(U3_MSIDX_MIDXBD[0]) == 5,
                 "no new MSIDX bead");
       }},
      {"MB_DESTROY_NumberNamesAStreamBead",
       "U3_MSIDX_MB_DESTROY while U3_MSIDX_MIDXBD names FEED's stream bead",
       "FEED's bead and data untouched; the number is forgotten", holds,
       [](Probe &p) {
         const StreamImage before = msidx_number_on_feed();
         U3_MSIDX_MB_DESTROY();
         p.check(image(problem.feed) == before, "FEED changed or released");
         p.check(U3_MSIDX_MIDXBD[0] == 0, "number kept");
       }},
      {"MB_DESTROY_NumberNamesARealBeadOfFiveWords",
       "U3_MSIDX_MB_DESTROY while U3_MSIDX_MIDXBD names a REAL bead of 5 words of the caller's",
       "that bead untouched and not released; the number is forgotten", holds,
       [](Probe &p) {
         const std::int64_t n = 5;
         std::int64_t bead = 0, loc = 0;
         DMS_ALLOCR(&n, &bead, &loc);
         // The index from the allocation is used directly, which is good as long as nothing else
         // is allocated before the last of the five values is stored.
         double *r = reinterpret_cast<double *>(ib0()) + loc;
         for (int i = 0; i < 5; ++i) r[i] = 1.5 + i;
         // The bead has the right length but the wrong type. Its values are compared as REALs from
         // the place that the caller of this function looked up.
         destroy_over_callers_bead(p, bead, [](std::int64_t at) {
           const double *now = reinterpret_cast<const double *>(ib0()) + at;
           return Reals(now, now + 5) == Reals({1.5, 2.5, 3.5, 4.5, 5.5});
         });
       }},
      {"SDESC1_NumberNamesAStreamBead",
       "U3SDESC1 while U3_MSIDX_MIDXBD names FEED's stream bead",
       "FEED's bead and data untouched, IERR -1, no descriptor written; the number is forgotten",
       holds,
       [](Probe &p) {
         const StreamImage before = msidx_number_on_feed();
         const Build b = build({1, 2});
         p.check(image(problem.feed) == before, "FEED changed or released");
         p.check(b.ierr == -1 && b.min == Words(kDesc, 0), "built");
         p.check(U3_MSIDX_MIDXBD[0] == 0, "number kept");
       }},
      {"GIDX_BLK_NumberNamesAStreamBead",
       "U3GIDX_BLK while U3_MSIDX_MIDXBD names FEED's stream bead",
       "FEED's bead and data untouched, IERR 2, NNZC 0", holds,
       [](Probe &p) {
         const StreamImage before = msidx_number_on_feed();
         const std::int64_t maxn = 3;
         std::int64_t nnzc = -9, ierr = -9;
         Words idx(3, 0);
         U3GIDX_BLK(&maxn, &nnzc, idx.data(), &ierr);
         p.check(image(problem.feed) == before, "FEED changed or released");
         p.check(ierr == 2 && nnzc == 0, "IERR " + std::to_string(ierr));
         // The number still names FEED's bead if the routine left it, so it is cleared here: the
         // release at the end of the row then finds no bead to deal with.
         U3_MSIDX_MIDXBD[0] = 0;
       }},
      {"MB_DESTROY_NumberNamesAnIntegerBeadOfFiveWords",
       "U3_MSIDX_MB_DESTROY while U3_MSIDX_MIDXBD names an INTEGER bead of 5 words of the "
       "caller's, (7, 8, 9, 10, 11): more slots in use than slots, word 5 no slot table",
       "that bead untouched and not released; the number is forgotten", holds,
       [](Probe &p) {
         const std::int64_t n = 5;
         // As an MSIDX bead these words would mean 9 slots with 10 in use and a slot table in bead
         // 11. Type and length are right, so the contents alone can tell that the bead is
         // another's.
         const Words words = {7, 8, 9, 10, 11};
         std::int64_t bead = 0, loc = 0;
         DMS_ALLOCI(&n, &bead, &loc);
         std::copy(words.begin(), words.end(), ib0() + loc);
         destroy_over_callers_bead(p, bead, [&words](std::int64_t at) {
           return Words(ib0() + at, ib0() + at + 5) == words;
         });
       }},
      {"MB_DESTROY_SlotTableNumberNamesAStreamBead",
       "U3_MSIDX_MB_DESTROY while word 5 of the MSIDX bead names FEED's stream bead",
       "FEED's bead and data untouched; the number is forgotten", holds,
       [](Probe &p) {
         const StreamImage before = image(problem.feed);
         // Kept aside because U3_MSIDX_MB_DESTROY clears the global number, and the bead may still
         // need releasing below.
         const std::int64_t ibead = U3_MSIDX_MIDXBD[0];
         std::int64_t table = ib0()[u3host::bead_index(ibead) + 4];
         // The true slot table is released before word 5 is overwritten, as nothing would name it
         // afterwards.
         DMS_FREEBD(&table);
         // The index is looked up again, since the release just made may have changed it.
         ib0()[u3host::bead_index(ibead) + 4] = problem.feed;
         U3_MSIDX_MB_DESTROY();
         p.check(image(problem.feed) == before, "FEED changed or released");
         p.check(U3_MSIDX_MIDXBD[0] == 0, "number kept");
         // The routine may have released the bead or left it alone, seeing that its table was
         // wrong. Either is accepted: the bead is released here if it is still there, and the
         // census comes out even.
         if (u3host::bead_index(ibead) > 0) DMS_FREEBD(&ibead);
       }},
      {"SDESC1_SlotTableWordNamesAStreamBead",
       "a second U3SDESC1 after the slot table's word 1 (slot 1's list) was made FEED's stream "
       "bead",
       "FEED's bead and data untouched; the build succeeds", holds,
       [](Probe &p) {
         const Build first = build({1, 2, 3});
         p.check(first.ierr == 0, "first build IERR " + std::to_string(first.ierr));
         const std::int64_t table = ib0()[u3host::bead_index(U3_MSIDX_MIDXBD[0]) + 4];
         // Each slot has two words in the table: word 1 names slot 1's component list and word 2
         // its position map.
         std::int64_t list = ib0()[u3host::bead_index(table)];
         DMS_FREEBD(&list);
         ib0()[u3host::bead_index(table)] = problem.feed;
         // Taken after the table was changed and before the second build, which clears the old
         // slots and so meets FEED's number where it expects a list of its own.
         const StreamImage before = image(problem.feed);
         const Build second = build({1, 3});
         p.check(image(problem.feed) == before, "FEED changed or released");
         p.check(second.ierr == 0, "second build IERR " + std::to_string(second.ierr));
       }},
      {"SDESC1_SlotTableWordsNameOneBeadTwice",
       "a second U3SDESC1 after both words of slot 1 were made to name slot 1's list bead",
       "the list bead released once; the build succeeds", holds,
       [](Probe &p) {
         const Build first = build({1, 2, 3});
         p.check(first.ierr == 0, "first build IERR " + std::to_string(first.ierr));
         const std::int64_t table = ib0()[u3host::bead_index(U3_MSIDX_MIDXBD[0]) + 4];
         const std::int64_t at = u3host::bead_index(table);
         std::int64_t map = ib0()[at + 1];
         // The map goes first, before its word is made to repeat the list's number; otherwise it
         // would be left behind.
         DMS_FREEBD(&map);
         ib0()[u3host::bead_index(table) + 1] = ib0()[u3host::bead_index(table)];
         // Clearing the slots meets the same number twice. A second release would show among the
         // engine's guard faults, which run_child adds to the row's failures.
         const Build second = build({1, 3});
         p.check(second.ierr == 0, "second build IERR " + std::to_string(second.ierr));
       }},
      {"MB_CREATE_NumberOfAReleasedBead",
       "U3_MSIDX_MB_CREATE while U3_MSIDX_MIDXBD names a bead already released",
       "a new MSIDX bead is made, nothing else released", holds,
       [](Probe &p) {
         const std::int64_t n = 5;
         std::int64_t bead = 0, loc = 0;
         DMS_ALLOCI(&n, &bead, &loc);
         DMS_FREEBD(&bead);
         U3_MSIDX_MB_DESTROY();
         // The number has the form of a good one, but its bead is gone; the length of the released
         // bead was that of an MSIDX bead as well.
         U3_MSIDX_MIDXBD[0] = bead;
         U3_MSIDX_MB_CREATE(id2("G123").data());
         p.check(u3host::bead_length(U3_MSIDX_MIDXBD[0]) == 5, "no new MSIDX bead");
       }},
      {"GIDX_BLK_NoMsidxBead",
       "U3GIDX_BLK without an MSIDX bead",
       "IERR 2, NNZC 0, IDX untouched, the invalid-bead message", holds,
       [](Probe &p) {
         U3_MSIDX_MB_DESTROY();
         const std::int64_t maxn = 3;
         std::int64_t nnzc = -9, ierr = -9;
         Guarded<std::int64_t> idx(3, 5);
         U3GIDX_BLK(&maxn, &nnzc, idx.data(), &ierr);
         p.check(ierr == 2 && nnzc == 0 && idx.untouched(), "IERR " + std::to_string(ierr));
         // The routine reports this case through the engine's message and not through a '!! '
         // line.
         p.check(printed_text().find("INVALID BEAD NUMBER") != std::string::npos, "no message");
       }},
      {"MB_DESTROY_Twice",
       "U3_MSIDX_MB_DESTROY called twice",
       "the second does nothing", holds,
       [](Probe &p) {
         // The build puts a slot in use, so the first release has more than an empty bead to give
         // back.
         build({1, 2});
         U3_MSIDX_MB_DESTROY();
         U3_MSIDX_MB_DESTROY();
         p.check(U3_MSIDX_MIDXBD[0] == 0, "number kept");
       }},

      // ---- 5. positions outside the stream vector or the caller's arrays -------------------
      {"PLX2X_SubposZeroOrNegative",
       "U3_MSTRM_PLX2X with SUBPOS(1) 0 and with -3",
       "writes its '!! ' line and leaves x untouched, each time", holds,
       [](Probe &p) {
         const Build b = build({1, 2, 3});
         for (std::int64_t subpos : {0, -3}) {
           // A guarded copy, so that reading before word 1 finds the sentinel values and not
           // another object's memory.
           Guarded<double> s(u3host::stream_data(problem.feed));
           plx2x_refused(p, b.min, s.data(), 6, subpos);
         }
       }},
      {"X2PLX_SubposZeroOrNegative",
       "U3_MSTRM_X2PLX with SUBPOS(1) 0 and with -3",
       "writes its '!! ' line and leaves the stream vector and the words before it untouched",
       holds,
       [](Probe &p) {
         const Build b = build({1, 2, 3});
         const Reals x = feed_x(b.min);
         for (std::int64_t subpos : {0, -3}) x2plx_refused(p, b.min, x.data(), subpos);
       }},
      {"SVMP_LeadingDimensionTooSmall",
       "U3SVMP with LDF 1 and with LDF -2, for streams of 3 components",
       "writes its '!! ' line and leaves every output untouched, each time", holds,
       [](Probe &p) {
         const Build b = build({1, 2, 3}, 1, 1);
         // With 3 components each column of the position table needs at least 3 words; 1 is too
         // few and -2 is no dimension.
         for (std::int64_t ldf : {1, -2}) {
           const std::size_t mark = p.out().size();
           const std::int64_t one = 1, zero = 0;
           Words none(kDesc, 0);
           Guarded<std::int64_t> kft(1, 0), kfi(3, 0), kh(1, 0), kp(1, 0), kq(1, 0);
           Guarded<std::int64_t> kft2(1, 0), kfi2(3, 0), kh2(1, 0), kp2(1, 0), kq2(1, 0);
           U3SVMP(&one, &zero, &one, &zero, b.min.data(), none.data(), b.mout.data(),
                  none.data(), &ldf, kft.data(), kfi.data(), kh.data(), kp.data(), kq.data(),
                  kft2.data(), kfi2.data(), kh2.data(), kp2.data(), kq2.data());
           p.check(p.inconsistency_since(mark), "no '!! ' line for LDF " + std::to_string(ldf));
           p.check(kfi.untouched() && kfi2.untouched() && kft.untouched() && kh.untouched() &&
                       kp.untouched() && kft2.untouched(),
                   "outputs written for LDF " + std::to_string(ldf));
         }
       }},
      {"SVMP_LeadingDimensionLarger",
       "U3SVMP with LDF 5 for streams of 3 components",
       "the positions, column k starting at word 5(k-1)+1, the rest untouched", holds,
       [](Probe &p) {
         const Build b = build({1, 2, 3}, 1, 1);
         const std::int64_t one = 1, zero = 0, ldf = 5;
         Words none(kDesc, 0);
         // Five words for the one column of each side, of which the routine may use three.
         Guarded<std::int64_t> kft(1, 0), kfi(5, 0), kh(1, 0), kp(1, 0), kq(1, 0);
         Guarded<std::int64_t> kft2(1, 0), kfi2(5, 0), kh2(1, 0), kp2(1, 0), kq2(1, 0);
         U3SVMP(&one, &zero, &one, &zero, b.min.data(), none.data(), b.mout.data(), none.data(),
                &ldf, kft.data(), kfi.data(), kh.data(), kp.data(), kq.data(), kft2.data(),
                kfi2.data(), kh2.data(), kp2.data(), kq2.data());
         // The set is numbered through: FEED has the variables 1 to 6 and PROD 7 to 12, components
         // first. Words 4 and 5 of each column lie beyond the 3 components and keep their fill
         // value 0.
         p.check(kfi.inner() == Words({1, 2, 3, 0, 0}) && kfi2.inner() == Words({7, 8, 9, 0, 0}),
                 "component positions");
         // FEED's total flow, enthalpy and pressure follow its three flows at 4, 5 and 6; PROD's
         // total flow is 6 further on, at 10.
         p.check(kft(1) == 4 && kh(1) == 5 && kp(1) == 6 && kft2(1) == 10, "state positions");
         p.check(kq.untouched() && kq2.untouched() && kfi.guards_intact(), "outputs overrun");
       }},
      {"SVMP_NoMaterialStream",
       "U3SVMP with one inlet heat stream at KF 4 and no material stream, LDF 0 and LDF -1",
       "LDF 0: KFQIN(1) 4, no '!! ' line; LDF -1: its '!! ' line and KFQIN untouched", holds,
       [](Probe &p) {
         const std::int64_t one = 1, zero = 0;
         Words none(kDesc, 0), q(kDesc, 0);
         // Word 1 of a descriptor is KF, the position of the stream's first variable, so this heat
         // stream has its one variable at 4.
         q[0] = 4;
         for (std::int64_t ldf : {0, -1}) {
           const std::size_t mark = p.out().size();
           // One guarded word stands for all the material outputs; with no material stream none of
           // them may be written.
           Guarded<std::int64_t> kq(1, 0), w(1, 0);
           U3SVMP(&zero, &one, &zero, &zero, none.data(), q.data(), none.data(), none.data(),
                  &ldf, w.data(), w.data(), w.data(), w.data(), kq.data(), w.data(), w.data(),
                  w.data(), w.data(), w.data());
           const std::string at = " for LDF " + std::to_string(ldf);
           // A dimension of 0 is enough when there is no material stream to hold, while a negative
           // one is refused in any case.
           p.check(p.inconsistency_since(mark) == (ldf < 0), "'!! ' line" + at);
           p.check(ldf < 0 ? kq.untouched() : kq(1) == 4, "KFQIN" + at);
           p.check(w.untouched(), "material outputs written" + at);
         }
       }},

      // ---- 6. counts that overflow -----------------------------------------------------------
      {"SNF_CountsThatOverflow",
       "U3SNF with NCBAL = the largest INTEGER, LOVBAL true, one stream; and with NMIN and NQIN "
       "both the largest INTEGER",
       "the no-fit marker for the first; 1 for the second (the set has streams)", holds,
       [](Probe &p) {
         const std::int64_t one = 1, zero = 0, big = kMax;
         // Logical arguments are whole words: -1, with all bits set, is true and 0 is false.
         const u3_logical yes = -1, no = 0;
         std::int64_t nf = 0;
         // The largest INTEGER as the number of component balances leaves no room for the overall
         // balance that LOVBAL adds.
         U3SNF(&one, &zero, &zero, &zero, &big, &yes, &nf);
         p.check(no_fit(nf), "NFSET " + std::to_string(nf));
         // Added as INTEGERs, the two counts would wrap to -2 and the set would seem to have no
         // stream at all. It has streams, so there is the one energy balance.
         U3SNF(&big, &big, &zero, &zero, &zero, &no, &nf);
         p.check(nf == 1, "NFSET " + std::to_string(nf));
       }},
      {"SNNZ_CountsThatOverflow",
       "U3SNNZ with NCBAL 2^62 and four material streams",
       "the no-fit marker", holds,
       [](Probe &p) {
         // Four streams times 2^62 is 2^64, whose low 64 bits are all 0; a wrapped product would
         // thus look like an ordinary small count.
         const std::int64_t two = 2, zero = 0, ncbal = std::int64_t{1} << 62;
         const u3_logical yes = -1;
         std::int64_t nz = 0;
         U3SNNZ(&two, &zero, &two, &zero, &ncbal, &yes, &nz);
         p.check(no_fit(nz), "NZSET " + std::to_string(nz));
       }},
      {"SNY_CountsThatOverflow",
       "U3SNY with NQIN the largest INTEGER and NQOUT 1",
       "the no-fit marker", holds,
       [](Probe &p) {
         const std::int64_t zero = 0, one = 1, big = kMax;
         Words none(kDesc, 0);
         std::int64_t ny = 0;
         // One variable for each information stream: the largest INTEGER plus 1.
         U3SNY(&zero, &big, &zero, &one, none.data(), none.data(), none.data(), none.data(), &ny);
         p.check(no_fit(ny), "NYSET " + std::to_string(ny));
       }},
      {"MSTRM_NY_CountThatOverflows",
       "U3_MSTRM_NY of a descriptor whose NZC is the largest INTEGER less 1",
       "the no-fit marker", holds,
       [](Probe &p) {
         Words d(kDesc, 0);
         // Word 7 is NZC. In form 0, which the zeros elsewhere give, the stream has NZC + 3
         // variables, and that is 2 more than the largest INTEGER.
         d[6] = kMax - 1;
         std::int64_t ny = 0;
         U3_MSTRM_NY(d.data(), &ny);
         p.check(no_fit(ny), "NY " + std::to_string(ny));
       }},
      {"SETF_CountsThatOverflow",
       "U3SETF with NEQ the largest INTEGER less 1, LOVBAL true, NCBAL 2; and with NMIN and NQIN "
       "both the largest INTEGER, NEQ 0",
       "the first writes nothing and gives the no-fit marker; the second writes "
       "the one energy scale at ESCL(1), NEQ 1",
       holds,
       [](Probe &p) {
         const std::int64_t one = 1, zero = 0, two = 2, big = kMax;
         const double fscl = 2.0, hscl = 1000.0, unused = 0.0;
         const u3_logical yes = -1, no = 0;
         Guarded<double> escl(4, 0.0);
         std::int64_t neq = kMax - 1;
         // Two component balances, the overall one and the energy one are to be appended after
         // NEQ, where there is a place for just one more number.
         U3SETF(&one, &zero, &zero, &zero, &fscl, &hscl, &unused, &unused, &two, &yes, &neq,
                escl.data());
         p.check(escl.untouched(), "ESCL written");
         p.check(no_fit(neq), "NEQ " + std::to_string(neq));
         // Set back to 0, as NEQ is both where the scales start and the result, and the first call
         // left the marker in it.
         neq = 0;
         U3SETF(&big, &big, &zero, &zero, &fscl, &hscl, &unused, &unused, &zero, &no, &neq,
                escl.data());
         // The energy scale is the product of the two scales given, 2.0 * 1000.0.
         p.check(neq == 1 && escl(1) == 2000.0 && escl.guards_intact(), "energy scale");
       }},
      {"SEL_CountsThatOverflow",
       "U3SEL with NEQ the largest INTEGER less 1, LOVBAL true, NCBAL 2",
       "writes nothing and gives the no-fit marker", holds,
       [](Probe &p) {
         const std::int64_t one = 1, zero = 0, two = 2, nword = 4;
         const Words icbal = {1, 2};
         const u3_logical yes = -1;
         Guarded<std::int64_t> names(16, 7);
         std::int64_t neq = kMax - 1;
         U3SEL(&one, &zero, &zero, &zero, id2("B1").data(), &two, icbal.data(), &yes, &nword,
               &neq, names.data());
         p.check(names.untouched(), "names written");
         p.check(no_fit(neq), "NEQ " + std::to_string(neq));
       }},

      {"SEL_NamePositionThatOverflows",
       "U3SEL with NEQ 2^61 and NWORD 8 (the name's words would lie past the largest INTEGER), "
       "one stream",
       "writes nothing and gives the no-fit marker", holds,
       [](Probe &p) {
         const std::int64_t one = 1, zero = 0, nword = 8;
         const Words icbal = {1};
         const u3_logical no = 0;
         Guarded<std::int64_t> names(16, 7);
         // 2^61 names of 8 words lie before this one, which makes 2^64 words. Wrapped, that offset
         // is 0, and the name would land on the first words of the array.
         std::int64_t neq = std::int64_t{1} << 61;
         U3SEL(&one, &zero, &zero, &zero, id2("B1").data(), &zero, icbal.data(), &no, &nword,
               &neq, names.data());
         p.check(names.untouched(), "names written");
         p.check(no_fit(neq), "NEQ " + std::to_string(neq));
       }},
      {"SETF_NegativeNeq",
       "U3SETF with NEQ -3, LOVBAL true, NCBAL 2, one stream",
       "writes nothing before ESCL and leaves NEQ -3, as U3SEL appends no name there", holds,
       [](Probe &p) {
         const std::int64_t one = 1, zero = 0, two = 2;
         const double fscl = 2.0, hscl = 1000.0, unused = 0.0;
         const u3_logical yes = -1;
         Guarded<double> escl(4, 0.0);
         // Appending after position -3 would begin three words before ESCL; the guard words in
         // front of it would show that.
         std::int64_t neq = -3;
         U3SETF(&one, &zero, &zero, &zero, &fscl, &hscl, &unused, &unused, &two, &yes, &neq,
                escl.data());
         p.check(escl.untouched(), "ESCL written");
         p.check(neq == -3, "NEQ " + std::to_string(neq));
       }},
      {"StreamSetCounts_SumPastTheLargest",
       "U3SNF, U3SEL and U3SETF with the counts (largest, largest, -largest, -largest) and "
       "(largest, 1, -largest, 0), NCBAL 0, LOVBAL false",
       "the counts summed exactly: no energy balance for the first, one for the second; the "
       "three agree",
       holds,
       [](Probe &p) {
         struct Case {
           std::int64_t n[4], nf;
         } cases[] = {{{kMax, kMax, -kMax, -kMax}, 0}, {{kMax, 1, -kMax, 0}, 1}};
         const std::int64_t zero = 0, nword = 4;
         const double fscl = 2.0, hscl = 1000.0, unused = 0.0;
         const u3_logical no = 0;
         for (const Case &c : cases) {
           std::int64_t nf = -9, neq = 0, nscl = 0;
           U3SNF(&c.n[0], &c.n[1], &c.n[2], &c.n[3], &zero, &no, &nf);
           Guarded<std::int64_t> names(8, 7);
           // No component balance is asked for, so the list of components may be null; a routine
           // that read it all the same would crash the row.
           U3SEL(&c.n[0], &c.n[1], &c.n[2], &c.n[3], id2("B1").data(), &zero, nullptr, &no,
                 &nword, &neq, names.data());
           Guarded<double> escl(2, 0.0);
           U3SETF(&c.n[0], &c.n[1], &c.n[2], &c.n[3], &fscl, &hscl, &unused, &unused, &zero, &no,
                  &nscl, escl.data());
           // A caller sizes its lists with U3SNF and fills them with the other two, so the three
           // counts must be the same one.
           p.check(nf == c.nf && neq == c.nf && nscl == c.nf,
                   "NFSET " + std::to_string(nf) + ", names " + std::to_string(neq) +
                       ", scales " + std::to_string(nscl));
           p.check(names.guards_intact() && escl.guards_intact(), "written past the lists");
         }
       }},
      {"SNNZ_NegativeCounts",
       "U3SNNZ with NMIN -3, NQIN -2, NMOUT 1, NQOUT 1, NCBAL 2, LOVBAL true",
       "a negative count counts as 0: 1 + 2 + 2 + 1 = 6", holds,
       [](Probe &p) {
         const std::int64_t nmin = -3, nqin = -2, one = 1, two = 2;
         const u3_logical yes = -1;
         std::int64_t nz = -9;
         // Had the negative counts gone into the sums as they stand, they would have taken away
         // from the two real streams' entries.
         U3SNNZ(&nmin, &nqin, &one, &one, &two, &yes, &nz);
         p.check(nz == 6, "NZSET " + std::to_string(nz));
       }},
      {"SNY_DescriptorsThatOverflow",
       "U3SNY with two inlet material descriptors whose NZC is 2^62 each",
       "the no-fit marker", holds,
       [](Probe &p) {
         const std::int64_t zero = 0, two = 2;
         Words d(2 * kDesc, 0), none(kDesc, 0);
         // Two times 2^62 is 2^63, exactly one more than the largest INTEGER, so the sum of the
         // component counts alone is enough to overflow.
         d[6] = d[kDesc + 6] = std::int64_t{1} << 62;
         std::int64_t ny = 0;
         U3SNY(&two, &zero, &zero, &zero, d.data(), none.data(), none.data(), none.data(), &ny);
         p.check(no_fit(ny), "NYSET " + std::to_string(ny));
       }},

      // ---- 7. failures reported as success ------------------------------------------------------
      {"X2PLX_FlashWorkAreaRefused",
       "U3_MSTRM_X2PLX when the engine refuses the flash's REAL work area, and when it refuses "
       "the INTEGER one",
       "the caller can tell: the unreliable-flash message or a '!! ' line, each time",
       holds,
       [](Probe &p) {
         const Build b = build({1, 2, 3});
         const Reals x = feed_x(b.min);
         // The K-th allocation from now is refused: 1 is the REAL work area and 2 the INTEGER one.
         for (std::int64_t k : {1, 2}) {
           // Messages are cleared and the mark is set in every turn, so the second refusal has to
           // speak for itself.
           u3host::clear_logs();
           const std::size_t mark = p.out().size();
           Reals s = u3host::stream_data(problem.feed);
           u3host::fail_allocation_at(k);
           x2plx(b.min.data(), s.data(), 1, x.data());
           // Switched off before anything else runs. For a K that was not reached, the refusal
           // would otherwise wait for some later allocation.
           u3host::fail_allocation_at(0);
           p.check(p.inconsistency_since(mark) ||
                       printed_text().find("may not be reliable") != std::string::npos,
                   "allocation " + std::to_string(k) + " refused: nothing says so");
         }
       }},
      {"SDESC_RegistrationFails",
       "U3SDESC without an MSIDX bead",
       "writes a '!! ' line and no descriptor", holds,
       [](Probe &p) {
         U3_MSIDX_MB_DESTROY();
         const std::int64_t one = 1, zero = 0, nsubst = 1;
         const Words id = id2("FEED");
         Words d(kDesc, 0), none(kDesc, 0);
         // This entry has no IERR, so the '!! ' line is the one sign of the failure.
         U3SDESC(&one, &zero, &zero, &zero, &nsubst, kConven.data(), id.data(), none.data(),
                 none.data(), none.data(), d.data(), none.data(), none.data(), none.data());
         p.check(p.inconsistency_since(), "no '!! ' line");
         p.check(d == Words(kDesc, 0), "descriptor written");
       }},
      {"SDESC_RefusedAllocationLeavesInertDescriptors",
       "U3SDESC, U3SDESC1 and U3SDESC2 with each allocation of the build refused in turn "
       "(U3SDESC's temporary list, the subset list, the position map)",
       "U3SDESC a '!! ' line, the others IERR -1; the descriptors written as by a build that "
       "succeeds, naming a slot that does not resolve: U3_MSTRM_PLX2X, U3_MSTRM_X2PLX (without "
       "a block ID) and U3_MSTRM_NAM given them write their '!! ' line and do nothing",
       holds,
       [](Probe &p) {
         const Words id = id2("FEED"), qid = id2("Q1"), sub = {1, 2, 3};
         for (int entry : {0, 1, 2}) {
           // Filled with 5, not 0, and so are D and DQ below. Words that the routine leaves alone
           // are then equal on both sides, and words that it sets to 0 can be told from them.
           Words want(kDesc, 5), wantq(kDesc, 5);
           build_entry(entry, sub, 1, id.data(), qid.data(), want.data(), wantq.data());
           // U3SDESC makes one allocation more than the others, the temporary list of all
           // components that it passes on.
           for (std::int64_t k = 1; k <= (entry == 0 ? 3 : 2); ++k) {
             const std::string who =
                 std::string(kEntryName[entry]) + ", allocation " + std::to_string(k) + ": ";
             Words d(kDesc, 5), dq(kDesc, 5);
             std::size_t mark = p.out().size();
             u3host::fail_allocation_at(k);
             const std::int64_t ierr =
                 build_entry(entry, sub, 1, id.data(), qid.data(), d.data(), dq.data());
             // The refusal ends here, so that the transfers below are stopped by the descriptor
             // and not by an allocation.
             u3host::fail_allocation_at(0);
             p.check(entry == 0 ? p.inconsistency_since(mark) : ierr == -1,
                     who + "the failure is not reported");
             // The descriptors are complete although the build failed. What makes them harmless is
             // the slot number, for which the bead has no entry.
             p.check(d == want && dq == wantq, who + "descriptors not as by a build");

             Guarded<double> x(6, -7.0);
             mark = p.out().size();
             plx2x(d.data(), u3host::stream_data(problem.feed).data(), 1, x.data());
             p.check(p.inconsistency_since(mark) && x.untouched(), who + "U3_MSTRM_PLX2X");

             // A descriptor with the block ID (U3SDESC2's) goes to the engine's
             // own transfer, not the library's.
             Guarded<double> sv(u3host::stream_data(problem.feed));
             const Reals before = sv.inner();
             const Reals xs(6, 0.5);
             mark = p.out().size();
             // For U3SDESC2 the call is left out, and the check below passes for it.
             if (entry != 2) x2plx(d.data(), sv.data(), 1, xs.data());
             p.check(entry == 2 || (p.inconsistency_since(mark) && sv.guards_intact() &&
                                    sv.inner() == before),
                     who + "U3_MSTRM_X2PLX");

             const std::int64_t nword = 8;
             Guarded<std::int64_t> names(6 * nword, 7);
             mark = p.out().size();
             U3_MSTRM_NAM(d.data(), id2("B1").data(), &nword, names.data());
             p.check(p.inconsistency_since(mark) && names.untouched(), who + "U3_MSTRM_NAM");
           }
         }
       }},
      {"X2PLX_BadKode",
       "U3_MSTRM_X2PLX with KODE 3",
       "the bad-code message and no flash", holds,
       [](Probe &p) {
         Build b = build({1, 2, 3});
         const Reals x = feed_x(b.min);
         // Set after X was filled, so the one thing that is wrong in the call is the code.
         b.min[5] = 3;
         Reals s = u3host::stream_data(problem.feed);
         // The count before the call; the engine counts flashes over the whole row and not for one
         // call.
         const std::int64_t flashes = u3host::flash_calls();
         x2plx(b.min.data(), s.data(), 1, x.data());
         p.check(u3host::flash_calls() == flashes, "flashed");
         p.check(printed_text().find("Bad KODE") != std::string::npos, "no message");
       }},
      {"X2PLX_NotConventional",
       "U3_MSTRM_X2PLX with two substreams",
       "the class message and the stream vector untouched", holds,
       [](Probe &p) {
         const Build b = build({1, 2, 3});
         const Reals x = feed_x(b.min);
         Guarded<double> s(u3host::stream_data(problem.feed));
         const Reals before = s.inner();
         // SUBPOS is a single word although two substreams are announced, so the refusal has to
         // come before SUBPOS(2) is read.
         const std::int64_t nsubst = 2, subpos = 1, flopt = 0;
         const Words types = {1, 1};
         U3_MSTRM_X2PLX(b.min.data(), s.data(), &nsubst, &subpos, types.data(), x.data(), &flopt);
         p.check(s.guards_intact() && s.inner() == before, "stream vector written");
         p.check(printed_text().find("CONVEN stream class") != std::string::npos, "no message");
       }},

      // ---- 8. smaller ones ---------------------------------------------------------------------
      {"SNY_NegativeCount",
       "U3SNY with NQIN -2 and NQOUT 1, no material stream",
       "NYSET 1: a negative count counts as 0", holds,
       [](Probe &p) {
         const std::int64_t zero = 0, one = 1, neg = -2;
         Words none(kDesc, 0);
         std::int64_t ny = -9;
         // Without the rule the result would be -2 + 1 = -1.
         U3SNY(&zero, &neg, &zero, &one, none.data(), none.data(), none.data(), none.data(), &ny);
         p.check(ny == 1, "NYSET " + std::to_string(ny));
       }},
      {"ISTRM_X2P_MaterialStream",
       "U3_ISTRM_X2P given FEED's number (a material stream)",
       "FEED's data untouched", holds,
       [](Probe &p) {
         const StreamImage before = image(problem.feed);
         const double v = 99.0;
         U3_ISTRM_X2P(&problem.feed, &v);
         p.check(image(problem.feed) == before, "FEED changed");
       }},
      {"ISTRM_P2X_MaterialStream",
       "U3_ISTRM_P2X given FEED's number (a material stream)",
       "VALUE untouched (not FEED's first component flow)", holds,
       [](Probe &p) {
         double v = -7.0;
         U3_ISTRM_P2X(&problem.feed, &v);
         // FEED's first flow is 0.3; a copy of the stream's first word would show as that value.
         p.check(v == -7.0, "VALUE " + std::to_string(v));
       }},
      {"ISTRM_X2P_UnknownStream",
       "U3_ISTRM_X2P given a stream number the engine does not have",
       "nothing written", holds,
       [](Probe &p) {
         // Q1 is the heat stream, the kind of stream that this routine writes to, so it is the one
         // to watch when the number given is wrong.
         const StreamImage before = image(problem.q1);
         const std::int64_t none = 9999;
         const double v = 99.0;
         U3_ISTRM_X2P(&none, &v);
         p.check(image(problem.q1) == before, "Q1 changed");
       }},
      {"CGID2IDX_EmptyGroup",
       "U3_CGID2IDX on group GEMPTY (single entry 0), the caller releasing nothing for NNZC 0",
       "NNZC 0, LIDX 0, no scratch area left", holds,
       [](Probe &p) {
         Words cgid = id2("GEMPTY");
         // Both start at -9, so the zeros expected must have been written. A list allocated and
         // not handed out would show in the census at the end of the row.
         std::int64_t nnzc = -9, lidx = -9;
         U3_CGID2IDX(cgid.data(), &nnzc, &lidx);
         p.check(nnzc == 0 && lidx == 0, "NNZC " + std::to_string(nnzc));
       }},
      {"CGID2IDX_GroupWithoutEntries",
       "U3_CGID2IDX and U3_CGID2IDX1 on group GNONE (no entries at all), the caller releasing "
       "nothing for NNZC 0; U3GIDX_BLK over it",
       "NNZC 0, LIDX 0, no scratch area left; U3GIDX_BLK as for the empty group: IERR 2, NNZC 0",
       holds,
       [](Probe &p) {
         Words cgid = id2("GNONE");
         std::int64_t nnzc = -9, lidx = -9;
         U3_CGID2IDX(cgid.data(), &nnzc, &lidx);
         p.check(nnzc == 0 && lidx == 0, "U3_CGID2IDX NNZC " + std::to_string(nnzc));
         // Set back to -9, as the zeros of the first call would otherwise pass for an answer of
         // the second.
         nnzc = lidx = -9;
         U3_CGID2IDX1(cgid.data(), id2("MIXED").data(), &nnzc, &lidx);
         p.check(nnzc == 0 && lidx == 0, "U3_CGID2IDX1 NNZC " + std::to_string(nnzc));
         U3_MSIDX_MB_CREATE(id2("GNONE").data());
         const std::int64_t maxn = 3;
         std::int64_t ierr = -9;
         nnzc = -9;
         Guarded<std::int64_t> idx(3, 5);
         // IERR 2 is the answer for a group of no components; 1 would mean that the caller's array
         // is too short.
         U3GIDX_BLK(&maxn, &nnzc, idx.data(), &ierr);
         p.check(ierr == 2 && nnzc == 0 && idx.untouched(), "U3GIDX_BLK IERR " +
                                                                std::to_string(ierr));
       }},
      {"CGID2IDX_UnknownGroup",
       "U3_CGID2IDX on a group the engine does not have",
       "CGID becomes MISSING, the list is every component", holds,
       [](Probe &p) {
         // A variable of the row's own, since the routine overwrites the ID when it does not find
         // the group.
         Words cgid = id2("NOSUCH");
         std::int64_t nnzc = -9, lidx = 0;
         U3_CGID2IDX(cgid.data(), &nnzc, &lidx);
         p.check(cgid == id2("MISSING"), "CGID kept");
         p.check(nnzc == 3 && lidx > 0 && ib0()[lidx] == 1 && ib0()[lidx + 2] == 3, "list");
         if (lidx > 0) RTO_IFREE(&lidx);
       }},
      {"NZCIDX_SUB_RoomTooSmall",
       "U3__NZCIDX_SUB of G123 with MAXN 2, and with MAXN -1",
       "status 2 and IDX untouched, each time", holds,
       [](Probe &p) {
         // G123 has three components: two words are one too few, and a negative room must not be
         // taken for a large one.
         for (std::int64_t maxn : {2, -1}) {
           std::int64_t nnzc = -9, ierr = -9;
           Guarded<std::int64_t> idx(2, 5);
           U3__NZCIDX_SUB(id2("G123").data(), id2("MIXED").data(), &maxn, &nnzc, idx.data(),
                          &ierr);
           p.check(ierr == 2 && idx.untouched(), "MAXN " + std::to_string(maxn));
         }
       }},
      {"GIDX_BLK_RoomTooSmall",
       "U3GIDX_BLK of G123 with MAXN 2, and with MAXN 0",
       "IERR 1, NNZC 0 and IDX untouched, each time", holds,
       [](Probe &p) {
         U3_MSIDX_MB_CREATE(id2("G123").data());
         for (std::int64_t maxn : {2, 0}) {
           std::int64_t nnzc = -9, ierr = -9;
           Guarded<std::int64_t> idx(2, 5);
           U3GIDX_BLK(&maxn, &nnzc, idx.data(), &ierr);
           // The room is checked before anything is written, so even the two components that would
           // fit are not stored.
           p.check(ierr == 1 && nnzc == 0 && idx.untouched(), "MAXN " + std::to_string(maxn));
         }
       }},

      // ---- text, names and messages -----------------------------------------------------------
      {"Vectors_NegativeCounts",
       "U3IVCOPY, U3RVCOPY, U3IVINIT, U3RVINIT with N -1 and with N 0",
       "nothing written", holds,
       [](Probe &p) {
         for (std::int64_t n : {-1, 0}) {
           // Targets hold 3, sources 4, and the value for the two fills is 9: a single word copied
           // or set shows.
           Guarded<std::int64_t> i(2, 3), isrc(2, 4);
           Guarded<double> r(2, 3.0), rsrc(2, 4.0);
           const std::int64_t iv = 9;
           const double rv = 9.0;
           U3IVCOPY(&n, isrc.data(), i.data());
           U3RVCOPY(&n, rsrc.data(), r.data());
           U3IVINIT(&n, &iv, i.data());
           U3RVINIT(&n, &rv, r.data());
           p.check(i.untouched() && r.untouched(), "written for N " + std::to_string(n));
         }
       }},
      {"Text_NoRoom",
       "U3S2I with NWORD -1; U3I2S with NWORD 3 into a text of 5 characters; U3PKCR with N -4; "
       "U3TRIM_LOFC and U3TRIM_ROFC with NWORD 0; U3CLST of length 0",
       "nothing written beyond what each is given", holds,
       [](Probe &p) {
         const std::int64_t neg = -1, three = 3, minus4 = -4, zero = 0;
         Guarded<std::int64_t> w(2, 7);
         // The last argument is the length of the text, passed by value after the others, as it is
         // for the text arguments in the calls below.
         U3S2I("ABCDEFGH", &neg, w.data(), 8);
         p.check(w.untouched(), "U3S2I wrote");
         Guarded<char> s(5, 'x');
         const Words packed = u3test::packed("ABCDEFGHIJKL", 3);
         // Four characters to a word: three words hold 12 characters, and the text has room for 5.
         U3I2S(&three, packed.data(), s.data(), 5);
         // Only the guards are checked, as the five characters of the text itself may be filled.
         p.check(s.guards_intact(), "U3I2S wrote past the text");
         Guarded<char> t(6, 'y');
         U3PKCR(&minus4, t.data(), 6);
         p.check(t.untouched(), "U3PKCR wrote");
         Guarded<std::int64_t> dst(2, 7);
         U3TRIM_LOFC(".", &zero, packed.data(), dst.data(), 1);
         U3TRIM_ROFC(".", &zero, packed.data(), dst.data(), 1);
         p.check(dst.untouched(), "U3TRIM_*OFC wrote");
         Guarded<char> c(1, 'z');
         U3CLST(c.data(), 0);
         p.check(c.untouched(), "U3CLST wrote");
       }},
      {"Names_NoRoomOrNoText",
       "U3VNAM and U3ENAM with NWORD -5 and with a local name of length 0; RTO_CPYNAM with "
       "NWORD 0",
       "nothing written with no room; a name with an empty local part otherwise", holds,
       [](Probe &p) {
         const std::int64_t neg = -5, four = 4, zero = 0, one = 1;
         Guarded<std::int64_t> v(4, 7);
         U3VNAM(id2("B1").data(), "TOUT", &neg, v.data(), 4);
         U3ENAM(id2("B1").data(), "BAL", &neg, v.data(), 3);
         p.check(v.untouched(), "written with NWORD -5");
         // With room for a name and an empty local part something may be written, so the check
         // after it is for the guards alone.
         U3VNAM(id2("B1").data(), "", &four, v.data(), 0);
         p.check(v.guards_intact(), "written past the name");
         Guarded<std::int64_t> d(4, 7), s(4, 8);
         RTO_CPYNAM(&one, &one, d.data(), s.data(), &zero);
         p.check(d.untouched(), "RTO_CPYNAM wrote");
       }},
      {"Messages_TextIsNeverAFormat",
       "U3ERROR_SIG_ERROR and u3error_sig_error_c whose name and lines hold '%s%n%x'",
       "the text printed as it stands", holds,
       [](Probe &p) {
         const std::int64_t kdiag = 4, code = 7, nlines = 1;
         // Padded to 74 characters, the length of a message line that the call passes along; the
         // routine goes by that length and not by an end mark.
         const std::string line = u3test::pad("100%s%n%x done", 74);
         U3ERROR_SIG_ERROR(&kdiag, "R%s%n", &code, &nlines, line.data(), 5, 74);
         // The C entry takes ordinary strings ending in NUL, and a line break within the text
         // starts a new line of the message.
         u3error_sig_error_c(4, "R%s%n", 8, "50%n%s\n%x%x");
         const std::string t = printed_text();
         p.check(t.find("100%s%n%x done") != std::string::npos, "line 1 changed");
         // The piece before the line break and the piece after it are looked for separately, since
         // they are printed as two lines. Taken as a format, %n would store through an argument
         // that is not there.
         p.check(t.find("50%n%s") != std::string::npos && t.find("%x%x") != std::string::npos,
                 "C text changed");
         p.check(t.find("R%s%n") != std::string::npos, "name changed");
       }},
      {"Messages_NegativeLineCount",
       "U3ERROR_SIG_WARNING with NLINES -3",
       "no text line read; at most the code line printed", holds,
       [](Probe &p) {
         const std::int64_t kdiag = 4, code = 7, nlines = -3;
         // The lines are null on purpose: any attempt to read one would crash the row.
         U3ERROR_SIG_WARNING(&kdiag, "RTN", &code, &nlines, nullptr, 3, 74);
         for (const auto &m : u3host::printed()) p.check(m.size() <= 1, "text lines printed");
       }},
      {"Text_MissingReadsAsBlanks",
       "a null text with a positive length given to U3_GET_COMPINDEX, U3VNAM, U3ENAM, U3S2I, "
       "U3TRIM_LOFC, U3TRIM_ROFC, every U3ERROR_ routine (as NAME, as LINES), U3NU_CMP_PAT, "
       "U3NU_CMP_JAC (as H1 and H2) and U3_MSTRM_HAS_ZCFLOW (as CBLKID and CSTRMID)",
       "what each gives for a blank text of that length, and no '!! ' line", holds,
       [](Probe &p) {
         // Longer than any length passed below, so every call has a real blank text to be compared
         // with.
         const std::string blank(200, ' ');
         const char *const b = blank.data();
         p.check(U3_GET_COMPINDEX(nullptr, 5) == -1, "U3_GET_COMPINDEX");
         // Names, packed text and cuts: the words a blank text gives.
         const std::int64_t four = 4;
         using Namer = void (*)(const std::int64_t *, const char *, const std::int64_t *,
                                std::int64_t *, u3_len);
         for (const auto &[who, namer] : {std::pair<const char *, Namer>{"U3VNAM", U3VNAM},
                                          std::pair<const char *, Namer>{"U3ENAM", U3ENAM}}) {
           // Both arrays start with the same fill, so words that the routine does not set are
           // equal too, and a difference can come only from the null text.
           Guarded<std::int64_t> want(4, 7), got(4, 7);
           namer(id2("B1").data(), b, &four, want.data(), 6);
           namer(id2("B1").data(), nullptr, &four, got.data(), 6);
           p.check(got.guards_intact() && got.inner() == want.inner(), who);
         }
         Guarded<std::int64_t> want(4, 7), got(4, 7);
         U3S2I(b, &four, want.data(), 10);
         U3S2I(nullptr, &four, got.data(), 10);
         p.check(got.guards_intact() && got.inner() == want.inner(), "U3S2I");
         const Words src = u3test::packed("AB CD EF", 4);
         using Cut = void (*)(const char *, const std::int64_t *, const std::int64_t *,
                              std::int64_t *, u3_len);
         for (const auto &[who, cut] : {std::pair<const char *, Cut>{"U3TRIM_LOFC", U3TRIM_LOFC},
                                        std::pair<const char *, Cut>{"U3TRIM_ROFC", U3TRIM_ROFC}}) {
           Guarded<std::int64_t> w(4, 7), g(4, 7);
           // Here the text is the character at which to cut; a blank one splits "AB CD EF" at its
           // first or last blank.
           cut(b, &four, src.data(), w.data(), 1);
           cut(nullptr, &four, src.data(), g.data(), 1);
           p.check(g.guards_intact() && g.inner() == w.inner(), who);
         }
         // Messages: what is printed, and what goes to the report unit.
         const auto said = [](const std::function<void()> &call) {
           u3host::clear_logs();
           // The unit's text grows over the row, so its length before the call is noted and what
           // follows that point belongs to this call.
           const std::size_t at = u3host::unit_text(u3test::kReportUnit).size();
           call();
           // The bar keeps the two parts apart, so text that moved from the messages to the report
           // would show as a difference.
           return printed_text() + "|" + u3host::unit_text(u3test::kReportUnit).substr(at);
         };
         const std::int64_t kdiag = 4, code = 7, two = 2, level = 2;
         using Signal = void (*)(const std::int64_t *, const char *, const std::int64_t *,
                                 const std::int64_t *, const char[], u3_len, u3_len);
         const std::pair<const char *, Signal> signals[] = {
             {"U3ERROR_SIG_TERMINAL", U3ERROR_SIG_TERMINAL}, {"U3ERROR_SIG_SEVERE", U3ERROR_SIG_SEVERE},
             {"U3ERROR_SIG_ERROR", U3ERROR_SIG_ERROR},       {"U3ERROR_SIG_WARNING", U3ERROR_SIG_WARNING},
             {"U3ERROR_SIG_ZQINFO", U3ERROR_SIG_ZQINFO},     {"U3ERROR_SIG_INFO", U3ERROR_SIG_INFO}};
         for (const auto &[who, sig] : signals) {
           // The init capture copies the structured binding under its own name; before C++20 a
           // lambda may not capture a structured binding directly.
           const std::string w1 = said([&, sig = sig] { sig(&kdiag, b, &code, &two, b, 6, 74); });
           const std::string g1 =
               said([&, sig = sig] { sig(&kdiag, nullptr, &code, &two, nullptr, 6, 74); });
           p.check(!w1.empty() && g1 == w1, std::string(who) + ": " + g1 + " for " + w1);
         }
         const std::string wz = said([&] {
           U3ERROR_ZQ_PRINT(&kdiag, &level, &code, b, &two, b, 6, 74);
         });
         const std::string gz = said([&] {
           U3ERROR_ZQ_PRINT(&kdiag, &level, &code, nullptr, &two, nullptr, 6, 74);
         });
         p.check(!wz.empty() && gz == wz, "U3ERROR_ZQ_PRINT: " + gz + " for " + wz);
         // Report headings.
         const Words names = u3test::packed("X1      ", 2), irow{1}, icol{1};
         const std::vector<double> a1{1.0}, a2{2.0};
         const double rtol = 0.01, atol = 1e-6;
         const std::int64_t nword = 2, nz = 1, nae = 1, unit = u3test::kReportUnit, iprint = 8;
         std::int64_t ierr = 7;
         // The one text H serves as both headings. Each call through said() notes its own start in
         // the unit, so the two calls in a comparison may run in either order.
         const auto cmp_pat = [&](const char *h) {
           return said([&] {
             U3NU_CMP_PAT(&nae, &nword, names.data(), names.data(), h, &nz, irow.data(),
                          icol.data(), h, &nz, irow.data(), icol.data(), &unit, &iprint, &ierr,
                          20, 20);
           });
         };
         const auto cmp_jac = [&](const char *h) {
           return said([&] {
             U3NU_CMP_JAC(&nword, names.data(), names.data(), &nz, irow.data(), icol.data(), h,
                          a1.data(), h, a2.data(), &rtol, &atol, &unit, &iprint, &ierr, 20, 20);
           });
         };
         p.check(cmp_pat(nullptr) == cmp_pat(b), "U3NU_CMP_PAT");
         p.check(cmp_jac(nullptr) == cmp_jac(b), "U3NU_CMP_JAC");
         const std::int64_t water = 1;
         const double flow = 1.0;
         const auto zc = [&](const char *t) {
           return said([&] { U3_MSTRM_HAS_ZCFLOW(&water, &flow, t, t, &kdiag, 8, 8); });
         };
         p.check(zc(nullptr) == zc(b), "U3_MSTRM_HAS_ZCFLOW");
         // Covers the whole row, as nothing in it may be reported as inconsistent.
         p.check(!p.inconsistency_since(), "a '!! ' line: " + p.out());
       }},
      {"Text_MissingIsNeverWritten",
       "a null text with a positive length given for the result of U3I2S, U3_GET_COMPID, "
       "U3CLST and U3PKCR",
       "nothing written, and the call returns", holds,
       [](Probe &p) {
         const std::int64_t three = 3, one = 1, four = 4;
         const Words packed = u3test::packed("ABCDEFGHIJKL", 3);
         // The length says 12 characters, so a routine that trusted the length would write through
         // a null address and crash the row.
         U3I2S(&three, packed.data(), nullptr, 12);
         U3_GET_COMPID(&one, nullptr, 8);
         U3CLST(nullptr, 8);
         U3PKCR(&four, nullptr, 4);
         p.check(!p.inconsistency_since(), "a '!! ' line");
       }},
      {"Containment_HeapAllocationThatThrows",
       "std::bad_alloc thrown by each of the library's allocations from the C++ heap in turn, "
       "during U3ERROR_SIG_ERROR, U3_MSTRM_PLX2X of FEED over (1, 3) (a flow outside the "
       "subset, warned of), U3SDESC1, and U3SPTX and U3SXTP of FEED and PROD",
       "every call returns and leaves nothing behind in the plex; a throw that the routine "
       "does not meet itself gives one '!! ' line naming it; U3SDESC1's IERR -1 each time; at "
       "least one throw contained", holds,
       [](Probe &p) {
         // Everything the calls take is made before any allocation may throw.
         const Build b = build({1, 3}, 1, 1);
         const Reals feed = u3host::stream_data(problem.feed);
         Reals svin = feed, svout = u3host::stream_data(problem.prod), q(1, 0.0);
         const std::int64_t lsvec = u3host::lsvec(), nofix = 0, flopt = 0, nvar = 10;
         const double fscl = 1.0, hscl = 1.0e6, pscl = 1.0e5, unused = 0.0;
         // Ten variables: two streams of two components and three state variables each.
         Reals xs(static_cast<std::size_t>(nvar), 0.0), lb(xs), ub(xs), sbnd(xs), scl(xs);
         Words vattr(xs.size(), 0);
         // The census of a failed build, which leaves the MSIDX bead reset;
         // then the build again, which B's descriptors name.
         Words d(kDesc, 0);
         // NZSUB 0 makes this build fail, so the address passed for the list only has to be valid.
         // The census after it is that of a bead whose slots were given back.
         sdesc1(1, 0, id2("FEED").data(), id2("FEED").data(), d.data());
         const u3host::Census reset = u3host::census();
         p.check(sdesc1(1, 2, Words{1, 3}.data(), id2("FEED").data(), d.data()) == 0,
                 "the build again");
         std::int64_t ierr = 0;
         const std::int64_t kdiag = 4, code = 7, nlines = 1, one = 1, zero = 0, nsubst = 1;
         const std::int64_t subpos = 1, nz = 2;
         const std::string line = u3test::pad("A LINE", 74);
         const Words sub = {1, 3}, id = id2("FEED");
         Words none(kDesc, 0);
         Reals x(8, 0.0);
         struct Call {
           const char *name;
           // The body holds its arguments by reference and makes none itself, so what counts
           // towards K is what the library allocates.
           std::function<void()> run;
           // True for the routine that reports a failure through IERR; the others have no such
           // argument.
           bool flagged;
         };
         const Call calls[] = {
             {"U3ERROR_SIG_ERROR",
              [&] { U3ERROR_SIG_ERROR(&kdiag, "RTN", &code, &nlines, line.data(), 3, 74); },
              false},
             {"U3_MSTRM_PLX2X",
              [&] {
                U3_MSTRM_PLX2X(b.min.data(), feed.data(), &nsubst, &subpos, kConven.data(),
                               x.data());
              },
              false},
             {"U3SDESC1",
              [&] {
                U3SDESC1(&one, &zero, &zero, &zero, &nsubst, kConven.data(), &nz, sub.data(),
                         id.data(), none.data(), none.data(), none.data(), d.data(), none.data(),
                         none.data(), none.data(), &ierr);
              },
              true},
             {"U3SPTX",
              [&] {
                U3SPTX(&one, &zero, &one, &zero, b.min.data(), none.data(), b.mout.data(),
                       none.data(), feed.data(), q.data(), svout.data(), q.data(), &nsubst,
                       &subpos, kConven.data(), &lsvec, &fscl, &hscl, &pscl, &unused, &nofix,
                       xs.data(), lb.data(), ub.data(), sbnd.data(), vattr.data(), scl.data());
              },
              false},
             {"U3SXTP",
              [&] {
                U3SXTP(&one, &zero, &one, &zero, b.min.data(), none.data(), b.mout.data(),
                       none.data(), &nsubst, &subpos, kConven.data(), &lsvec, &flopt, xs.data(),
                       svin.data(), q.data(), svout.data(), q.data());
              },
              false},
         };
         int contained = 0;
         for (const Call &c : calls) {
           std::string lower = c.name;
           // The library's lines name the routine in small letters. The cast is there because
           // tolower is undefined for negative values, which a plain char may have.
           for (char &ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
           const std::string tag = "!! " + lower + ": the call was abandoned";
           // K goes up until a call finishes without reaching it; 10000 bounds the loop should
           // that not happen.
           for (long k = 1; k <= 10000; ++k) {
             // Set to 0 each time, the value of a success, so that -1 afterwards must have come
             // from this call.
             ierr = 0;
             u3host::clear_logs();
             // Census and mark are taken before the countdown is set, as both allocate from the
             // C++ heap and could be hit by the throw themselves.
             const u3host::Census census = u3host::census();
             const std::size_t mark = p.out().size();
             throw_at_allocation(k);
             c.run();
             // Asked before the countdown is cleared in the next line, since a cleared countdown
             // reads as "thrown".
             const bool thrown = allocation_thrown();
             throw_at_allocation(0);
             // The call made fewer than K allocations, so each of its allocations has had its
             // turn.
             if (!thrown) break;
             const std::string out = p.out().substr(mark);
             std::size_t lines = 0;
             // Counts the tag's occurrences; moving on by one character after a hit keeps the
             // search from finding the same one again.
             for (std::size_t at = 0; (at = out.find(tag, at)) != std::string::npos; ++at) ++lines;
             const std::string who = std::string(c.name) + ", allocation " + std::to_string(k);
             // None is allowed: a routine may deal with the failed allocation itself and go on.
             // More than one would mean that the same throw was reported at two levels.
             p.check(lines <= 1, who + ": more than one '!! ' line");
             if (lines == 1) {
               ++contained;
               p.check(out.find("std::bad_alloc") != std::string::npos, who + ": " + out);
             }
             if (c.flagged) p.check(ierr == -1, who + ": IERR " + std::to_string(ierr));
             // U3SDESC1 that fails after its reset leaves no slot in use.
             const bool as_reset = c.flagged && u3host::census() == reset;
             p.check(u3host::census() == census || as_reset, who + ": census " +
                                                     u3host::to_string(census) + " before, " +
                                                     u3host::to_string(u3host::census()) +
                                                     " after");
           }
         }
         // Without this the row would pass even if no throw had ever come as far as a routine's
         // outer frame.
         p.check(contained > 0, "no throw reached a routine's containment");
       }},
      // ---- 9. numeric-layer bead handles ----------------------------------------------------
      {"NUBEAD_MainBeadTooShortForItsFields",
       "a bead of 8 words whose word 1 names a bead spelling the numeric-layer tag, given to "
       "U3NU_PUT_FPMDL1 (word 9 would lie past its end) and U3NU_DESTROY",
       "IERR 2 for both, nothing written or released, guard words intact", holds,
       [](Probe &p) {
         Words tag = u3test::packed("USER3M N. L. BEAD V1.0  ", 6);
         // The tag is 24 characters in 6 words, and the count 6 goes before it, which makes the 7
         // words of this bead.
         tag.insert(tag.begin(), 6);
         std::int64_t n = 7, tag_bead = 0, main = 0, loc = 0;
         DMS_ALLOCI(&n, &tag_bead, &loc);
         std::copy(tag.begin(), tag.end(), ib0() + loc);
         n = 8;
         DMS_ALLOCI(&n, &main, &loc);
         Words m(8, 0);
         // Word 1 of the main bead leads to the tag, so the bead passes for one of the numeric
         // layer by its tag, and its length of 8 is what gives it away.
         m[0] = tag_bead;
         std::copy(m.begin(), m.end(), ib0() + loc);
         const std::int64_t fp = 77;
         // A copy of the number goes to the destruction, which clears its argument when it
         // succeeds; MAIN is still needed for the release below.
         std::int64_t ierr = -9, handle = main;
         U3NU_PUT_FPMDL1(&main, &fp, &ierr);
         p.check(ierr == 2, "PUT: IERR " + std::to_string(ierr));
         ierr = -9;
         U3NU_DESTROY(&handle, &ierr);
         p.check(ierr == 2 && handle == main, "DESTROY: IERR " + std::to_string(ierr));
         p.check(u3host::check_guards(), "a guard word was written");
         // The address is taken after both calls and used at once.
         const std::int64_t *w = ib0() + u3host::bead_index(main);
         p.check(Words(w, w + 8) == m, "the bead changed");
         // Both calls refused the bead, so it and its tag are still the row's own to release.
         DMS_FREEBD(&main);
         DMS_FREEBD(&tag_bead);
       }},
      {"NUBEAD_ParameterBeadReleasedUnderTheHandle",
       "U3NU_SET_PERSIZ and U3NU_GET_PUBPAR on a numeric-layer bead whose parameter bead was "
       "released, then U3NU_DESTROY",
       "IERR 2 and nothing written; the destruction releases the rest, nothing twice", holds,
       [](Probe &p) {
         std::int64_t ibead = 0, ierr = -9;
         U3NU_CREATE(&ibead, &ierr);
         // Word 9 of the main bead holds the number of the parameter bead.
         std::int64_t params = ib0()[u3host::bead_index(ibead) + 8];
         DMS_FREEBD(&params);
         const double v = 3.0;
         U3NU_SET_PERSIZ(&ibead, &v, &ierr);
         p.check(ierr == 2, "SET: IERR " + std::to_string(ierr));
         std::int64_t i1 = -7, i2 = -7, i3 = -7;
         double r[5] = {-7, -7, -7, -7, -7};
         // Nine outputs that all start at -7; the first of the integers and the first of the reals
         // are looked at afterwards.
         U3NU_GET_PUBPAR(&ibead, &i1, &i2, &r[0], &r[1], &i3, &r[2], &r[3], &r[4], &ierr);
         p.check(ierr == 2 && i1 == -7 && r[0] == -7, "GET: IERR " + std::to_string(ierr));
         // The main bead still names the released parameter bead, so the destruction has to find
         // out which of its parts exist before releasing them.
         U3NU_DESTROY(&ibead, &ierr);
         p.check(ierr == 0 && ibead == 0, "DESTROY: IERR " + std::to_string(ierr));
         p.check(u3host::guard_faults().empty(), "a bead released twice");
       }},
      {"NUBEAD_GroupingBeadWordsNamingReleasedBeads",
       "U3NU_DESTROY of a numeric-layer bead whose grouping bead's words 5 and 7 name one bead, "
       "already released",
       "the grouping bead and the rest released, nothing twice", holds,
       [](Probe &p) {
         std::int64_t ibead = 0, ierr = -9;
         U3NU_CREATE(&ibead, &ierr);
         std::int64_t gone = kept_bead(Words(3, 0));
         // Words 5 and 7, which name the group list and the row pointers, hold the same number.
         // The grouping bead is made while that bead exists and is left with its number after the
         // release.
         std::int64_t grp = kept_bead({3, 2, 3, 2, gone, 0, gone, 0});
         DMS_FREEBD(&gone);
         // Hands the grouping bead over: from here on the numeric-layer bead owns it, and its
         // destruction releases it.
         U3NU_PUT_NBVGRP(&ibead, &grp, &ierr);
         U3NU_DESTROY(&ibead, &ierr);
         p.check(ierr == 0 && u3host::bead_index(grp) == 0, "the grouping bead stays");
         p.check(u3host::guard_faults().empty(), "a bead released twice");
       }},
      // ---- column grouping --------------------------------------------------------------------
      {"VGRP_EntriesOutsideThePattern",
       "U3VGRP with IFXFLG 1 over entries whose column is 0, NY + 1 or negative, or whose row "
       "lies outside 1..NAE after the offset; VATTR holds exactly NY words",
       "no attribute word read outside VATTR, IROW as given, a grouping bead of the entries "
       "inside", holds,
       [](Probe &p) {
         const std::int64_t nae = 2, ny = 2, nz = 6, rowoff = 1, ifx = 1;
         // Less the offset of 1 the entries are (1,1), (1,0), (2,2), (2,3), (8,1) and (-1,-4).
         // Only the first and the third lie in the 2 by 2 pattern; the second and fourth have a
         // column outside, the fifth a row, the sixth both.
         Guarded<std::int64_t> vattr(2, 0), irow(Words{2, 2, 3, 3, 9, 0}), icol(Words{1, 0, 2, 3, 1, -4});
         std::int64_t nb = -1, ierr = -1;
         U3VGRP(&nae, &ny, &nz, irow.data(), icol.data(), vattr.data(), &rowoff, &ifx, &nb, &ierr);
         p.check(ierr == 0 && nb > 0, "no grouping bead");
         // The offset must not be left in the caller's rows: they come back as given and not
         // shifted.
         p.check(irow.inner() == Words{2, 2, 3, 3, 9, 0} && irow.guards_intact(), "IROW changed");
         p.check(vattr.untouched(), "VATTR written");
         U3FGRP(&nb);
         p.check(nb == 0, "not released");
       }},
      {"VGRP_SizesThatDoNotFit",
       "U3VGRP with NY the largest INTEGER and half of it, one entry; U3VGRP_SAVE_TO_BEAD of a "
       "record whose NY and NAE are the largest INTEGER",
       "NBVGRP 0, IERR 0, nothing left behind", holds,
       [](Probe &p) {
         const Words irow = {1}, icol = {1}, vattr = {0};
         // NY + 1 overflows for the first value. For the second the count fits, and the number of
         // bytes for that many words does not.
         for (const std::int64_t ny : {kMax, kMax / 2}) {
           const std::int64_t one = 1, zero = 0;
           std::int64_t nb = -1, ierr = -1;
           U3VGRP(&one, &ny, &one, irow.data(), icol.data(), vattr.data(), &zero, &zero, &nb, &ierr);
           p.check(nb == 0 && ierr == 0, "NY " + std::to_string(ny) + ": NBVGRP " + std::to_string(nb));
         }
         const std::int64_t eight = 8;
         // The record is a scratch area of 8 words in the plex, passed by its index; it is
         // released below, as the routine does not take it over.
         std::int64_t ih = RTO_IMALLOC(&eight);
         const Words rec = {kMax, kMax, 1, 1, 0, 0, 0, 0};
         std::copy(rec.begin(), rec.end(), ib0() + ih);
         std::int64_t nb = -1;
         U3VGRP_SAVE_TO_BEAD(&ih, &nb);
         p.check(nb == 0, "a bead from a record that does not fit");
         RTO_IFREE(&ih);
       }},
      {"VGRP_EntriesThatCannotBeAllocated",
       "U3VGRP with NZ 2^42 over arrays of one entry",
       "NBVGRP 0, IERR 0, nothing thrown, nothing read beyond the arrays, nothing allocated", holds,
       [](Probe &p) {
         // 2^42 words would be 2^45 bytes for one copy of the rows alone, while each array has a
         // single entry.
         const std::int64_t one = 1, zero = 0, nz = std::int64_t{1} << 42;
         Guarded<std::int64_t> irow(Words{1}), icol(Words{1}), vattr(Words{0});
         std::int64_t nb = -1, ierr = -1;
         const std::int64_t before = u3host::allocation_count();
         U3VGRP(&one, &one, &nz, irow.data(), icol.data(), vattr.data(), &zero, &one, &nb, &ierr);
         p.check(nb == 0 && ierr == 0, "NBVGRP " + std::to_string(nb) + ", IERR " + std::to_string(ierr));
         // The count of requests to the plex has not moved, so the size was judged before anything
         // was asked for.
         p.check(u3host::allocation_count() == before, "the plex asked");
         p.check(irow.inner() == Words{1} && irow.guards_intact(), "IROW written");
       }},
      {"VGRP_RowOffsetNearTheLargestInteger",
       "U3VGRP with ROWOFF the largest INTEGER less 1 over rows the largest INTEGER (row 1), "
       "-5 and the smallest INTEGER (below every row)",
       "no signed overflow; a grouping bead of the entry in row 1, IROW as given", holds,
       [](Probe &p) {
         // Row 1 is 2^63-1 less 2^63-2. For the row -5 the same subtraction gives -2^63-3, which
         // is no INTEGER, so entries must be compared with the offset in a way that does not form
         // the difference first.
         const std::int64_t nae = 1, ny = 2, nz = 3, rowoff = kMax - 1, ifx = 0;
         const Words rows = {kMax, -5, INT64_MIN};
         Guarded<std::int64_t> irow(rows), icol(Words{1, 2, 2}), vattr(Words{0, 0});
         std::int64_t nb = -1, ierr = -1;
         U3VGRP(&nae, &ny, &nz, irow.data(), icol.data(), vattr.data(), &rowoff, &ifx, &nb, &ierr);
         p.check(ierr == 0 && nb > 0, "no grouping bead");
         p.check(irow.inner() == rows && irow.guards_intact(), "IROW changed");
         if (nb > 0) U3FGRP(&nb);
       }},
      {"VGRP_BeadWithArraysGoneOrShort",
       "U3VGRP_READ_FM_BEAD of a grouping bead whose group-list bead is released and whose "
       "row-pointer bead is shorter than NAE + 1 words",
       "a record without a group list, the pointers read as far as they go and 0 beyond, "
       "nothing read outside the beads", holds,
       [](Probe &p) {
         std::int64_t gone = kept_bead(Words(3, 0));
         const std::int64_t ptr = kept_bead({1, 2});
         // NAE is 4, so 5 row pointers are expected, and their bead has 2 words. Word 5 names the
         // bead that the next line releases.
         std::int64_t grp = kept_bead({2, 4, 4, 1, gone, 0, ptr, 0});
         DMS_FREEBD(&gone);
         std::int64_t ih = -1;
         U3VGRP_READ_FM_BEAD(&grp, &ih);
         p.check(ih > 0, "no record");
         if (ih > 0) {
           const Words rec(ib0() + ih, ib0() + ih + 8);
           p.check(rec[4] == 0, "a group list from a released bead");
           // The two words that exist are read, and the three that are missing come out as 0.
           p.check(rec[6] > 0 && Words(ib0() + rec[6], ib0() + rec[6] + 5) == Words{1, 2, 0, 0, 0},
                   "row pointers");
           // The arrays of the record go before the record itself. An index of 0 stands for an
           // array that is not there and is passed over.
           for (std::int64_t l : {rec[6], rec[4], ih})
             if (l > 0) RTO_IFREE(&l);
         }
         // Releases the grouping bead together with the pointer bead that it names, and has to
         // pass over the group list, which is gone.
         U3FGRP(&grp);
         p.check(grp == 0 && u3host::guard_faults().empty(), "release");
       }},
      {"NJAC_GroupingThatDoesNotFitThePattern",
       "a whole U3NJAC run over a grouping bead whose group list names columns 0 and NY + 1 and "
       "ends in a group longer than the list, whose row pointers run outside 1..NZ + 1, with "
       "ICOL holding 0, -1 and NY + 1",
       "the run ends after MAXGRP + 2 calls; nothing written outside X, F and AJAC; X and F "
       "back at the base point; nothing left behind", holds,
       [](Probe &p) {
         // The group list reads: a group of 3 columns, 1, 0 and 4, then a group that claims 9
         // columns where one word is left. With NY 3, columns 0 and 4 are outside.
         const std::int64_t list = kept_bead({3, 1, 0, 4, 9, 2}), ptr = kept_bead({-5, 3, 99, 1});
         std::int64_t grp = kept_bead({3, 3, 4, 3, list, 0, ptr, 0});
         Guarded<double> x(Reals{1.0, 2.0, 3.0}), f(Reals{0.0, 0.0, 0.0}), ajac(4, -1.0);
         Guarded<std::int64_t> icol(Words{1, 0, -1, 4});
         const Words vattr(3, 0);
         const Reals xref(3, 1.0), pertol(100, 1.0);
         const double persiz = 1e-6;
         std::int64_t icallf = 0, ierr = 0, calls = 0;
         while (icallf != 2 && ierr == 0 && calls < 20) {
           U3NJAC(&grp, x.data(), xref.data(), vattr.data(), f.data(), icol.data(), pertol.data(), &persiz,
                  ajac.data(), &icallf, &ierr);
           ++calls;
           // Residuals that change with every variable, so each perturbation gives a difference to
           // be stored somewhere.
           for (std::int64_t i = 1; i <= 3; ++i) f(i) = 10.0 * x(i);
         }
         // MAXGRP is 3, so the run takes 3 + 2 = 5 calls. Groups without a usable column still use
         // up their call.
         p.check(ierr == 0 && icallf == 2 && calls == 5, "the run: calls " + std::to_string(calls));
         p.check(x.inner() == Reals{1.0, 2.0, 3.0}, "X not restored");
         p.check(x.guards_intact() && f.guards_intact() && ajac.guards_intact() && icol.guards_intact(),
                 "written outside");
         U3FGRP(&grp);
         p.check(grp == 0, "not released");
       }},
      {"NJAC_ResidualsAndColumnsInPlexBeads",
       "a whole U3NJAC run, under stress, with F and ICOL in beads of the plex (the run's first "
       "call allocates its scratch areas, then reads the base residuals and the columns)",
       "the AJAC of a run with F and ICOL outside the plex", holds,
       [](Probe &p) {
         stress();
         // f1 = x1 x2, f2 = x2^2, f3 = 3 x3 over the entries (1,1), (1,2), (2,2), (3,3).
         const std::int64_t nae = 3, ny = 3, nz = 4, zero = 0;
         const Words irow = {1, 1, 2, 3}, icol = {1, 2, 2, 3}, vattr(3, 0);
         std::int64_t grp = 0, ierr = -9;
         // A real grouping this time, made by the library from the pattern.
         U3VGRP(&nae, &ny, &nz, irow.data(), icol.data(), vattr.data(), &zero, &zero, &grp, &ierr);
         p.check(ierr == 0 && grp > 0, "no grouping");
         const Reals xref(3, 1.0), pertol(100, 1.0);
         const double persiz = 1e-6;
         auto residuals = [](const Reals &x) { return Reals{x[0] * x[1], x[1] * x[1], 3.0 * x[2]}; };
         // The run with F and ICOL where IN_PLEX says; its AJAC.
         auto run = [&](bool in_plex) {
           // The matrix starts at -1, which none of the four derivatives equals, so an entry that
           // was not set shows.
           Reals x = {1.0, 2.0, 3.0}, f = residuals(x), ajac(4, -1.0);
           const PlexWords pcol(icol);
           PlexWords pf(bits(f));
           std::int64_t icallf = 0, ierr = 0, calls = 0;
           while (icallf != 2 && ierr == 0 && calls < 20) {
             // Both addresses are taken anew at each turn, because the call before may have moved
             // the beads.
             double *fa = in_plex ? reinterpret_cast<double *>(pf.at()) : f.data();
             const std::int64_t *ca = in_plex ? pcol.at() : icol.data();
             U3NJAC(&grp, x.data(), xref.data(), vattr.data(), fa, ca, pertol.data(), &persiz,
                    ajac.data(), &icallf, &ierr);
             ++calls;
             f = residuals(x);
             // The residuals at the new X go into the bead after the call, through a fresh
             // address.
             std::memcpy(pf.at(), f.data(), f.size() * sizeof(double));
           }
           p.check(ierr == 0 && icallf == 2, "the run did not end: IERR " + std::to_string(ierr));
           return ajac;
         };
         const Reals want = run(false), got = run(true);
         // The first entry is the derivative of x1*x2 by x1, which is x2 = 2, and the last that of
         // 3*x3, which is 3. The tolerance is there because the values come from finite
         // differences.
         p.check(std::abs(want[0] - 2.0) < 1e-4 && std::abs(want[3] - 3.0) < 1e-4,
                 "the run outside the plex is not the Jacobian");
         // Compared exactly, since the same arithmetic on the same numbers must give the same bits
         // wherever the arrays lie.
         p.check(got == want, "AJAC differs");
         U3FGRP(&grp);
       }},
      {"NJAC_ReferencesAttributesAndTolerancesInPlexBeads",
       "a whole U3NJAC run, under stress, with XREF, VATTR and PERTOL, each alone and all with F "
       "and ICOL, in beads of the plex (the run's first call with ICALLF 1 allocates its scratch "
       "areas and perturbs the first group)",
       "X after every call and AJAC bit for bit as with the arrays outside the plex", holds,
       [](Probe &p) {
         stress();
         const std::int64_t nae = 3, ny = 3, nz = 4, zero = 0;
         const Words irow = {1, 1, 2, 3}, icol = {1, 2, 2, 3}, vattr(3, 0);
         std::int64_t grp = 0, ierr = -9;
         U3VGRP(&nae, &ny, &nz, irow.data(), icol.data(), vattr.data(), &zero, &zero, &grp, &ierr);
         p.check(ierr == 0 && grp > 0, "no grouping");
         // The reference trace, with no array in the plex. The grouping bead is shared by all the
         // runs, so they visit the groups in the same order.
         const Reals want = njac_trace(grp, "");
         p.check(!want.empty(), "the run outside the plex did not end");
         for (const char *in : {"XREF", "VATTR", "PERTOL", "F ICOL XREF VATTR PERTOL"})
           p.check(njac_trace(grp, in) == want, std::string("X or AJAC differ with ") + in + " in the plex");
         U3FGRP(&grp);
       }},
      // ---- sort permutations ---------------------------------------------------------------
      {"SORTPERM_CountThatDoesNotFit",
       "U3_COMPUTE_SORT_PERM over 2 keys with N the largest INTEGER and half of it",
       "NBPERM 0, the keys untouched, nothing allocated", holds,
       [](Probe &p) {
         Guarded<std::int64_t> keys(Words{2, 1});
         // Half the largest INTEGER is a count that fits while its size in bytes does not; the
         // keys are two words, so nothing beyond them may be read on the way.
         for (const std::int64_t n : {kMax, kMax / 2}) {
           std::int64_t nbperm = -1;
           const std::int64_t before = u3host::allocation_count();
           U3_COMPUTE_SORT_PERM(keys.data(), &n, &nbperm);
           p.check(nbperm == 0, "a bead number");
           p.check(u3host::allocation_count() == before, "the plex asked");
         }
         p.check(keys.inner() == Words{2, 1} && keys.guards_intact(), "keys written");
       }},
      {"KB03_SegmentsOutsideTheArray",
       "U3_KB03ZB with IFIRST 0 and -5; U3_KB03XB with M 0 and M > LAST; U3_KB03YB with K 0, "
       "L 0, LAST beyond N and ISPLIT outside M..LAST + 1; U3_KB03B with NSTACK 0 and -1",
       "nothing written outside the arrays; ISPLIT LAST + 1; the sort without a list sorts "
       "and leaves STACK alone", holds,
       [](Probe &p) {
         Guarded<std::int64_t> keys(Words{4, 3, 2, 1}), perm(Words{1, 2, 3, 4}), stack(2, 9);
         const std::int64_t four = 4, zero = 0, neg = -5, one = 1, three = 3, five = 5, two = 2;
         // Places count from 1, so a segment cannot begin at 0 or at -5.
         U3_KB03ZB(keys.data(), &four, &zero, perm.data());
         U3_KB03ZB(keys.data(), &four, &neg, perm.data());
         std::int64_t isplit = 0;
         // M 0 with LAST 3: nothing is split and the answer is LAST + 1 = 4, which leaves no part
         // to the right.
         U3_KB03XB(&zero, &three, &isplit, keys.data(), perm.data());
         p.check(isplit == 4, "ISPLIT for M 0");
         // An empty segment, from 3 to 1: the answer is again LAST + 1, now 2.
         U3_KB03XB(&three, &one, &isplit, keys.data(), perm.data());
         p.check(isplit == 2, "ISPLIT for M > LAST");
         std::int64_t l = 2;
         // K is 0 here. The four calls each have one argument out of range: K, then L, then LAST 5
         // over 4 keys, then ISPLIT -5.
         U3_KB03YB(&one, &four, &two, &zero, &l, keys.data(), &two, stack.data(), &four, perm.data());
         std::int64_t l0 = 0;
         U3_KB03YB(&one, &four, &two, &one, &l0, keys.data(), &two, stack.data(), &four, perm.data());
         U3_KB03YB(&one, &five, &two, &one, &l, keys.data(), &two, stack.data(), &four, perm.data());
         U3_KB03YB(&one, &four, &neg, &one, &l, keys.data(), &two, stack.data(), &four, perm.data());
         p.check(l == 2 && l0 == 0 && stack.untouched(), "list written");
         p.check(keys.inner() == Words{4, 3, 2, 1} && perm.inner() == Words{1, 2, 3, 4} &&
                     keys.guards_intact() && perm.guards_intact(),
                 "keys or permutation written");
         // With no room for a list of open segments the sort has to finish by other means, and
         // STACK may not be written.
         for (const std::int64_t nstack : {zero, std::int64_t{-1}}) {
           Guarded<std::int64_t> k(Words{4, 3, 2, 1}), q(4, 0), s(1, 9);
           U3_KB03B(k.data(), &four, &nstack, q.data(), s.data());
           // The keys were in falling order, so entry i of the permutation, the old place of the
           // key now at i, runs 4, 3, 2, 1.
           p.check(k.inner() == Words{1, 2, 3, 4} && q.inner() == Words{4, 3, 2, 1}, "not sorted");
           p.check(s.untouched() && k.guards_intact() && q.guards_intact(), "written outside");
         }
       }},
      {"SORTPERM_NoPermutationBead",
       "U3_APPLY_SORT_PERM_RVEC, _IVEC and U3_DESTROY_SORT_PERM with a number that names no "
       "bead, with -3, and with a bead whose entries repeat a value",
       "vectors and bead unchanged, nothing released, no fault of the engine", holds,
       [](Probe &p) {
         // The count 3, then the entries 1, 1 and 2: each is within 1 to 3, but 1 stands twice and
         // 3 is missing, so it is no permutation. Applying it would lose the third element.
         PlexWords bad(Words{3, 1, 1, 2});
         Guarded<double> r(Reals{1.0, 2.0, 3.0});
         Guarded<std::int64_t> v(Words{1, 2, 3});
         const std::int64_t none = 999999, neg = -3;
         for (const std::int64_t *nb : {&none, &neg}) {
           U3_APPLY_SORT_PERM_RVEC(r.data(), nb);
           U3_APPLY_SORT_PERM_IVEC(v.data(), nb);
           // Destroying by a number that names nothing must release nothing; an error there would
           // be listed among the engine's guard faults.
           U3_DESTROY_SORT_PERM(nb);
         }
         const std::int64_t nbad = bad.number();
         U3_APPLY_SORT_PERM_RVEC(r.data(), &nbad);
         U3_APPLY_SORT_PERM_IVEC(v.data(), &nbad);
         p.check(r.inner() == Reals{1.0, 2.0, 3.0} && v.inner() == Words{1, 2, 3} &&
                     r.guards_intact() && v.guards_intact(),
                 "vector changed");
         p.check(bad.words() == Words{3, 1, 1, 2}, "bead changed");
         p.check(u3host::guard_faults().empty(), "engine fault");
       }},
      // ---- pattern check and comparison reports ---------------------------------------
      {"CHK_PAT_PlacesThatDoNotFit",
       "U3NU_CHK_PAT of a good pattern of 2 entries with NAE = NY = 2^40 (NAE*NY does not fit)",
       "no message, IERR left as it was", holds,
       [](Probe &p) {
         // The product of the two sizes is 2^80, whose low 64 bits are 0, so numbering the places
         // of the pattern by row and column in one INTEGER would not work.
         const std::int64_t big = std::int64_t{1} << 40, nz = 2, kdiag = 9;
         Guarded<std::int64_t> istor(Words{1, 2}), jstor(Words{1, 2});
         // IERR is preset to 5, because the routine leaves it alone when it finds nothing wrong.
         std::int64_t ierr = 5;
         U3NU_CHK_PAT(&kdiag, &big, &big, &nz, istor.data(), jstor.data(), &ierr);
         p.check(ierr == 5 && u3host::printed().empty(), "a fault reported");
       }},
      {"CMP_PAT_RowsUnsortedOutsideAndColumnZero",
       "U3NU_CMP_PAT at IPRINT 9 whose pattern 1 has rows (2, 1, 5) with NAE 2 and a column 0",
       "nothing read outside the arrays, the row that would count -1 lists only pattern 2's "
       "entry, column 0 with a blank name, IERR 0", holds,
       [](Probe &p) {
         u3host::capture_unit(u3test::kReportUnit);
         // The entries of pattern 1 are (2,1), (1,0) and (5,2); with NAE 2 the last has a row
         // outside and the second a column without a name. Pattern 2 has the one entry (1,1).
         Guarded<std::int64_t> r1(Words{2, 1, 5}), c1(Words{1, 0, 2}), r2(Words{1}), c2(Words{1});
         const Words names = u3test::packed("N1N2N3N4", 4);
         const std::int64_t nae = 2, nword = 1, nz1 = 3, nz2 = 1, unit = u3test::kReportUnit, iprint = 9;
         std::int64_t ierr = 7;
         U3NU_CMP_PAT(&nae, &nword, names.data(), names.data(), "A", &nz1, r1.data(), c1.data(), "B", &nz2,
                      r2.data(), c2.data(), &unit, &iprint, &ierr, 1, 1);
         const std::string t = u3host::unit_text(u3test::kReportUnit);
         p.check(ierr == 0, "IERR");
         // A name field is 44 characters: the four of N3N4 and 40 blanks. The column's field is 44
         // blanks here, as column 0 has no name to show.
         p.check(t.find(" N3N4" + std::string(40, ' ') + " " + std::string(44, ' ') + "  X    \n") !=
                     std::string::npos,
                 "column 0 not listed with a blank name");
         const std::string row1 = "\n N1N2" + std::string(40, ' ') + " ";
         // The search begins at the heading of the list, so that the row's name in an earlier part
         // of the report is not taken for its entry.
         const std::size_t at = t.find(row1, t.find(" List of"));
         // The 51 characters after the row's part are the column name, 4 and 40 blanks, and then
         // six blanks and an X. A second line for row 1 would be found by the search from the next
         // character on.
         p.check(at != std::string::npos && t.compare(at, row1.size() + 51, row1 + "N1N2" + std::string(40, ' ') +
                                                                          "      X") == 0 &&
                     t.find(row1, at + 1) == std::string::npos,
                 "row 1 lists more than pattern 2's entry");
       }},
      {"CMP_JAC_EntryNumbersBelowOne",
       "U3NU_CMP_JAC of one differing entry with IROW 0 and ICOL -3",
       "blank name fields, nothing read before the name arrays, IERR 0", holds,
       [](Probe &p) {
         u3host::capture_unit(u3test::kReportUnit);
         const Words names = u3test::packed("N1N2", 2);
         // Names are numbered from 1, so both indices would lead to words before the name array.
         const Words irow{0}, icol{-3};
         const std::vector<double> a1{1.0}, a2{2.0};
         const double rtol = 0.01, atol = 1e-6;
         const std::int64_t nword = 2, nz = 1, unit = u3test::kReportUnit, iprint = 4;
         std::int64_t ierr = 7;
         U3NU_CMP_JAC(&nword, names.data(), names.data(), &nz, irow.data(), icol.data(), "A", a1.data(), "B",
                      a2.data(), &rtol, &atol, &unit, &iprint, &ierr, 1, 1);
         const std::string t = u3host::unit_text(u3test::kReportUnit);
         p.check(ierr == 0, "IERR");
         // Ninety-one blanks stand where the two names and the gaps around them would be, directly
         // before the two values.
         p.check(t.find(std::string(91, ' ') + " 1.000000E+00  2.000000E+00\n") != std::string::npos,
                 "names not blank");
       }},
      {"COMPINDEX_EmptyOrStrangeIds",
       "U3_GET_COMPINDEX of a text of length 0 and of one holding NUL and control characters",
       "-1", holds,
       [](Probe &p) {
         p.check(U3_GET_COMPINDEX("WATER", 0) == -1, "length 0");
         // Exactly five characters with no NUL at the end; the length passed says where the text
         // stops, not the NUL in the middle.
         const char odd[] = {'W', '\0', '\t', 'T', '\x7f'};
         p.check(U3_GET_COMPINDEX(odd, 5) == -1, "odd text");
       }},
      // ---- 10. numerical pattern ------------------------------------------------------------
      {"NPAT_CallWithoutARun",
       "U3NPAT with ICALLF 1 after the run before it has ended: no run is under way, there is "
       "no base point",
       "IERR 1 and a '!! ' line; X, NNZ, IROW, ICOL and ICALLF untouched, no bead made", holds,
       [](Probe &p) {
         NpatCall c(2, 2);
         while (c.icallf != 2 && c.calls < 8) c.call();
         p.check(c.icallf == 2 && c.ierr == 0, "the run before did not end");
         const u3host::Census before = u3host::census();
         // Claims to go on with a run, while the library has given up its record of the last one.
         c.icallf = 1;
         // A value that the routine could not arrive at for a 2 by 2 pattern, so that a change of
         // NNZ would show.
         c.nnz = 17;
         Guarded<std::int64_t> irow(4, -5), icol(4, -5);
         const std::size_t mark = p.out().size();
         c.call(irow.data(), icol.data());
         p.check(c.ierr == 1, "IERR " + std::to_string(c.ierr));
         p.check(p.inconsistency_since(mark), "no '!! ' line");
         p.check(c.icallf == 1 && c.nnz == 17, "ICALLF or NNZ changed");
         // The values that the constructor set: the first run restored them at its end, and the
         // refused call must not have moved them.
         p.check(c.x == Reals({1.5, 2.5}), "X changed");
         p.check(irow.untouched() && icol.untouched(), "IROW or ICOL written");
         p.check(u3host::census() == before, "the census changed");
       }},
      {"NPAT_SizesChangedDuringARun",
       "U3NPAT called with NY 3 and NAE 4 during a run started with NY 2 and NAE 2, whose "
       "base point holds 2 values",
       "IERR 1 and a '!! ' line, nothing read past the run's beads nor written; the run then "
       "ends with its own sizes and gives its beads back", holds,
       [](Probe &p) {
         NpatCall c(2, 2);
         // Two calls: the first starts the run, the second brings the residuals at the base point,
         // which the library then keeps in a bead of its own.
         c.call();
         c.call();
         const Reals x = c.x;
         // A second caller with other sizes and its own arrays. The state of the run lies with the
         // library and not in the arguments, so this call meets the run that C has started.
         NpatCall bigger(4, 3);
         bigger.icallf = 1;
         bigger.nnz = c.nnz;
         const std::size_t mark = p.out().size();
         bigger.call();
         p.check(bigger.ierr == 1, "IERR " + std::to_string(bigger.ierr));
         p.check(p.inconsistency_since(mark), "no '!! ' line");
         p.check(bigger.x == Reals({1.5, 2.5, 3.5}) && bigger.nnz == 0, "written");
         p.check(c.x == x, "the run's X changed");
         while (c.icallf == 1 && c.calls < 8) c.call();
         // The refusal must not have ended or changed the run: C goes on with its own sizes and
         // gets to its regular end.
         p.check(c.icallf == 2 && c.ierr == 0, "the run did not end");
         p.check(u3host::census().call_beads == 0, "the run's beads stay");
       }},
      {"NPAT_ReferencesAttributesTolerancesAndResidualsInPlexBeads",
       "a whole U3NPAT run, under stress, with XREF, VATTR, PERTOL and F, each alone and all "
       "together, in beads of the plex (the call with the base residuals makes their bead, "
       "then perturbs variable 1)",
       "X after every call and the pattern as with the arrays outside the plex", holds,
       [](Probe &p) {
         stress();
         // The reference trace, checked not to be empty before the others are compared with it.
         const Words want = npat_trace("");
         p.check(!want.empty(), "the run outside the plex did not end");
         for (const char *in : {"XREF", "VATTR", "PERTOL", "F", "F XREF VATTR PERTOL"})
           p.check(npat_trace(in) == want, std::string("X or the pattern differ with ") + in + " in the plex");
       }},
      {"NPAT_XInAPlexBeadBaseResidualsRefused",
       "U3NPAT, under stress, with X in a bead of the plex, whose call with the base residuals "
       "has their bead refused",
       "IERR -1 and a '!! ' line; X as it was, nothing written through an address the plex "
       "left", holds,
       [](Probe &p) {
         stress();
         NpatCall c(2, 2);
         // X is read and written by the routine, and here it lies in storage that moves when the
         // routine allocates.
         PlexWords px(bits(c.x));
         // A call of its own rather than NpatCall's, because the address of X must be asked for at
         // every call.
         auto call = [&] {
           const double persiz = 1e-6, zertol = 1e-12, zmvtol = 0.01;
           const std::int64_t imovez = 0, rowoff = 0;
           U3NPAT(&c.nae, &c.ny, reinterpret_cast<double *>(px.at()), c.xref.data(), c.vattr.data(), c.f.data(),
                  &c.nnz, c.irow.data(), c.icol.data(), c.pertol.data(), &persiz, &zertol, &imovez, &zmvtol,
                  &rowoff, &c.icallf, &c.ierr);
         };
         call();
         p.check(c.ierr == 0 && c.icallf == 1, "the first call");
         const std::size_t mark = p.out().size();
         // The first allocation of the second call is the bead for the base residuals, so that is
         // the one refused.
         u3host::fail_allocation_at(1);
         call();
         u3host::fail_allocation_at(0);
         p.check(c.ierr == -1, "IERR " + std::to_string(c.ierr));
         p.check(p.inconsistency_since(mark), "no '!! ' line");
         // Read from where the bead lies now, and compared bit by bit with the starting values of
         // NpatCall.
         p.check(px.words() == bits(Reals{1.5, 2.5}), "X changed");
         p.check(u3host::check_guards(), "a guard word was written");
       }},
      {"NPAT_CountsThatCannotBeAllocated",
       "U3NPAT's first call with NY 2^40 and with NAE 2^40 (X, F and the rest of one or two "
       "elements)",
       "IERR -1 and a '!! ' line, nothing thrown, X untouched, nothing allocated", holds,
       [](Probe &p) {
         const std::int64_t big = std::int64_t{1} << 40;
         for (const bool big_ny : {true, false}) {
           // One size is 2^40 in each turn and the other is 2, so each of the two has to be
           // checked for itself.
           const std::int64_t nae = big_ny ? 2 : big, ny = big_ny ? big : 2;
           Guarded<double> x(Reals{0.0, 2.0}), xref(Reals{1.0, 1.0}), f(Reals{0.0, 0.0});
           Guarded<std::int64_t> vattr(2, 0), irow(4, 0), icol(4, 0);
           const Reals pertol(100, 1.0);
           const double persiz = 1e-6, zertol = 1e-12, zmvtol = 0.01;
           const std::int64_t imovez = 1, rowoff = 0;
           std::int64_t nnz = 5, icallf = 0, ierr = -9;
           const std::int64_t before = u3host::allocation_count();
           const std::size_t mark = p.out().size();
           U3NPAT(&nae, &ny, x.data(), xref.data(), vattr.data(), f.data(), &nnz, irow.data(), icol.data(),
                  pertol.data(), &persiz, &zertol, &imovez, &zmvtol, &rowoff, &icallf, &ierr);
           const std::string what = big_ny ? "NY 2^40: " : "NAE 2^40: ";
           p.check(ierr == -1 && icallf == 0, what + "IERR " + std::to_string(ierr));
           p.check(p.inconsistency_since(mark), what + "no '!! ' line");
           // X(1) starts at 0 and must still be 0: the refusal has to come before any variable is
           // moved off zero.
           p.check(x.inner() == Reals{0.0, 2.0} && x.guards_intact() && irow.untouched() && icol.untouched(),
                   what + "an array written");
           p.check(u3host::allocation_count() == before, what + "the plex asked");
         }
       }},
      {"COMPRESS_PAT_ColumnsBelowOne",
       "U3_COMPRESS_PAT over entries whose columns are 0 and -3, beside one of column 1 whose "
       "variable is free; VATTR holds one word",
       "nothing read before VATTR; every entry kept, NNZ 3", holds,
       [](Probe &p) {
         // One word with nothing around it that belongs to the row: column 0 would lead to the
         // word before it and column -3 to the fourth before it, where the address sanitizer
         // reports a read.
         std::vector<std::int64_t> vattr(1, 0);
         Words irow{1, 2, 3}, icol{0, -3, 1};
         std::int64_t nnz = 3;
         U3_COMPRESS_PAT(vattr.data(), irow.data(), icol.data(), &nnz);
         p.check(nnz == 3 && icol == Words({0, -3, 1}), "NNZ " + std::to_string(nnz));
       }},
      // ---- 11. EO list accessors ----------------------------------------------------------
      {"JAC_IndicesLcopyNotALogical",
       "RTOJAC_LBIRN and RTOJAC_LBICN of a Jacobian stored without offsets, LCOPY 2, -2, 3, "
       "the smallest and the largest INTEGER",
       "bit 0 alone asks for a copy; LCOPY comes back -1 or 0 exactly; in place the framework's "
       "own vector, a copy holds the same indices", holds,
       [](Probe &p) {
         const std::int64_t jac = u3host::make_jacobian(3);
         // Two entries, (2,1) and (1,3). The rows and the columns are different lists, so mixing
         // up the two accessors would show.
         u3host::set_entries(jac, {{2, 1}, {1, 3}, {1.0, 2.0}});
         for (auto *call : {RTOJAC_LBIRN, RTOJAC_LBICN})
           for (const std::int64_t given : {2LL, -2LL, 3LL, LLONG_MIN, LLONG_MAX}) {
             const std::string what = "LCOPY " + std::to_string(given);
             std::int64_t lb = 0, lcopy = given;
             call(&jac, &lb, &lcopy);
             // Of the values given, 3 and the largest INTEGER have bit 0 set; 2, -2 and the
             // smallest do not, although all of them are non-zero and would count as true in C.
             const bool copy = (given & 1) != 0;
             p.check(lcopy == (copy ? -1 : 0), what + " came back " + std::to_string(lcopy));
             // The place of the framework's own index vector, turned into a plex index so that it
             // can be compared with LB.
             const std::int64_t own = rto_iptr2plex_c(call == RTOJAC_LBIRN ? rtojac_rowptr(jac) : rtojac_colptr(jac));
             p.check(copy ? lb != own : lb == own, what + ": LB");
             const Words want = call == RTOJAC_LBIRN ? Words{2, 1} : Words{1, 3};
             p.check(lb > 0 && Words(ib0() + lb, ib0() + lb + 2) == want, what + ": indices");
             // A copy belongs to the caller and is released here. In place LB is the framework's
             // own vector and must be left alone.
             if (copy) RTO_IFREE(&lb);
           }
         u3host::release_object(jac);
       }},
      // ---- 12. EO permutations and equation attribute words -----------------------------------
      {"PERM_CreateWithNegativeCount",
       "ZQ_U3PERM_VAR_CREATE and ZQ_U3PERM_EQN_CREATE with N -5 (the record's words N + 1 and "
       "N + 2 would lie before it)",
       "a record of no items (3, 0, 0) and NC 0; nothing read from the attribute words", holds,
       [](Probe &p) {
         Guarded<std::int64_t> attr(1, 1);
         // With N -5 the two words would be words -4 and -3 of the record, before its beginning.
         const std::int64_t n = -5;
         for (int eqn = 0; eqn < 2; ++eqn) {
           std::int64_t lperm = -9, nc = -9;
           if (eqn)
             ZQ_U3PERM_EQN_CREATE(attr.data(), &n, &lperm, &nc);
           else
             ZQ_U3PERM_VAR_CREATE(attr.data(), &n, &lperm, &nc);
           p.check(lperm > 0 && nc == 0, "LPERM " + std::to_string(lperm) + ", NC " +
                                             std::to_string(nc));
           if (lperm <= 0) continue;
           // The length of the record, 3, comes first, then two zeros: no items and no compressed
           // ones.
           p.check(Words(ib0() + lperm, ib0() + lperm + 3) == Words({3, 0, 0}), "not (3, 0, 0)");
           RTO_IFREE(&lperm);
         }
         p.check(attr.untouched(), "the attribute word was written");
       }},
      {"PERM_RefusedRecordHandedOn",
       "ZQ_U3PERM_JAC_COPY_APPLY_ROW and _COL, and ZQ_U3PERM_COMP2UNCOMP, given the record "
       "index 0 that a refused create leaves",
       "NEWIDX 0 with nothing allocated; compressed to full 0 with its three lines (nxc 0); "
       "plex word 0 neither read as a record nor written", holds,
       [](Probe &p) {
         std::int64_t lperm = 0, nc = 0;
         const std::int64_t zero = 0;
         const Words none;
         // The one allocation of the create is refused, which is the ordinary way for a caller to
         // come by the index 0.
         u3host::fail_allocation_at(1);
         ZQ_U3PERM_VAR_CREATE(none.data(), &zero, &lperm, &nc);
         u3host::fail_allocation_at(0);
         p.check(lperm == 0, "LPERM " + std::to_string(lperm));
         // Word 0 and the number of requests are noted before the word is changed, the first to
         // put it back and the second to show that no array was asked for.
         const std::int64_t word0 = ib0()[0], asked = u3host::allocation_count();
         ib0()[0] = 5;  // read as a record's length, it would lead elsewhere
         Guarded<std::int64_t> idx(3, 1);
         std::int64_t newidx = -9;
         ZQ_U3PERM_JAC_COPY_APPLY_ROW(&lperm, &lperm, idx.data(), &newidx);
         p.check(newidx == 0, "row NEWIDX " + std::to_string(newidx));
         newidx = -9;
         ZQ_U3PERM_JAC_COPY_APPLY_COL(&lperm, &lperm, idx.data(), &newidx);
         p.check(newidx == 0, "column NEWIDX " + std::to_string(newidx));
         p.check(u3host::allocation_count() == asked, "the engine was asked for an array");
         const std::size_t mark = p.out().size();
         const std::int64_t one = 1;
         p.check(ZQ_U3PERM_COMP2UNCOMP(&lperm, &one) == 0, "not 0");
         // The whole text is compared, so nothing may be printed besides these three lines.
         p.check(p.out().substr(mark) ==
                     "!! zq_u3perm_comp2uncomp: i is out of bounds\n  i   = 1\n  nxc = 0\n",
                 "lines: " + p.out().substr(mark));
         p.check(ib0()[0] == 5 && idx.untouched(), "written");
         // Put back before the row ends, as the engine's storage is looked over after it.
         ib0()[0] = word0;
       }},
      {"RPMT_MathTypeBeyond32Bits",
       "U3RPMT with the math types 2^32 + 3 and -2^32 (3 and 0 once cut to 32 bits)",
       "both refused with their message on the history device; the word unchanged", holds,
       [](Probe &p) {
         u3host::capture_history();
         // Cut to 32 bits the first would be 3 and the second 0, both of which could pass for
         // valid types; the full values are out of range.
         const std::int64_t types[] = {(std::int64_t{1} << 32) + 3, -(std::int64_t{1} << 32)};
         for (const std::int64_t mt : types) {
           std::int64_t w = 0x0a;  // math type 5
           U3RPMT(&w, &mt);
           p.check(w == 0x0a, "stored: " + std::to_string(w));
         }
         // The numbers in the messages are the full ones, 4294967299 being 2^32 + 3, which shows
         // that nothing was cut before printing.
         p.check(u3host::history_text() ==
                     "!! u3rpmt_c: math type is out of range. 4294967299\n"
                     "!! u3rpmt_c: math type is out of range. -4294967296\n",
                 "history: " + u3host::history_text());
       }},
      {"SET_PRECON_ValuesBeyondTheirFields",
       "U3R_SET_PRECON1 and U3R_SET_PRECON2 with specification 2^32 and connection 12 on a word "
       "of all ones (the fields are 4 and 3 bits wide)",
       "every bit outside the precondition's two fields unchanged", holds,
       [](Probe &p) {
         // Both values are too large for their fields: 2^32 has no bit within the lowest 4, and 12
         // is 1100 in binary, one bit more than 3 bits hold.
         const std::int64_t spec = std::int64_t{1} << 32, conn = 12;
         std::int64_t w1 = -1, w2 = -1;
         U3R_SET_PRECON1(&w1, &spec, &conn);
         U3R_SET_PRECON2(&w2, &spec, &conn);
         // Precondition 1 has bits 6 to 9 and 14 to 16, precondition 2 bits 10 to 13 and 17 to 19.
         const std::uint64_t f1 = 0xfull << 6 | 0x7ull << 14, f2 = 0xfull << 10 | 0x7ull << 17;
         // Setting the precondition's own bits first takes them out of the comparison. What
         // remains must still be all ones, so any bit cleared outside the two fields shows.
         p.check((static_cast<std::uint64_t>(w1) | f1) == ~0ull, "precondition 1 spilled");
         p.check((static_cast<std::uint64_t>(w2) | f2) == ~0ull, "precondition 2 spilled");
       }},
      // ---- 13. substream transfers ----------------------------------------------------------
      {"P2X_VectorInStreamStorageUnderStress",
       "U3_MSTRM_P2X in the flow basis whose X is the spare words 12-15 of FEED's own data, "
       "over a substream of two components at word 1 whose first component flows but is not "
       "carried (a warning within the walk), under stress",
       "FEED's words 12-15 as X from a copy outside the plex; the rest of FEED as it was", holds,
       [](Probe &p) {
         stress();
         // Fifteen words: the substream of two components takes the first 11, and 12 to 15 are
         // spare, which gives the transfer a target in the very stream that it reads.
         u3host::set_stream_data(problem.feed, {0.3, 0.5, 0.8, 300.0, 2.0e5, -1.0e6, 5.5, 6.5,
                                                7.5, 500.0, 25.0, 0.0, 0.0, 0.0, 0.0});
         // Component 1 is not carried (0) and component 2 goes to place 1. As component 1 has the
         // flow 0.3, the transfer warns in the middle of its work, and the warning moves the plex.
         const EoSub c{problem.feed, 1, 1, {0, 1}};
         Reals want(4, 0.0);
         std::int64_t nfrac = -7;
         eo_p2x(c, want.data(), &nfrac);
         // The carried flow, the total flow, the enthalpy and the pressure. The third value equals
         // word 6 times word 11, -1.0e6 * 25.0 = -2.5e7.
         p.check(want == Reals({0.5, 0.8, -2.5e7, 2.0e5}), "the copy outside the plex is wrong");
         Reals data = u3host::stream_data(problem.feed);
         // Index 11 from 0 is word 12. The expected data are the stream's present ones with these
         // four words replaced.
         std::copy(want.begin(), want.end(), data.begin() + 11);
         eo_p2x(c, stored(problem.feed) + 11, &nfrac);
         p.check(u3host::stream_data(problem.feed) == data, "FEED's data differ");
         // Two calls with the same uncarried flow, one warning from each.
         p.check(u3host::printed().size() == 2, "not one warning a call");
       }},
      {"P2X_MapInPlexBeadUnderStress",
       "U3_MSTRM_P2X_GIVENSUBSIDX in the fraction basis whose IMAP lies in a bead of the plex, "
       "with flow in an uncarried component before two carried ones, under stress",
       "X as with the map outside the plex", holds,
       [](Probe &p) {
         stress();
         // Component 1 is not carried, 2 goes to place 2 and 3 to place 1. The map must be read
         // again after the warning about component 1, when its bead has moved.
         const EoSub c{problem.feed, 1, 2, {0, 2, 1}, 1};
         Reals want(8, -7.0), got(8, -7.0);
         std::int64_t nfrac = -7;
         eo_p2x(c, want.data(), &nfrac);
         const PlexWords map(c.imap);
         eo_p2x(c, got.data(), &nfrac, map.at());
         // Two of the three components are carried, so NFRAC is 2.
         p.check(nfrac == 2, "NFRAC " + std::to_string(nfrac));
         p.check(got == want, "X differs from the one with the map outside the plex");
       }},
      {"P2X_X2P_StreamNotFound",
       "the four substream transfers given stream numbers 0, -3 and 9999",
       "a '!! ' line each, nothing moved", holds,
       [](Probe &p) {
         for (std::int64_t s : {0, -3, 9999})
           for (std::int64_t isub : {0, 1})
             eo_refused(p, {s, 1, 2, {1, 2, 3}, isub}, "stream " + std::to_string(s));
       }},
      {"P2X_X2P_SubposOrIndexBelowOne",
       "the substream transfers with SUBPOS 0 and -4, and the given-index ones with ISUB 0 and -1",
       "a '!! ' line each, nothing read before the stream's data or SUBPOS, nothing moved", holds,
       [](Probe &p) {
         for (std::int64_t pos : {0, -4})
           for (std::int64_t isub : {0, 1})
             eo_refused(p, {problem.feed, pos, 1, {1, 2, 3}, isub}, "SUBPOS " + std::to_string(pos));
         // Called directly and not through EoSub, where ISUB 0 would choose the plain entry.
         // SUBPOS has one word, so an index of 0 or -1 would read before it.
         for (std::int64_t isub : {0, -1}) {
           const std::int64_t ncomp = 3, nsubst = 1, basis = 1, block = 1, ktp = 1, type = 1;
           const Words imap = {1, 2, 3}, pos = {1};
           std::int64_t nfrac = -7;
           Guarded<double> x(12, -7.0);
           const StreamImage feed = image(problem.feed);
           const std::size_t mark = p.out().size();
           U3_MSTRM_P2X_GIVENSUBSIDX(&block, &problem.feed, &nsubst, pos.data(), &type, &basis,
                                     &ncomp, &nfrac, imap.data(), x.data(), &isub);
           U3_MSTRM_X2P_GIVENSUBSIDX(&block, &problem.feed, &nsubst, pos.data(), &type, &basis,
                                     &ncomp, &nfrac, imap.data(), x.data(), &isub, &ktp);
           p.check(p.inconsistency_since(mark), "ISUB " + std::to_string(isub) + ": no '!! ' line");
           p.check(x.untouched() && nfrac == -7 && image(problem.feed) == feed,
                   "ISUB " + std::to_string(isub) + ": something moved");
         }
       }},
      {"P2X_X2P_MapPlaceBeyondTheCarried",
       "the substream transfers over maps (3, 0, 0) and (1, 2, 4), which place a component "
       "beyond the number of carried ones",
       "a '!! ' line each, nothing written beyond the stream's variables, nothing moved", holds,
       [](Probe &p) {
         // The first map carries one component, so place 1 is the only one there is, and 3 lies
         // beyond it. The second carries three and names place 4.
         for (const Words &m : {Words{3, 0, 0}, Words{1, 2, 4}})
           for (std::int64_t basis : {1, 2})
             for (std::int64_t isub : {0, 1})
               eo_refused(p, {problem.feed, 1, basis, m, isub}, "basis " + std::to_string(basis));
       }},
      {"P2X_X2P_MapPlaceRepeated",
       "the substream transfers over maps (1, 1, 2), (1, 0, 1) and (2, 1, 2), which give one "
       "place to two components (P2X would write one's value over the other's and leave a "
       "place unwritten, X2P store one place's value for both)",
       "a '!! ' line each, nothing moved", holds,
       [](Probe &p) {
         // In (1, 1, 2) three components are carried but place 3 is given to none; (1, 0, 1)
         // leaves place 2 empty, and (2, 1, 2) repeats a place with another component between.
         for (const Words &m : {Words{1, 1, 2}, Words{1, 0, 1}, Words{2, 1, 2}})
           for (std::int64_t basis : {1, 2})
             for (std::int64_t isub : {0, 1})
               eo_refused(p, {problem.feed, 1, basis, m, isub}, "basis " + std::to_string(basis));
       }},
      {"X2P_MoreComponentsThanMolecularWeights",
       "U3_MSTRM_X2P over a substream of 4 components of type 1 (the engine has 3 molecular "
       "weights), then of type 3 (no weights read)",
       "type 1: a '!! ' line and nothing moved; type 3: the four flows stored", holds,
       [](Probe &p) {
         const StreamImage feed = image(problem.feed);
         const Reals x = {0.5, 0.5, 0.5, 0.5, 9.0, -4.0e7, 3.0e5};
         // Four components in the map against the three of the problem; type 1 is the default of
         // EoSub and needs a molecular weight for each.
         EoSub c{problem.feed, 1, 1, {1, 2, 3, 4}};
         std::size_t mark = p.out().size();
         eo_x2p(c, x.data());
         p.check(p.inconsistency_since(mark), "type 1: no '!! ' line");
         p.check(image(problem.feed) == feed, "type 1: FEED changed");
         // The same map and the same X with another type, which shows that the refusal came from
         // the weights and not from the count as such.
         c.type = 3;
         mark = p.out().size();
         eo_x2p(c, x.data());
         const Reals d = u3host::stream_data(problem.feed);
         p.check(!p.inconsistency_since(mark), "type 3: a '!! ' line");
         // Word 5 is the total, 2.0, the sum of the four flows of 0.5; X itself has 9.0 in its
         // fifth place.
         p.check(Reals(d.begin(), d.begin() + 5) == Reals({0.5, 0.5, 0.5, 0.5, 2.0}),
                 "type 3: the flows are not stored");
       }},
      {"P2X_X2P_UnknownBasisOfUnknownStreamAndBlock",
       "the substream transfers with basis 9 for stream 9999 and block 77, which the engine does "
       "not have",
       "the severe message of each direction with blank IDs, nothing moved", holds,
       [](Probe &p) {
         const StreamImage feed = image(problem.feed);
         // Stream, basis and block are all unknown. The message about the basis needs the names of
         // stream and block, and has to make do with blanks.
         EoSub c{9999, 1, 9, {1, 2, 3}};
         c.block = 77;
         Guarded<double> x(12, -7.0);
         std::int64_t nfrac = -7;
         eo_p2x(c, x.data(), &nfrac);
         eo_x2p(c, x.data());
         const std::string t = printed_text();
         p.check(t.find("      DATA FOR STREAM  OF BLOCK  CANNOT BE COPIED FROM PLEX ") !=
                     std::string::npos,
                 "no message of the plex-to-vector direction");
         // This text is also the beginning of the other direction's message, so the count of two
         // messages belongs to the check.
         p.check(t.find("      DATA FOR STREAM  OF BLOCK  CANNOT BE COPIED FROM ") !=
                     std::string::npos && u3host::printed().size() == 2,
                 "no message of the vector-to-plex direction");
         p.check(x.untouched() && nfrac == -7 && image(problem.feed) == feed, "something moved");
       }},
      {"COPY_TargetWithFewerVariables",
       "U3_MSTRM_COPY from a fraction-form stream of 7 variables at KF 1 onto a component-flow "
       "stream of 5 at KF 8, the last 5 of X's 12",
       "a '!! ' line, nothing written (not past X's end)", holds,
       [](Probe &p) {
         Words from(kDesc, 0), to(kDesc, 0);
         // Word 1 is KF, word 7 NZC and word 11 the form. Two components in fraction form make 7
         // variables at 1 to 7; in component flows they make 5, at 8 to 12. Copying 7 from
         // position 8 on would reach word 14.
         from[0] = 1, from[1] = 3, from[6] = 2, from[10] = 1;
         to[0] = 8, to[1] = 3, to[6] = 2, to[10] = 0;
         Guarded<double> x(12, -7.0);
         Guarded<std::int64_t> vattr(12, 0);
         const std::size_t mark = p.out().size();
         U3_MSTRM_COPY(from.data(), to.data(), x.data(), vattr.data());
         p.check(p.inconsistency_since(mark), "no '!! ' line");
         p.check(x.untouched(), "X written");
       }},
      {"INFO_StreamsWithoutInformationValues",
       "U3_MSTRM_P2X_INFO and U3_MSTRM_X2P_INFO given FEED (material) and the numbers 0, -3, 9999",
       "X untouched, no stream's data changed", holds,
       [](Probe &p) {
         const StreamImage feed = image(problem.feed), q1 = image(problem.q1);
         const std::int64_t idum = 0;
         // FEED exists and is of the wrong kind; the other three numbers name no stream.
         for (std::int64_t s : {problem.feed, std::int64_t{0}, std::int64_t{-3}, std::int64_t{9999}}) {
           Guarded<double> x(2, -7.0);
           U3_MSTRM_P2X_INFO(&idum, &s, x.data());
           U3_MSTRM_X2P_INFO(&idum, &s, x.data());
           p.check(x.untouched(), "X written for stream " + std::to_string(s));
         }
         p.check(image(problem.feed) == feed && image(problem.q1) == q1, "a stream changed");
       }},
      {"INFO_HeatStreamHasOneValue",
       "U3_MSTRM_P2X_INFO and U3_MSTRM_X2P_INFO for heat stream Q1 with an X of one element",
       "one word each way: X's guards and the plex's intact", holds,
       [](Probe &p) {
         const std::int64_t idum = 0;
         Guarded<double> x(1, -7.0);
         U3_MSTRM_P2X_INFO(&idum, &problem.q1, x.data());
         // 1500.0 is the value that state_problem() gave Q1; the intact guards show that one word
         // came and not more.
         p.check(x.guards_intact() && x(1) == 1500.0, "X " + std::to_string(x(1)));
         x(1) = 25.0;
         U3_MSTRM_X2P_INFO(&idum, &problem.q1, x.data());
         // One value is all that the stream has, so the comparison with a vector of one element
         // covers its whole data.
         p.check(u3host::stream_data(problem.q1) == Reals({25.0}), "Q1's value not stored");
       }},
      {"HAS_ZCFLOW_ComponentNumberOrIdsOutOfRange",
       "U3_MSTRM_HAS_ZCFLOW for components 0, -1 and 99, and with IDs of length 0",
       "the warning with a blank component ID, or blank stream and block IDs", holds,
       [](Probe &p) {
         const double f = 1.0;
         const std::int64_t kdiag = 4;
         // The number is below, just below and far above the range 1 to 3; the stream and block
         // IDs are good, so the component's name is the only blank.
         for (std::int64_t c : {0, -1, 99})
           U3_MSTRM_HAS_ZCFLOW(&c, &f, "B1", "S1", &kdiag, 2, 2);
         const std::int64_t water = 1;
         U3_MSTRM_HAS_ZCFLOW(&water, &f, "", "", &kdiag, 0, 0);
         const auto &m = u3host::printed();
         p.check(m.size() == 4, std::to_string(m.size()) + " messages");
         // The first three messages come from the loop above and are alike. The test is written as
         // i + 1 < size, so it also holds for an empty log.
         for (std::size_t i = 0; i + 1 < m.size(); ++i)
           p.check(m[i][0] == u3test::pad("      IN STREAM S1 OF BLOCK B1, THE FLOW OF COMPONENT",
                                          80),
                   "line 1: " + m[i][0]);
         if (m.size() == 4)
           p.check(m[3][0] == u3test::pad("      IN STREAM  OF BLOCK , THE FLOW OF COMPONENT WATER",
                                          80),
                   "line 1: " + m[3][0]);
       }},
      // ---- 14. polymer attributes -------------------------------------------------------------
      {"ATTR_X2P_NamesOutsideTheAttributesValues",
       "U3_MSTRM_ATTR_X2P, under stress, over names whose site or segment lies outside the "
       "attribute's values (also where (site - 1) * S would overflow), whose site is no integer "
       "or whose commas, closing parenthesis or every field are missing",
       "each name reported as an unknown attribute and skipped; no word of the streams written",
       holds,
       [](Probe &p) {
         // The polymer data must be there before the names are looked up, and they are withdrawn
         // at the end, before the census is compared.
         polymer_problem();
         stress();
         // The attribute CDS has sites 1 to 3, so 4 and 0 are just outside. For LSE with 2
         // segments, site 2^62 and segment 2 would give (2^62 - 1) * 2 + 2 = 2^63, one past the
         // largest INTEGER.
         const std::vector<std::string> names = {
             "B1.CATSITE(4,CDS)", "B1.CATSITE(0,CDS)", "B1.CATSITE(-9223372036854775807,CDS)",
             "B1.POLSITESEG(ETOH,3,LSE)", "B1.POLSITESEG(ETOH,4611686018427387904,LSE)",
             "B1.POLSITE(X,LSE)", "B1.POLSITESEG(MEOH,LSE)", "B1.POLSEG(MEOH,LSE",
             std::string(250, 'A') + "POLSEG"};
         const StreamImage feed = image(problem.feed), prod = image(problem.prod);
         Guarded<double> v(names.size(), 3.5);
         attr_call(false, names, v.data());
         p.check(image(problem.feed) == feed && image(problem.prod) == prod, "a stream written");
         p.check(v.untouched(), "VALUES written");
         // One message for each of the names: none may be passed over in silence, and none may end
         // the loop before the rest are looked at.
         p.check(u3host::printed().size() == names.size(), "not one message a name");
         u3host::clear_polymer();
       }},
      {"ATTR_P2X_X2P_IndicesAndValuesInPlexBeads",
       "U3_MSTRM_ATTR_X2P and _P2X, under stress, with VARIDX and VALUES in beads of the plex, "
       "over names of which the second and the fourth are refused (each refusal's message "
       "moves the plex)",
       "the stream's values and VALUES as with the arrays outside the plex; one message a "
       "refused name and call", holds,
       [](Probe &p) {
         polymer_problem();
         stress();
         const std::vector<std::string> names = {"B1.CATSITE(1,CDS)", "B1.CATSITE(4,CDS)",
                                                 "B1.CATSITE(3,CDS)", "B1.CATSITE(0,CDS)",
                                                 "B1.CATSITE(2,CDS)"};
         const std::int64_t list = u3host::make_variable_list(names), blk = 1, n = 5;
         const Words varidx = {1, 2, 3, 4, 5};
         auto x2p = [&](const std::int64_t *idx, const double *v) {
           U3_MSTRM_ATTR_X2P(&blk, &problem.feed, nullptr, nullptr, nullptr, &n, idx, v, &list);
         };
         // The second and fourth values, 9.5, belong to the refused names and should go nowhere.
         // The other three differ between the two vectors.
         const Reals v1 = {1.5, 9.5, 2.5, 9.5, 3.5}, v2 = {4.5, 9.5, 5.5, 9.5, 6.5};
         x2p(varidx.data(), v1.data());
         const StreamImage want = image(problem.feed);
         // Puts other values into the stream in between. Without this the stream would already
         // hold the expected values, and a second transfer that did nothing would pass.
         x2p(varidx.data(), v2.data());
         {
           // Both beads are made before either address is taken, and they go at the end of this
           // block, before the other direction is tried.
           const PlexWords idx(varidx), v(bits(v1));
           x2p(idx.at(), reinterpret_cast<const double *>(v.at()));
         }
         p.check(image(problem.feed) == want, "X2P: the stream's values differ");

         Reals mine(5, -7.0);
         U3_MSTRM_ATTR_P2X(&blk, &problem.feed, nullptr, nullptr, nullptr, &n, varidx.data(),
                           mine.data(), &list);
         // Sites 1, 3 and 2 come back as stored from V1; the places of the refused names keep
         // their -7.0.
         p.check(mine == Reals({1.5, -7.0, 2.5, -7.0, 3.5}), "P2X: VALUES outside the plex");
         const PlexWords idx(varidx);
         PlexWords v(bits(Reals(5, -7.0)));
         U3_MSTRM_ATTR_P2X(&blk, &problem.feed, nullptr, nullptr, nullptr, &n, idx.at(),
                           reinterpret_cast<double *>(v.at()), &list);
         p.check(v.words() == bits(mine), "P2X: VALUES in the plex differ");
         // Five calls, two refused names each.
         p.check(u3host::printed().size() == 10, std::to_string(u3host::printed().size()) +
                                                     " messages");
         u3host::release_object(list);
         u3host::clear_polymer();
       }},
      {"ATTR_P2X_UnknownStreamAndVariables",
       "U3_MSTRM_ATTR_P2X for a stream number that no stream has, and for variables beyond the "
       "variable list (blank names)",
       "a '!! ' line for the stream and nothing else; VALUES untouched", holds,
       [](Probe &p) {
         polymer_problem();
         // The list has one variable, so the index 5 used below lies beyond it.
         const std::int64_t list = u3host::make_variable_list({"B1.CATSITE(1,CDS)"});
         const std::int64_t unknown = 777, two = 2, blk = 1;
         const Words varidx = {1, 5};
         Guarded<double> v(2, 3.5);
         const std::size_t mark = p.out().size();
         // The stream number is wrong, and so is the second index; one '!! ' line about the stream
         // is expected and no message about a name.
         U3_MSTRM_ATTR_P2X(&blk, &unknown, nullptr, nullptr, nullptr, &two, varidx.data(), v.data(),
                           &list);
         p.check(p.inconsistency_since(mark), "no '!! ' line");
         p.check(v.untouched(), "VALUES written");
         const Words beyond = {5, -1};
         U3_MSTRM_ATTR_P2X(&blk, &problem.feed, nullptr, nullptr, nullptr, &two, beyond.data(),
                           v.data(), &list);
         // The log has not been cleared since the row began, so this also covers the call with the
         // unknown stream.
         p.check(v.untouched() && u3host::printed().empty(), "a blank name moved or reported");
         u3host::release_object(list);
         u3host::clear_polymer();
       }},
  };
  return table;
}

// ---- running a row in a child process ---------------------------------------------------

// Records separated by this byte on the pipe back to the parent.
constexpr char kSep = '\x1e';

// The life of one row in its own process: standard output into a file, a fresh engine and problem,
// the body, the closing checks, the failures down the pipe, and the exit. It does not return, so
// the test framework's code after the fork is not run a second time in the child.
[[noreturn]] void run_child(const Row &row, int report_fd) {
  // The row's standard output is kept to be read back by the row.
  char path[] = "/tmp/u3row.XXXXXX";
  const int out = mkstemp(path);
  if (out >= 0) {
    // The name goes at once, and the file lives on through its descriptor. Nothing is left in /tmp
    // even when the row crashes.
    unlink(path);
    // Text already in the buffer belongs to the old standard output and has to leave before the
    // descriptor is changed over.
    std::fflush(stdout);
    dup2(out, STDOUT_FILENO);
  }
  // A row that hangs is ended by SIGALRM after two minutes; the parent then sees a death by signal
  // and reports it as a crash.
  alarm(120);
  // If no file could be made, standard output stays what it was. Where that cannot be read by
  // position, out() is empty.
  Probe p(out >= 0 ? out : STDOUT_FILENO);

  // Engine, option words and MSIDX number are all set back first, since the child inherits the
  // parent's memory as it was at the fork.
  u3host::reset();
  std::memset(U3_U3EOOPT, 0, sizeof U3_U3EOOPT);
  std::memset(U3_MSIDX_MIDXBD, 0, sizeof U3_MSIDX_MIDXBD);
  u3host::set_report_unit(u3test::kReportUnit);
  // Capturing must be on before the body, as the report unit's text is what some rows examine.
  u3host::capture_unit(u3test::kReportUnit);
  state_problem();
  // Taken after the problem is stated and before the MSIDX bead is made, because that bead is
  // released again before the comparison at the end.
  const u3host::Census before = u3host::census();
  // Rows start with a bead that names no group; the ones that need another group, or no bead,
  // replace or release it themselves.
  U3_MSIDX_MB_CREATE(id2("MISSING").data());

  row.body(p);

  // Clears a refusal that the body may have left waiting, so that the closing steps run with
  // allocations working.
  u3host::fail_allocation_at(0);
  // Returns what the library holds for the whole run of the engine. Whatever the census shows
  // beyond the first one after this was left behind by the row.
  U3_MSIDX_MB_DESTROY();
  p.check(u3host::check_guards(), "guard words damaged");
  // Faults that the engine recorded along the way, such as a bead released twice, fail the row
  // even if its own checks passed.
  for (const auto &f : u3host::guard_faults()) p.check(false, f);
  const u3host::Census after = u3host::census();
  p.check(after == before, "census before the row " + u3host::to_string(before) + ", after " +
                               u3host::to_string(after));

  std::string msg;
  // Each failure ends with the separator, so the parent can tell a complete record from one cut
  // short.
  for (const auto &f : p.failures()) msg += f + kSep;
  // A pipe may take less than was offered; the loop goes on from where the last write ended, and
  // gives up on an error.
  for (std::size_t at = 0; at < msg.size();) {
    const ssize_t n = write(report_fd, msg.data() + at, msg.size() - at);
    if (n <= 0) break;
    at += static_cast<std::size_t>(n);
  }
  // _exit leaves out exit handlers and static destructors, which belong to the parent's test
  // framework. Code 3 means that the checks failed; other codes are left to mean that something
  // else ended the process.
  _exit(p.failures().empty() ? 0 : 3);
}

// A row is shown by its name.
void PrintTo(const Row &row, std::ostream *os) { *os << row.id; }

// The fixture has no state of its own; everything a row needs is set up in its child process.
class BadInputs : public ::testing::TestWithParam<Row> {};

TEST_P(BadInputs, Row) {
  const Row &row = GetParam();
  // Kept with the result in the framework's report, so that a row can be understood there without
  // the table at hand.
  RecordProperty("input", row.input);
  RecordProperty("must", row.must);
  const char *all = std::getenv("U3_RUN_KNOWN_FAULTS");
  // Any value other than one beginning with 1 leaves the marked rows skipped.
  if (row.fault != holds && !(all && *all == '1'))
    GTEST_SKIP() << "known fault " << row.fault << ": " << row.input;

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // Flushes every output stream before the fork. Text still in a buffer would otherwise exist in
  // both processes and could be written twice.
  std::fflush(nullptr);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0) << std::strerror(errno);
  if (pid == 0) {
    // The child only writes to the pipe.
    close(fds[0]);
    run_child(row, fds[1]);
  }
  // The parent must give up its own writing end, or the loop below would wait for ever: read
  // reports the end only when no process has the pipe open for writing.
  close(fds[1]);
  std::string got;
  char buf[1024];
  // Reads to the end before waiting for the child. The other order could block both, the child on
  // a full pipe and the parent on a child that does not finish.
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  // Collects the child's status and with it the process entry, so that no finished children pile
  // up over the table.
  ASSERT_EQ(waitpid(pid, &status, 0), pid);

  std::string why;
  // Takes the complete records only: text after the last separator is ignored. "a", separator,
  // "b", separator gives two lines.
  for (std::size_t at = 0, end; (end = got.find(kSep, at)) != std::string::npos; at = end + 1)
    why += "\n  - " + got.substr(at, end - at);
  // A crash within the body ends the child before it writes its failures, so the signal is then
  // the only thing to report.
  if (WIFSIGNALED(status)) {
    why += "\n  - the row crashed (signal " + std::to_string(WTERMSIG(status)) + ")";
  } else if (const int code = WEXITSTATUS(status); code != 0 && code != 3) {
    // Neither 0 nor 3 comes from run_child's own exit, so some other code ended the process, as a
    // sanitizer does after printing its report.
    why += "\n  - the row ended with exit code " + std::to_string(code) +
           " (a sanitizer's report is above)";
  } else if (code == 3 && why.empty()) {
    // The child said that checks failed but none of its records arrived; without this line the
    // test would pass.
    why += "\n  - failed without a record";
  }
  // Everything found is reported as one failure, below the row's input and what it must do.
  if (!why.empty()) ADD_FAILURE() << row.input << "\n  must: " << row.must << why;
}

// One test for each row of the table, named by the row's id in place of a number, so a single row
// can be picked by its name.
INSTANTIATE_TEST_SUITE_P(Table, BadInputs, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row> &i) { return std::string(i.param.id); });

}  // namespace
