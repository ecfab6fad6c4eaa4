// u3host.hpp: the engine stand-in's set-up API, for tests, examples and the
// workbench.  The engine's own services (the names the library calls) are in
// u3host.h; this header is how a program outside the library states a
// problem to the engine and inspects what the library did with it.
#ifndef U3HOST_HPP
#define U3HOST_HPP

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "u3host.h"

namespace u3host {

// ---- lifecycle ------------------------------------------------------------

// Everything back to its state at load: plex emptied (every bead, scratch
// area and engine table released), common blocks at their defaults, logs,
// captures and the routine registry cleared, the gate deciding by severity
// (as the engine's does), failure injection off.  The relocation-stress
// setting is kept.
void reset();

// ---- the plex ---------------------------------------------------------------

// What is alive in the plex.  Engine tables are the engine's own areas
// (component IDs, molecular weights...), not counted as beads or scratch.
struct Census {
  std::int64_t int_beads = 0;     // INTEGER beads
  std::int64_t real_beads = 0;    // REAL beads
  std::int64_t sim_beads = 0;     // of those, made inside DMS_SIMBEAD brackets
  std::int64_t int_scratch = 0;   // RTO_IMALLOC areas
  std::int64_t real_scratch = 0;  // RTO_DMALLOC areas
  // Beads from DMS_ALLOCI / DMS_ALLOCR made outside DMS_SIMBEAD brackets:
  // a routine's own, to go back before it returns.  (The stand-in's own
  // beads, of streams and component tables, are not among them.)
  std::int64_t call_beads = 0;
  std::int64_t engine_tables = 0;
  std::int64_t words = 0;         // data words of beads and scratch areas
  bool operator==(const Census &) const = default;
};
Census census();
std::string to_string(const Census &c);

// Relocation stress: on every allocation (bead, scratch area, resize, also
// one that fails), on every message asked of the gate (DMS_IRRCHK: the
// engine may allocate there) and on every flash (FLSH_FLASH, which may
// allocate and issue messages at its diagnostic levels), every live bead
// moves to a new index and the whole store to a new address.  The services
// themselves read their arguments before anything moves, and reach an
// argument that lies in the plex (a stream's own vector, a word of a
// caller's bead) again where it is after the move (or after the store grew,
// stress or not): DMS_ALLOCI and DMS_ALLOCR write IBEAD and LOC there,
// FLSH_FLASH reads and writes its stream vector, work areas and status there.  The old store is freed: at once under the address
// sanitizer, else after three more moves, kept poisoned until then so that
// check_guards() reports a write through a stale address.  Scratch areas
// and engine tables keep their index.  Also on when U3HOST_STRESS=1 at load.
void set_stress(bool on);
bool stress();

// Guard words before and after every bead and scratch area.  They are
// checked at release; check_guards() checks them all now.  A damaged guard
// is recorded; guard_faults() lists the records (empty when all is well).
bool check_guards();
const std::vector<std::string> &guard_faults();

// Allocation-failure injection: the K-th allocation (bead or scratch,
// counted from this call, 1 = the next) fails as the engine's allocators
// report failure.  0 turns it off.
void fail_allocation_at(std::int64_t k);
// Calls of the allocating services (beads, scratch, resizing), whether they
// succeeded or failed, since load or reset.
std::int64_t allocation_count();

// Bead length in words, kind and plex index, for tests: index 0 when absent.
std::int64_t bead_index(std::int64_t ibead);
bool bead_is_real(std::int64_t ibead);
std::int64_t bead_length(std::int64_t ibead);

// An engine table: N words that never move, outside the census of beads
// and scratch.  Returns the plex index of word 1.
std::int64_t engine_table(std::int64_t n);

// ---- packed text -------------------------------------------------------------

// The engine holds a text in packed words: four characters in the first four bytes of each
// word, four blanks in the other four.  A word of blanks:
inline constexpr std::int64_t kBlankWord = 0x2020202020202020;

// TEXT into NWORD words (none when NWORD < 1): four characters a word, blanks past its end;
// characters past 4 x NWORD are dropped.  Each character is read once, each word written once.
void pack_text(std::string_view text, std::int64_t *words, std::int64_t nword);
// The same, as a vector of NWORD words.
std::vector<std::int64_t> packed_text(std::string_view text, std::int64_t nword);
// NWORD words as text: the first four bytes of each, 4 x NWORD characters with their blanks
// (all blanks when WORDS is null).
std::string unpacked_text(const std::int64_t *words, std::int64_t nword);

// ---- problem ----------------------------------------------------------------

// The conventional components by ID (at most 8 characters each): sets
// NCOMP (word 1 of DMS_NCOMP) and the ID table at word 2 of DMS_IPOFF4.
void set_components(const std::vector<std::string> &ids);
// The components of the second list (word 2 of DMS_NCOMP, word 4 of DMS_IPOFF4).
void set_second_list(const std::vector<std::string> &ids);

// Diagnostic levels: word 7 of PPEXEC_USER (stream utilities), word 6 of
// DMS_GLOBAL (no block at hand).
void set_diag(std::int64_t stream_level, std::int64_t global_level);

// The engine's missing value and flow tolerance: words 1 and 2 of DMS_RGLOB
// (1.0e35 and 1.0e-10 after reset()).  A stored value at or above the
// missing value counts as missing.
void set_missing_value(double missing);
void set_flow_tolerance(double tolerance);

// ---- messages -----------------------------------------------------------------

enum class Gate { all, none, severity };
// The gate's answer: all messages pass, none pass, or (the default, as in
// the engine) a message passes when its level (argument 2) is at most the
// diagnostic level (argument 4).
void set_gate(Gate g);

struct GateCall {
  std::string name;              // the two words of argument 1 as 8 characters
  std::int64_t args[7] = {};     // arguments 2..8
  bool passed = false;
};
const std::vector<GateCall> &gate_calls();

// Each DMS_ERRPRT call: the lines it printed, each 80 characters.  They
// reach the report unit at that full width, trailing blanks included.
const std::vector<std::vector<std::string>> &printed();

void clear_logs();

// ---- output units --------------------------------------------------------------

// The report unit (word 5 of DMS_GLOBAL).
void set_report_unit(std::int64_t unit);
std::int64_t report_unit();
// Lines to UNIT are kept in memory from now on (and no longer written out).
void capture_unit(std::int64_t unit);
// The captured lines of UNIT, each at the full length it was written with
// (trailing blanks included) and followed by '\n'; empty when not captured.
std::string unit_text(std::int64_t unit);
// Lines to UNIT are appended to the file at PATH.
void unit_to_file(std::int64_t unit, const std::string &path);
// Lines to UNIT are dropped from now on, as a null device would (for
// benchmarks of reports).
void discard_unit(std::int64_t unit);
// Units neither captured nor sent to a file go to standard output.

// ---- the EO framework's history output ------------------------------------------

// What rtoprintf writes on the history device (rtHisDev) is kept in memory
// from now on (and no longer written to standard output, where it goes by
// default); reset() ends the capture.
void capture_history();
// The captured text, as written (each piece ends where its format ended it).
std::string history_text();
// The calls that rtoprintf refused (a device other than rtHisDev, a
// conversion outside the supported set), one record each; cleared by reset().
const std::vector<std::string> &history_faults();

// ---- calls by address ------------------------------------------------------------

// Makes DMS_FINDFUN find ADDR as routine NAME of MODULE.  Names compare
// exactly, case included (a name in the wrong case is not found, as in the
// engine); only trailing blanks do not count.
void register_function(std::string_view module, std::string_view name, void *addr);
// DMS_FINDFUN calls since load or reset.
std::int64_t findfun_calls();

// The calls of the model call form since load or reset, in their order:
// DMS_FPFNDI2 (module and routine name as text, the address found),
// DMS_RCOPY (its four references) and DMS_DOCALL (the address called
// through and the 80 references handed on).
struct FpfndCall {
  std::string module, name;
  std::int64_t address = 0;
};
const std::vector<FpfndCall> &fpfnd_calls();
struct RcopyCall {
  const void *args[4] = {};
};
const std::vector<RcopyCall> &rcopy_calls();
struct DocallCall {
  std::int64_t address = 0;
  void *args[80] = {};
};
const std::vector<DocallCall> &docall_calls();

// ---- EO framework ------------------------------------------------------------------

// The attribute word's layout: bits 0-6 the variable type code (0..99),
// bit 8 the fixed flag; other bits are kept.
constexpr std::int64_t kAttrTypeMask = 0x7f;
constexpr std::int64_t kAttrFixed = 0x100;

// ---- EO framework objects: variable lists, equation lists, Jacobians ----------

// Each object is known by its handle, the opaque value the framework's
// getters take (u3host.h): never 0, and not given again until reset().  Its
// vectors are beads of the stand-in's own, one per vector (INTEGER or REAL
// as the vector is), as long as the object (a Jacobian: its capacity) and
// zero when made: the census counts them, and under relocation stress they
// move with every bead.  An object of length 0 has no storage: its vector
// getters return null pointers.  These functions throw std::invalid_argument
// for a handle that names no live object of the kind asked for, a vector of
// another kind of object, or data that do not fit; std::runtime_error when
// the plex refuses a bead (nothing is made).  The framework's getters never
// throw: given a handle that names no live object, they record a fault
// (guard_faults()) and return a null pointer or 0.
using Handle = std::int64_t;

enum class EoVector {
  // variable list: REAL, then INTEGER
  value, lower, upper, scale, solve_scale, status, baseuom,
  // equation list: INTEGER, then REAL
  eqn_group, eqn_status, residual, eqn_scale,
  // Jacobian: REAL values, then the INTEGER words of the entries' rows and
  // columns as stored (the number plus the vector's offset)
  jac_values, jac_rows, jac_cols,
};

// A variable list of N variables, their names blank; or of as many
// variables as NAMES has, variable i named NAMES[i-1].
Handle make_variable_list(std::int64_t n);
Handle make_variable_list(const std::vector<std::string> &names);
// An equation list of N equations.
Handle make_equation_list(std::int64_t n);
// A Jacobian with room for CAPACITY entries, none stored; its row and column
// numbers are stored plus ROW_OFFSET and COL_OFFSET (an offset of -1 stores
// them counted from 0).
Handle make_jacobian(std::int64_t capacity, std::int32_t row_offset = 0,
                     std::int32_t col_offset = 0);
// Releases the object and its beads.
void release_object(Handle h);

// The words of vector V of object H (as many as the object is long), and
// DATA written over its first words.  REAL vectors through the first pair,
// INTEGER ones through the second.
std::vector<double> reals(Handle h, EoVector v);
void set_reals(Handle h, EoVector v, std::span<const double> data);
std::vector<std::int64_t> ints(Handle h, EoVector v);
void set_ints(Handle h, EoVector v, std::span<const std::int64_t> data);

// The name of variable I (1-based) of list H, at most 256 characters
// (RTOVARLST_INQ_VAR_NAME_F gives it); trailing blanks do not count.
void set_variable_name(Handle h, std::int64_t i, std::string_view name);
std::string variable_name(Handle h, std::int64_t i);

// A Jacobian's entries, rows and columns counted from 1: set_entries stores
// them (with the offsets) and sets the size to their number, at most the
// capacity; entries() reads the stored ones back.  set_size changes only
// the number of stored entries.
struct JacobianEntries {
  std::vector<std::int64_t> rows, cols;
  std::vector<double> values;
  bool operator==(const JacobianEntries &) const = default;
};
void set_entries(Handle h, const JacobianEntries &e);
JacobianEntries entries(Handle h);
void set_size(Handle h, std::int64_t size);

}  // namespace u3host

// Plain entries of the set-up API for callers in C and Fortran (arguments by
// reference, as everywhere in the engine).
extern "C" {
// u3host::reset().
void U3HOST_RESET(void);
// u3host::set_components() with NCOMP IDs held as two packed words each.
void U3HOST_SETCOMP(const std::int64_t *ncomp, const std::int64_t ids[]);
// u3host::add_info_stream() for the ID held as two packed words, of class
// CLS (2 heat, 3 work, 4 other), with VALUE: ISTRM the stream number, 0
// when the stand-in refuses it.
void U3HOST_ADDINFO(const std::int64_t id[2], const std::int64_t *cls, const double *value,
                    std::int64_t *istrm);
}

#endif  // U3HOST_HPP
