// bad_inputs.cpp: the machinery of the table of bad inputs
// (bad_inputs.hpp): the child process that runs a row, the problem each row
// starts from, the helpers the layers' rows share, and the C++ heap that
// throws on demand.
#include "bad_inputs.hpp"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <link.h>
#include <sys/wait.h>
#include <unistd.h>
#include <unwind.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ostream>

// ---- an allocation from the C++ heap that throws, on demand ---------------------------
// The replaced operator new hands every allocation on to the definition it
// replaces (the standard library's, or the address sanitizer's, whose
// operator delete then frees it), except the one set to throw.
namespace {
// Counts down to the throw. It is 0 both when nothing is armed and once the throw has been made,
// so at most one allocation throws for each arming.
long g_allocations_to_throw = 0;

// The stand-in's code, as loaded.
struct CodeRange {
  // Half open: lo is inside the range, hi is not.
  std::uintptr_t lo, hi;
};
std::array<CodeRange, 8> g_engine_code;
std::size_t g_engine_ranges = 0;

// Callback of dl_iterate_phdr; returning 0 keeps the iteration going, so each loaded object is
// looked at. Ranges past the array's size are dropped.
int note_engine_code(dl_phdr_info *info, std::size_t, void *) {
  if (!info->dlpi_name || !std::strstr(info->dlpi_name, "libu3host")) return 0;
  for (int i = 0; i < info->dlpi_phnum && g_engine_ranges < g_engine_code.size(); ++i) {
    const auto &ph = info->dlpi_phdr[i];
    // Program headers hold addresses relative to the load base, so dlpi_addr is added to compare
    // them with a running instruction pointer.
    if (ph.p_type == PT_LOAD && (ph.p_flags & PF_X))
      g_engine_code[g_engine_ranges++] = {info->dlpi_addr + ph.p_vaddr,
                                          info->dlpi_addr + ph.p_vaddr + ph.p_memsz};
  }
  return 0;
}

// Called once a frame. A return other than _URC_NO_REASON ends the walk, so it stops at the first
// frame inside a noted range.
_Unwind_Reason_Code engine_frame(_Unwind_Context *context, void *found) {
  const std::uintptr_t ip = _Unwind_GetIP(context);
  for (std::size_t r = 0; r < g_engine_ranges; ++r) {
    if (ip >= g_engine_code[r].lo && ip < g_engine_code[r].hi) {
      *static_cast<bool *>(found) = true;
      return _URC_END_OF_STACK;
    }
  }
  return _URC_NO_REASON;
}

bool engine_on_stack() {
  bool found = false;
  _Unwind_Backtrace(engine_frame, &found);
  return found;
}
}  // namespace

void *operator new(std::size_t n) {
  // The order of the tests matters: the stack is walked only while a throw is armed, and an
  // allocation under an engine frame does not count down. With 2 armed, the first counted
  // allocation leaves 1 and passes, the second reaches 0 and throws.
  if (g_allocations_to_throw > 0 && !engine_on_stack() && --g_allocations_to_throw == 0)
    throw std::bad_alloc();
  // _Znwm is the mangled name of operator new(std::size_t). It is looked up at the first
  // allocation, which may come during static initialisation.
  static void *(*const next)(std::size_t) =
      reinterpret_cast<void *(*)(std::size_t)>(dlsym(RTLD_NEXT, "_Znwm"));
  return next(n);
}

namespace u3test::bad_inputs {

// The code ranges are noted before the count is set, since operator new consults them as soon as
// it is armed.
void throw_at_allocation(long k) {
  if (g_engine_ranges == 0) dl_iterate_phdr(note_engine_code, nullptr);
  g_allocations_to_throw = k;
}
// Whether the allocation set to throw has been made (and thrown).
bool allocation_thrown() { return g_allocations_to_throw == 0; }

// ---- what a row sees -----------------------------------------------------------

std::string Probe::out() const {
  // Text still in the stdio buffer is not in the file yet, so it is flushed first.
  std::fflush(stdout);
  std::string s;
  char buf[4096];
  for (off_t at = 0;;) {
    // Standard output shares its file offset with this descriptor; pread leaves that offset alone,
    // so later output still goes to the end.
    const ssize_t n = pread(out_fd_, buf, sizeof buf, at);
    if (n <= 0) break;
    s.append(buf, static_cast<std::size_t>(n));
    at += n;
  }
  return s;
}

// The mark is clamped because substr throws beyond the end. The first search finds a line right at
// the mark, the second those after a line break.
bool Probe::inconsistency_since(std::size_t mark) const {
  const std::string s = out().substr(std::min(mark, out().size()));
  return s.rfind("!! ", 0) == 0 || s.find("\n!! ") != std::string::npos;
}

PlexWords::PlexWords(const Words &w) : n_(static_cast<std::int64_t>(w.size())) {
  std::int64_t loc = 0;
  DMS_ALLOCI(&n_, &bead_, &loc);
  std::copy(w.begin(), w.end(), at());
}
PlexWords::~PlexWords() { DMS_FREEBD(&bead_); }
// Looks the index up at each call, since the plex may move between two uses.
std::int64_t *PlexWords::at() const { return ib0() + u3host::bead_index(bead_); }

// Copies the bytes and converts nothing: 1.0 becomes the word 0x3FF0000000000000, not 1.
Words bits(const Reals &r) {
  Words w(r.size());
  std::memcpy(w.data(), r.data(), r.size() * sizeof(double));
  return w;
}

StreamImage image(std::int64_t istrm) {
  const std::int64_t loc = u3host::bead_index(istrm), len = u3host::bead_length(istrm);
  StreamImage s;
  // An index that is not positive leaves the bead's words empty.
  if (loc > 0) s.bead.assign(ib0() + loc, ib0() + loc + len);
  s.data = u3host::stream_data(istrm);
  return s;
}

double *stored(std::int64_t istrm) {
  std::int64_t lid = 0, ldat = 0;
  SHS_LOCATS(&istrm, &lid, &ldat);
  return reinterpret_cast<double *>(ib0()) + ldat;
}

std::string printed_text() {
  std::string s;
  for (const auto &m : u3host::printed())
    for (const auto &l : m) s += l + "\n";
  return s;
}

// Not switched back: the setting ends with the row's process.
void stress() { u3host::set_stress(true); }

// ---- the problem every row starts from ---------------------------------------------

Problem problem;

namespace {
// Group members are positions in the component list counted from 1: G123 is ETOH, WATER, MEOH. It
// runs after the fork, so the handles in problem are set in the child only.
void state_problem() {
  u3host::set_problem_components({{"WATER", "water"}, {"MEOH", "methanol"}, {"ETOH", "ethanol"}});
  u3host::add_group("G2", {2});
  u3host::add_group("G123", {3, 1, 2});
  u3host::add_group("GREP", {2, 2, 3});
  u3host::add_group("GEMPTY", {0});
  u3host::add_group("GNONE", {});
  problem.feed = u3host::add_material_stream("FEED", {{0.3, 0.5, 0.2}, 330.0, 2.0e5});
  problem.prod = u3host::add_material_stream("PROD", {{0.1, 0.6, 0.3}, 350.0, 1.5e5});
  problem.q1 = u3host::add_info_stream("Q1", u3host::StreamClass::heat, 1500.0);
  u3host::add_block("B1", {"FEED", "Q1"}, {"PROD"});
  u3host::set_diag(5, 4);
}
}  // namespace

// An ID takes 2 words and a descriptor kDesc words: 3 inlets give 6 and 48. ierr keeps its -9 if
// the call does not set it.
Build build(const Words &subset, std::int64_t nmin, std::int64_t nmout, std::int64_t form) {
  U3_SET_EOFORM(&form);
  Build b;
  Words idmin, idmout, none(2 * kDesc, 0);
  for (std::int64_t k = 0; k < nmin; ++k) {
    const Words id = id2(k == 0 ? "FEED" : "OTHER" + std::to_string(k));
    idmin.insert(idmin.end(), id.begin(), id.end());
  }
  for (std::int64_t k = 0; k < nmout; ++k) {
    const Words id = id2(k == 0 ? "PROD" : "OUT" + std::to_string(k));
    idmout.insert(idmout.end(), id.begin(), id.end());
  }
  // With a count of 0 or below the loops add nothing; these minimum sizes still give the call real
  // arrays.
  idmin.resize(std::max<std::size_t>(idmin.size(), 2));
  idmout.resize(std::max<std::size_t>(idmout.size(), 2));
  b.min.assign(static_cast<std::size_t>(std::max<std::int64_t>(nmin, 1) * kDesc), 0);
  b.mout.assign(static_cast<std::size_t>(std::max<std::int64_t>(nmout, 1) * kDesc), 0);
  const std::int64_t zero = 0, nsubst = 1, nz = static_cast<std::int64_t>(subset.size());
  U3SDESC1(&nmin, &zero, &nmout, &zero, &nsubst, kConven.data(), &nz, subset.data(), idmin.data(),
           none.data(), idmout.data(), none.data(), b.min.data(), none.data(), b.mout.data(),
           none.data(), &b.ierr);
  return b;
}

// Only the unused streams get an array made here; the others go through as the caller's own
// pointers.
std::int64_t sdesc1(std::int64_t nmin, std::int64_t nz, const std::int64_t *sub,
                    const std::int64_t *idmin, std::int64_t *descmin, const Words &types) {
  const std::int64_t zero = 0, nsubst = static_cast<std::int64_t>(types.size());
  Words none(kDesc, 0);
  std::int64_t ierr = -9;
  U3SDESC1(&nmin, &zero, &zero, &zero, &nsubst, types.data(), &nz, sub, idmin, none.data(),
           none.data(), none.data(), descmin, none.data(), none.data(), none.data(), &ierr);
  return ierr;
}

void plx2x(const std::int64_t *desc, const double *svec, std::int64_t subpos, double *x) {
  const std::int64_t nsubst = 1;
  U3_MSTRM_PLX2X(desc, svec, &nsubst, &subpos, kConven.data(), x);
}
void x2plx(const std::int64_t *desc, double *svec, std::int64_t subpos, const double *x) {
  const std::int64_t nsubst = 1, flopt = 0;
  U3_MSTRM_X2PLX(desc, svec, &nsubst, &subpos, kConven.data(), x, &flopt);
}

// ---- the table, run a row in a child process each ------------------------------------

namespace {

// A static inside the function is built at its first use, so Rows objects of other files can add
// to it whatever the order of static initialisation.
std::vector<Row> &table() {
  static std::vector<Row> rows;
  return rows;
}

// Records separated by this byte on the pipe back to the parent.
constexpr char kSep = '\x1e';

[[noreturn]] void run_child(const Row &row, int report_fd) {
  // The row's standard output is kept to be read back by the row.
  char path[] = "/tmp/u3row.XXXXXX";
  const int out = mkstemp(path);
  if (out >= 0) {
    // The open descriptor keeps the file alive, and nothing stays in /tmp even if the row crashes.
    unlink(path);
    std::fflush(stdout);
    dup2(out, STDOUT_FILENO);
  }
  // A row that hangs is ended by SIGALRM, which the parent reports as a signal.
  alarm(120);
  Probe p(out >= 0 ? out : STDOUT_FILENO);

  u3host::reset();
  std::memset(U3_U3EOOPT, 0, sizeof U3_U3EOOPT);
  std::memset(U3_MSIDX_MIDXBD, 0, sizeof U3_MSIDX_MIDXBD);
  u3host::set_report_unit(u3test::kReportUnit);
  u3host::capture_unit(u3test::kReportUnit);
  state_problem();
  // Taken before the MSIDX bead exists, so that bead must be destroyed before the second census.
  const u3host::Census before = u3host::census();
  U3_MSIDX_MB_CREATE(id2("MISSING").data());

  row.body(p);

  // Disarms an allocation failure the row may have left set, before the closing calls.
  u3host::fail_allocation_at(0);
  U3_MSIDX_MB_DESTROY();
  p.check(u3host::check_guards(), "guard words damaged");
  for (const auto &f : u3host::guard_faults()) p.check(false, f);
  const u3host::Census after = u3host::census();
  p.check(after == before, "census before the row " + u3host::to_string(before) + ", after " +
                               u3host::to_string(after));

  std::string msg;
  for (const auto &f : p.failures()) msg += f + kSep;
  // write may take only part of the text, so the rest is sent again from where it stopped.
  for (std::size_t at = 0; at < msg.size();) {
    const ssize_t n = write(report_fd, msg.data() + at, msg.size() - at);
    if (n <= 0) break;
    at += static_cast<std::size_t>(n);
  }
  // Leaves without running the exit handlers and static destructors inherited from the test
  // binary. 3 stands for recorded failures.
  _exit(p.failures().empty() ? 0 : 3);
}

}  // namespace

void PrintTo(const Row &row, std::ostream *os) { *os << row.id; }

Rows::Rows(std::initializer_list<Row> rows) { table().insert(table().end(), rows); }

namespace {

class BadInputs : public ::testing::TestWithParam<Row> {};

TEST_P(BadInputs, Row) {
  const Row &row = GetParam();
  RecordProperty("input", row.input);
  RecordProperty("must", row.must);

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // Buffered text would otherwise be copied into the child and could be printed twice.
  std::fflush(nullptr);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0) << std::strerror(errno);
  if (pid == 0) {
    close(fds[0]);
    run_child(row, fds[1]);
  }
  // While the parent holds a write end, the read loop never sees the end of the pipe.
  close(fds[1]);
  std::string got;
  char buf[1024];
  // Reads to the end before waiting: a child with more text than the pipe holds would block in
  // write while the parent waited for it.
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);

  std::string why;
  // Each record ends with the separator, so a last one cut short is left out.
  for (std::size_t at = 0, end; (end = got.find(kSep, at)) != std::string::npos; at = end + 1)
    why += "\n  - " + got.substr(at, end - at);
  if (WIFSIGNALED(status)) {
    why += "\n  - the row crashed (signal " + std::to_string(WTERMSIG(status)) + ")";
  } else if (const int code = WEXITSTATUS(status); code != 0 && code != 3) {
    why += "\n  - the row ended with exit code " + std::to_string(code) +
           " (a sanitizer's report is above)";
  } else if (code == 3 && why.empty()) {
    why += "\n  - failed without a record";
  }
  if (!why.empty()) ADD_FAILURE() << row.input << "\n  must: " << row.must << why;
}

// The rows of every file, in the order of the link.
INSTANTIATE_TEST_SUITE_P(Table, BadInputs, ::testing::ValuesIn(table()),
                         [](const ::testing::TestParamInfo<Row> &i) { return std::string(i.param.id); });

}  // namespace
}  // namespace u3test::bad_inputs
