// eo_objects.cpp: the EO framework's variable lists, equation lists and
// sparse Jacobians, known by handles, their vectors beads of the plex; the
// getters the framework's C side gives for them, and the name inquiry.
#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "plex.hpp"
#include "u3host.hpp"

namespace u3host {

namespace {

using detail::plex;

// A handle is a bare number, so the kind is stored with the object and compared at each typed
// lookup: an equation list's handle passed where a variable list is wanted is refused just like an
// unknown one.
enum class Kind { variables, equations, jacobian };

// The return after the switch serves only a value outside the enumerators; the text goes into
// error and misuse messages.
const char *kind_text(Kind k) {
  switch (k) {
    case Kind::variables: return "variable list";
    case Kind::equations: return "equation list";
    case Kind::jacobian: return "Jacobian";
  }
  return "object";
}

// Where each vector lives: its object's kind, its slot among the object's
// beads, and whether it is REAL.  In the order of EoVector.
struct VectorPlace {
  Kind kind;
  int slot;
  bool real;
};
// Indexed by the numeric value of EoVector with no range check, so the two must change together.
// For example, value 9 selects equations, slot 2, REAL. make() also walks this table to decide
// which beads an object of a kind gets.
constexpr VectorPlace kPlaces[] = {
    {Kind::variables, 0, true},  {Kind::variables, 1, true},  {Kind::variables, 2, true},
    {Kind::variables, 3, true},  {Kind::variables, 4, true},  {Kind::variables, 5, false},
    {Kind::variables, 6, false}, {Kind::equations, 0, false}, {Kind::equations, 1, false},
    {Kind::equations, 2, true},  {Kind::equations, 3, true},  {Kind::jacobian, 0, true},
    {Kind::jacobian, 1, false},  {Kind::jacobian, 2, false},
};
// One more than the highest slot in kPlaces (6, for variable lists). Object::beads is indexed by
// slot without a check, so a further vector needs this raised.
constexpr int kMaxSlots = 7;

// Compared after trailing blanks are cut; the message in set_variable_name spells the number out
// and must follow a change here.
constexpr std::size_t kMaxName = 256;

// Holds bead numbers rather than pointers, because plex storage can move. There is no destructor
// that frees them: make() frees them when it fails, release_object() when the object is given up.
struct Object {
  Kind kind = Kind::variables;
  std::int64_t length = 0;  // variables, equations, or a Jacobian's capacity
  std::int64_t beads[kMaxSlots] = {};  // by slot; none while the length is 0
  std::int64_t size = 0;               // a Jacobian's stored entries
  // Added to row and column numbers as set_entries stores them, and taken off again by entries.
  std::int32_t row_offset = 0, col_offset = 0;
  std::vector<std::string> names;  // a variable list's
};

// Handles start far from any bead number or plex index, so that one passed
// for the other names nothing.
constexpr Handle kFirstHandle = 0x5A17000000000001;

// Handle numbers only count up, so a released handle is not given out again until the whole table
// is reset. The map keeps references to an object valid while others are added or erased.
struct Objects {
  std::map<Handle, Object> live;
  Handle next = kFirstHandle;
};

Objects &objects() {
  static Objects o;
  return o;
}

std::string handle_text(Handle h) { return "handle " + std::to_string(h); }

// The live object H of kind K, for the set-up API.
Object &find(Handle h, Kind k) {
  // The set-up API reports a bad handle by throwing; lookup() below records a fault instead, since
  // its callers are C entry points.
  auto it = objects().live.find(h);
  if (it == objects().live.end() || it->second.kind != k)
    throw std::invalid_argument("u3host: " + handle_text(h) + " names no live " + kind_text(k));
  return it->second;
}

// The live object H of kind K, for the framework's getters: a null pointer,
// and a fault recorded for WHO, when there is none.
const Object *lookup(Handle h, Kind k, const char *who) {
  auto it = objects().live.find(h);
  if (it != objects().live.end() && it->second.kind == k) return &it->second;
  plex().misuse(std::string(who) + ": " + handle_text(h) + " names no live " + kind_text(k));
  return nullptr;
}

// Address of word 1 of the vector in SLOT, now; null when it has no storage.
template <class T>
T *address(const Object &o, int slot) {
  // Bead 0 stands for no storage, which is the case for every slot of an object of length 0.
  const std::int64_t bead = o.beads[slot];
  if (bead == 0) return nullptr;
  // Worked out from the plex's present base at each call. A pointer got earlier goes stale when
  // the plex moves, so callers ask again rather than keep it.
  return reinterpret_cast<T *>(plex().base() + plex().locate(bead));
}

// Vector V of object H, now, for the framework's getter WHO.
template <class T>
T *vector_of(Handle h, EoVector v, const char *who) {
  // T is not checked against the table's REAL flag here, as holder() does for the set-up API; each
  // getter must name the right element type itself.
  const VectorPlace &p = kPlaces[static_cast<int>(v)];
  const Object *o = lookup(h, p.kind, who);
  return o ? address<T>(*o, p.slot) : nullptr;
}

// A number of Jacobian H, for the framework's getter WHO: 0 when there is
// no such Jacobian.
template <class T>
T jacobian_field(Handle h, T Object::*field, const char *who) {
  const Object *o = lookup(h, Kind::jacobian, who);
  return o ? o->*field : 0;
}

// Length 0 is allowed and gives a live handle without beads. The object enters the table only once
// all its beads exist, so a failure leaves no half-built object behind a handle.
Handle make(Kind k, std::int64_t length) {
  if (length < 0 || length > detail::Plex::kMaxWords)
    throw std::invalid_argument("u3host: a " + std::string(kind_text(k)) + " of " +
                                std::to_string(length) + " elements");
  Object o;
  o.kind = k;
  o.length = length;
  if (length > 0) {
    for (const VectorPlace &p : kPlaces) {
      if (p.kind != k) continue;
      std::int64_t loc = 0;
      o.beads[p.slot] = plex().alloc_bead(length, p.real, &loc);
      if (o.beads[p.slot] != 0) continue;
      // Undo what was allocated so far. Slots not reached are still 0 and are skipped: if slot 2
      // fails, the beads of slots 0 and 1 are freed.
      for (std::int64_t b : o.beads)
        if (b != 0) plex().free_bead(b, "the stand-in");
      throw std::runtime_error("u3host: no room in the plex for a " + std::string(kind_text(k)));
    }
  }
  // One empty name per variable, so that name_slot can index without growing the vector.
  if (k == Kind::variables) o.names.resize(static_cast<std::size_t>(length));
  const Handle h = objects().next++;
  objects().live.emplace(h, std::move(o));
  return h;
}

// Vector V of object H, checked to be of the kind of element asked for.
const Object &holder(Handle h, EoVector v, bool real) {
  const VectorPlace &p = kPlaces[static_cast<int>(v)];
  const Object &o = find(h, p.kind);
  if (p.real != real)
    throw std::invalid_argument(std::string("u3host: vector ") +
                                std::to_string(static_cast<int>(v)) + " of a " + kind_text(p.kind) +
                                (real ? " is not REAL" : " is not INTEGER"));
  return o;
}

// Copies the full length, which for a Jacobian is its capacity and not its stored size; entries()
// cuts the result down. An object of length 0 gives an empty vector.
template <class T>
std::vector<T> read(Handle h, EoVector v) {
  const Object &o = holder(h, v, std::is_same_v<T, double>);
  const T *w = address<T>(o, kPlaces[static_cast<int>(v)].slot);
  return w ? std::vector<T>(w, w + o.length) : std::vector<T>{};
}

// Data shorter than the vector replaces only the leading words, and the rest keep their contents.
// Longer data is refused before anything is written.
template <class T>
void write(Handle h, EoVector v, std::span<const T> data) {
  const Object &o = holder(h, v, std::is_same_v<T, double>);
  if (static_cast<std::int64_t>(data.size()) > o.length)
    throw std::invalid_argument("u3host: " + std::to_string(data.size()) + " words for a vector of " +
                                std::to_string(o.length));
  // An object of length 0 has a null address, and only empty data gets past the check above for
  // it, so this return keeps memcpy from a null target.
  if (data.empty()) return;
  std::memcpy(address<T>(o, kPlaces[static_cast<int>(v)].slot), data.data(), data.size() * sizeof(T));
}

// Variables are numbered from 1, so variable 1 is names[0]; 0 and length + 1 both throw.
std::string &name_slot(Handle h, std::int64_t i) {
  Object &o = find(h, Kind::variables);
  if (i < 1 || i > o.length)
    throw std::invalid_argument("u3host: variable list of " + std::to_string(o.length) +
                                " variables has no variable " + std::to_string(i));
  return o.names[static_cast<std::size_t>(i - 1)];
}

}  // namespace

namespace detail {
// Drops the table without freeing beads, and numbering restarts at kFirstHandle, so a handle kept
// from before the reset may come to name a new object.
void reset_eo_objects() { objects() = Objects{}; }
}  // namespace detail

Handle make_variable_list(std::int64_t n) { return make(Kind::variables, n); }
Handle make_equation_list(std::int64_t n) { return make(Kind::equations, n); }

Handle make_jacobian(std::int64_t capacity, std::int32_t row_offset, std::int32_t col_offset) {
  const Handle h = make(Kind::jacobian, capacity);
  Object &o = objects().live.at(h);
  o.row_offset = row_offset;
  o.col_offset = col_offset;
  return h;
}

void release_object(Handle h) {
  auto it = objects().live.find(h);
  if (it == objects().live.end())
    throw std::invalid_argument("u3host: " + handle_text(h) + " names no live object");
  // The beads go first, while the table entry still holds their numbers.
  for (std::int64_t b : it->second.beads)
    if (b != 0) plex().free_bead(b, "the stand-in");
  objects().live.erase(it);
}

std::vector<double> reals(Handle h, EoVector v) { return read<double>(h, v); }
void set_reals(Handle h, EoVector v, std::span<const double> data) { write(h, v, data); }
std::vector<std::int64_t> ints(Handle h, EoVector v) { return read<std::int64_t>(h, v); }
void set_ints(Handle h, EoVector v, std::span<const std::int64_t> data) { write(h, v, data); }

// Trailing blanks are cut before the length check and never stored: "AB  " is kept as "AB", and a
// name of blanks alone becomes empty. The inquiry routine pads again on the way out.
void set_variable_name(Handle h, std::int64_t i, std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  if (name.size() > kMaxName)
    throw std::invalid_argument("u3host: a variable name of " + std::to_string(name.size()) +
                                " characters (at most 256)");
  name_slot(h, i) = std::string(name);
}

std::string variable_name(Handle h, std::int64_t i) { return name_slot(h, i); }

// All checks come before the first write, so refused entries leave the Jacobian as it was.
void set_entries(Handle h, const JacobianEntries &e) {
  const Object &o = find(h, Kind::jacobian);
  const std::size_t n = e.rows.size();
  if (e.cols.size() != n || e.values.size() != n)
    throw std::invalid_argument("u3host: entries of unequal numbers of rows, columns and values");
  if (static_cast<std::int64_t>(n) > o.length)
    throw std::invalid_argument("u3host: " + std::to_string(n) + " entries for a capacity of " +
                                std::to_string(o.length));
  std::vector<std::int64_t> rows(n), cols(n);
  for (std::size_t k = 0; k < n; ++k) {
    // With a row offset of 10, row 3 is stored as 13.
    rows[k] = e.rows[k] + o.row_offset;
    cols[k] = e.cols[k] + o.col_offset;
  }
  set_ints(h, EoVector::jac_rows, rows);
  set_ints(h, EoVector::jac_cols, cols);
  set_reals(h, EoVector::jac_values, e.values);
  // Fewer entries than the capacity leave old words behind them; the size set here is what keeps
  // those out of entries().
  set_size(h, static_cast<std::int64_t>(n));
}

JacobianEntries entries(Handle h) {
  const Object &o = find(h, Kind::jacobian);
  const auto n = static_cast<std::size_t>(o.size);
  JacobianEntries e;
  e.rows = ints(h, EoVector::jac_rows);
  e.cols = ints(h, EoVector::jac_cols);
  e.values = reals(h, EoVector::jac_values);
  // These only ever shorten, because set_size keeps the size within the capacity that was read.
  e.rows.resize(n);
  e.cols.resize(n);
  e.values.resize(n);
  for (std::size_t k = 0; k < n; ++k) {
    e.rows[k] -= o.row_offset;
    e.cols[k] -= o.col_offset;
  }
  return e;
}

// Changes the count alone. Raising it brings in whatever the words beyond the old size hold, so
// they should be filled first.
void set_size(Handle h, std::int64_t size) {
  Object &o = find(h, Kind::jacobian);
  if (size < 0 || size > o.length)
    throw std::invalid_argument("u3host: a size of " + std::to_string(size) + " for a capacity of " +
                                std::to_string(o.length));
  o.size = size;
}

}  // namespace u3host

// The framework's C side: handles and results by value.
extern "C" {

using u3host::EoVector;
using u3host::jacobian_field;
using u3host::Object;
using u3host::vector_of;

// __func__ puts the getter's own name into the recorded fault. A null result has two causes: a bad
// handle, which records a fault, or an empty list, which does not.
double *rtovarlst_vec_value(rto_handle h) { return vector_of<double>(h, EoVector::value, __func__); }
double *rtovarlst_vec_lower(rto_handle h) { return vector_of<double>(h, EoVector::lower, __func__); }
double *rtovarlst_vec_upper(rto_handle h) { return vector_of<double>(h, EoVector::upper, __func__); }
double *rtovarlst_vec_scale(rto_handle h) { return vector_of<double>(h, EoVector::scale, __func__); }
double *rtovarlst_vec_solveScale(rto_handle h) { return vector_of<double>(h, EoVector::solve_scale, __func__); }
int64_t *rtovarlst_vec_status(rto_handle h) { return vector_of<int64_t>(h, EoVector::status, __func__); }
int64_t *rtovarlst_vec_baseuom(rto_handle h) { return vector_of<int64_t>(h, EoVector::baseuom, __func__); }

int64_t *rtoeqnlst_vec_group(rto_handle h) { return vector_of<int64_t>(h, EoVector::eqn_group, __func__); }
int64_t *rtoeqnlst_vec_status(rto_handle h) { return vector_of<int64_t>(h, EoVector::eqn_status, __func__); }
double *rtoeqnlst_vec_residual(rto_handle h) { return vector_of<double>(h, EoVector::residual, __func__); }
double *rtoeqnlst_vec_scale(rto_handle h) { return vector_of<double>(h, EoVector::eqn_scale, __func__); }

// The three Jacobian vectors run in parallel and span the capacity; only the first rtojac_size
// words of each are entries.
double *rtojac_vec_bj(rto_handle h) { return vector_of<double>(h, EoVector::jac_values, __func__); }
// The row numbers are the stored ones, with the row offset included.
int64_t *rtojac_rowptr(rto_handle h) { return vector_of<int64_t>(h, EoVector::jac_rows, __func__); }
int64_t *rtojac_colptr(rto_handle h) { return vector_of<int64_t>(h, EoVector::jac_cols, __func__); }
// 0 is also a valid offset, so only the recorded fault tells a bad handle from a Jacobian without
// offset.
int32_t rtojac_rowoffset(rto_handle h) { return jacobian_field(h, &Object::row_offset, __func__); }
int32_t rtojac_coloffset(rto_handle h) { return jacobian_field(h, &Object::col_offset, __func__); }
int64_t rtojac_size(rto_handle h) { return jacobian_field(h, &Object::size, __func__); }
int64_t rtojac_capacity(rto_handle h) { return jacobian_field(h, &Object::length, __func__); }

// Fills a fixed-length character field with no terminating null: "FEED" gives "FEED" and two
// blanks in a field of 6, and "FEE" in one of 3. A null handle pointer is looked up as handle 0,
// which is never live, and so records a fault; a missing or out-of-range index just gives blanks.
void RTOVARLST_INQ_VAR_NAME_F(const rto_handle *handle, const int64_t *index, char *name,
                              int64_t name_len) {
  // A length of 0 or less makes both the copy and the padding below do nothing, so NAME is not
  // touched.
  const std::size_t len = name_len > 0 ? static_cast<std::size_t>(name_len) : 0;
  const u3host::Object *o =
      u3host::lookup(handle ? *handle : 0, u3host::Kind::variables, __func__);
  std::string_view text;
  if (o && index && *index >= 1 && *index <= o->length)
    text = o->names[static_cast<std::size_t>(*index - 1)];
  const std::size_t k = text.size() < len ? text.size() : len;
  if (k) std::memcpy(name, text.data(), k);
  if (len > k) std::memset(name + k, ' ', len - k);
}

}  // extern "C"
