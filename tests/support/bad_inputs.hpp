// bad_inputs.hpp: the table of bad inputs for the built exports
// (tests/bad_inputs/*_test.cpp, one file a layer of the library) and what
// its rows share.
//
// A row is what is given and what the routine must do with it.  Every row
// runs in a child process of its own, so that a crash or a sanitizer's abort
// fails that row and not the whole test binary; every row starts from the
// same problem (state_problem() in bad_inputs.cpp) and ends with the
// engine's guard words checked and a census that must equal the one before
// the row (after the MSIDX bead is released): nothing left behind, nothing
// of the engine's released.  All rows are one GoogleTest suite,
// Table/BadInputs.Row/<id>, whichever file holds them.
#ifndef U3_TEST_BAD_INPUTS_HPP
#define U3_TEST_BAD_INPUTS_HPP

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "numeric_fixture.hpp"
#include "u3host_problem.hpp"

namespace u3test::bad_inputs {

using Words = std::vector<std::int64_t>;
using Reals = std::vector<double>;

constexpr std::int64_t kDesc = 16;
constexpr std::int64_t kMax = INT64_MAX;
inline const Words kConven = {1};

// ---- what a row sees -----------------------------------------------------------

// The checks of one row, made in the child and sent back to the parent.
class Probe {
 public:
  explicit Probe(int out_fd) : out_fd_(out_fd) {}

  void check(bool ok, const std::string &what) {
    if (!ok) failures_.push_back(what);
  }
  const std::vector<std::string> &failures() const { return failures_; }

  // Standard output of the row so far (the "!! " lines of the library).
  std::string out() const;
  // True when a line beginning "!! " was written since MARK (a length of out()).
  bool inconsistency_since(std::size_t mark = 0) const;

 private:
  int out_fd_;
  std::vector<std::string> failures_;
};

// One row of the table.
struct Row {
  const char *id;     // the test's name
  const char *input;  // what is given
  const char *must;   // what the routine must do
  void (*body)(Probe &);
};
// A row is shown by its name.
void PrintTo(const Row &row, std::ostream *os);

// Adds ROWS to the table, at static initialisation: each file of rows holds
// one `const Rows` of its own.
struct Rows {
  Rows(std::initializer_list<Row> rows);
};

// ---- the caller's arrays ---------------------------------------------------------

// N elements with sentinel words on both sides, so that a write before or
// after them shows in every build mode, not only under the address sanitizer.
template <class T>
class Guarded {
 public:
  Guarded(std::size_t n, T fill) : fill_(fill), v_(n + 2 * kPad, sentinel()) {
    std::fill(v_.begin() + kPad, v_.end() - kPad, fill);
  }
  explicit Guarded(const std::vector<T> &init) : Guarded(init.size(), T{}) {
    std::copy(init.begin(), init.end(), data());
  }
  T *data() { return v_.data() + kPad; }
  T &operator()(std::int64_t k) { return data()[k - 1]; }
  std::vector<T> inner() const { return std::vector<T>(v_.begin() + kPad, v_.end() - kPad); }
  bool guards_intact() const {
    return std::all_of(v_.begin(), v_.begin() + kPad, [](T w) { return w == sentinel(); }) &&
           std::all_of(v_.end() - kPad, v_.end(), [](T w) { return w == sentinel(); });
  }
  // Guards intact and every element still the fill value.
  bool untouched() const {
    return guards_intact() &&
           std::all_of(v_.begin() + kPad, v_.end() - kPad, [this](T w) { return w == fill_; });
  }

 private:
  static constexpr std::size_t kPad = 24;
  static constexpr T sentinel() {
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
  explicit PlexWords(const Words &w);
  ~PlexWords();
  PlexWords(const PlexWords &) = delete;
  PlexWords &operator=(const PlexWords &) = delete;
  std::int64_t *at() const;
  Words words() const { return Words(at(), at() + n_); }
  std::int64_t number() const { return bead_; }

 private:
  std::int64_t n_, bead_ = 0;
};

// The words that hold the REALs R bit for bit: REAL arguments for a
// PlexWords bead.
Words bits(const Reals &r);

// Rows whose input lies in the plex turn the relocation stress on, so that
// they show the fault in every mode.
void stress();

// ---- the engine's storage --------------------------------------------------------

// A stream's bead and data as they are now.
struct StreamImage {
  Words bead;
  Reals data;
  bool operator==(const StreamImage &) const = default;
};
StreamImage image(std::int64_t istrm);

// The address of a stream's data in the engine's storage, now.
double *stored(std::int64_t istrm);

// What a message printed, all its lines in one text.
std::string printed_text();

// What a count that does not fit into an INTEGER gives: the largest INTEGER,
// so that a caller sizing an array with it has the allocation refused.  A
// wrapped sum is not it.
inline bool no_fit(std::int64_t v) { return v == kMax; }

// ---- the problem every row starts from ---------------------------------------------

// Water, methanol and ethanol; groups G2 (2), G123 (3, 1, 2), GREP (2, 2,
// 3), GEMPTY (0) and GNONE (none) over them; inlet FEED, outlet PROD and a
// heat stream Q1 of block B1.
struct Problem {
  std::int64_t feed = 0, prod = 0, q1 = 0;
};
extern Problem problem;

// Descriptors of one build over SUBSET: NMIN inlets (FEED, then OTHERn) and
// NMOUT outlets (PROD...), in FORM.
struct Build {
  Words min, mout;
  std::int64_t ierr = -9;
};
Build build(const Words &subset, std::int64_t nmin = 1, std::int64_t nmout = 0,
            std::int64_t form = 0);

// U3SDESC1 of NMIN inlets, no other stream, over the NZ components of SUB
// in NSUBST substreams of the types TYPES, the arrays as given (they may lie
// in the plex); IERR.
std::int64_t sdesc1(std::int64_t nmin, std::int64_t nz, const std::int64_t *sub,
                    const std::int64_t *idmin, std::int64_t *descmin, const Words &types = kConven);

// U3_MSTRM_PLX2X and U3_MSTRM_X2PLX of one conventional substream from word SUBPOS.
void plx2x(const std::int64_t *desc, const double *svec, std::int64_t subpos, double *x);
void x2plx(const std::int64_t *desc, double *svec, std::int64_t subpos, const double *x);

// ---- an allocation from the C++ heap that throws, on demand ---------------------------
// The test binary's operator new (bad_inputs.cpp) is the whole process's, the
// library's included.  It hands every allocation on to the definition it
// replaces, except that a row may have the K-th allocation from now throw
// std::bad_alloc instead (K 0: none).  Only the library's own allocations
// count: none made while the engine stand-in is on the stack, as the
// engine's services throw nothing.
void throw_at_allocation(long k);
// Whether the allocation set to throw has been made (and thrown).
bool allocation_thrown();

}  // namespace u3test::bad_inputs

#endif
