// components.cpp: pure-component data from the bundled files, the
// problem's components with their molecular weights and component tables,
// component groups, and the engine's component lookups.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "plex.hpp"
#include "problem.hpp"

namespace u3host {

namespace {

// Reads pure-component data from two CSV files, evaluates vapour pressure, heat capacity, enthalpy
// and latent heat from it, and puts a problem's components and groups into the engine's store. The
// file data is loaded once, on first need, and then stays fixed, so the problem's list can point
// into it; data given by the caller is copied and owned beside that list. set_problem_components
// must run before the list can be had, and it publishes its tables through the common blocks. The
// extern "C" lookups then find components by comparing IDs in the store, and groups through a map
// kept here.
constexpr double kRgas = 8314.462618;  // J/(kmol K)
constexpr double kTref = 298.15;       // K, reference of the ideal-gas enthalpy
// Turns the base-10 logarithm of the Antoine form into a natural one.
constexpr double kLn10 = 2.302585092994046;

std::string lower(std::string_view s) {
  std::string r(s);
  // The cast to unsigned char matters: tolower is undefined for negative char values other than
  // EOF.
  for (char &c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

std::string strip(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return std::string(s);
}

// The fields of one CSV line; double quotes enclose fields with commas.
std::vector<std::string> split_csv(const std::string &line) {
  // Starting with one empty field means that even an empty line yields a field 0, so callers may
  // read f[0] unchecked; "a,,b" yields three fields.
  std::vector<std::string> f(1);
  bool quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      f.emplace_back();
    } else {
      f.back().push_back(c);
    }
  }
  // Stripping comes after the split, so blanks at the ends of a quoted field go too.
  for (auto &s : f) s = strip(s);
  return f;
}

// A number field; an empty field reads as 0 (the files' "not found").
double number(const std::string &field, const std::string &where) {
  if (field.empty()) return 0.0;
  std::size_t used = 0;
  double v = 0;
  try {
    v = std::stod(field, &used);
  } catch (const std::exception &) {
    // A field is never empty here, so 0 cannot equal its size and the check below also reports a
    // failed conversion.
    used = 0;
  }
  // stod stops at the first character it cannot use and accepts "inf" and "nan"; comparing the
  // used length refuses "12x", and isfinite refuses the other two.
  if (used != field.size() || !std::isfinite(v))
    throw std::runtime_error("u3host: bad number '" + field + "' in " + where);
  return v;
}

// The data rows of a bundled file: comment lines (#) and the header row
// (first field "name") skipped.
std::vector<std::vector<std::string>> rows(const char *file) {
  const std::string path = data_directory() + "/" + file;
  std::ifstream in(path);
  if (!in) throw std::runtime_error("u3host: cannot read " + path);
  std::vector<std::vector<std::string>> r;
  std::string line;
  while (std::getline(in, line)) {
    // getline leaves the carriage return of a CRLF line end in place.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (strip(line).empty() || strip(line)[0] == '#') continue;
    auto f = split_csv(line);
    if (f[0] == "name") continue;
    r.push_back(std::move(f));
  }
  return r;
}

// Exact comparison is enough to spot a set listed in both files: equal numbers in the text convert
// to equal doubles.
bool same_set(const ComponentData::Antoine &x, const ComponentData::Antoine &y) {
  return x.a == y.a && x.b == y.b && x.c == y.c && x.tmin == y.tmin && x.tmax == y.tmax;
}

// Works in two passes: components.csv creates the records, then antoine.csv adds further vapour
// pressure sets to those that exist.
std::vector<ComponentData> load_data() {
  std::vector<ComponentData> all;
  for (const auto &f : rows("components.csv")) {
    const std::string where = "components.csv, row " + f[0];
    if (f.size() < 16) throw std::runtime_error("u3host: short row in " + where);
    ComponentData d;
    d.name = lower(f[0]);
    d.mw = number(f[2], where);  // g/mol = kg/kmol
    ComponentData::Antoine own{number(f[3], where), number(f[4], where), number(f[5], where),
                               number(f[6], where), number(f[7], where)};
    // B = 0 is what an empty field reads as, so such a row brings no set of its own; antoine.csv
    // may still supply one.
    if (own.b != 0) d.antoine.push_back(own);
    d.tb = number(f[8], where);
    d.dhvap = number(f[9], where) * 1.0e6;  // kJ/mol -> J/kmol
    d.shomate = f[10] == "shomate";
    std::stringstream coeffs(f[11]);
    std::string c;
    // Coefficients are parted by semicolons within the one field; at most five are read, and a
    // shorter list leaves the rest untouched.
    for (int i = 0; i < 5 && std::getline(coeffs, c, ';'); ++i) d.cp[i] = number(strip(c), where);
    d.cp_tmin = number(f[12], where);
    d.cp_tmax = number(f[13], where);
    d.rho_liq = number(f[14], where);
    all.push_back(std::move(d));
  }
  for (const auto &f : rows("antoine.csv")) {
    const std::string where = "antoine.csv, row " + f[0];
    if (f.size() < 6) throw std::runtime_error("u3host: short row in " + where);
    ComponentData::Antoine s{number(f[1], where), number(f[2], where), number(f[3], where),
                             number(f[4], where), number(f[5], where)};
    auto it = std::find_if(all.begin(), all.end(),
                           [&](const ComponentData &d) { return d.name == lower(f[0]); });
    // Sets for a name that components.csv does not list are passed over without an error.
    if (it == all.end()) continue;
    if (std::none_of(it->antoine.begin(), it->antoine.end(),
                     [&](const ComponentData::Antoine &a) { return same_set(a, s); }))
      it->antoine.push_back(s);
  }
  return all;
}

// If loading throws, the static stays unset and the next call tries again. Once loaded the vector
// never changes, so pointers to its elements hold until the program ends.
const std::vector<ComponentData> &data() {
  static const std::vector<ComponentData> d = load_data();
  return d;
}

// ---- the problem's components and groups --------------------------------------

struct GroupRec {
  std::int64_t loc = 0;  // engine table of the entries
  std::int64_t n = 0;
};

// The pointers in data lead either into the loaded file data or into the objects held by given, so
// the two members must be replaced together. A table or bead number of 0 means none yet.
struct Components {
  std::vector<const ComponentData *> data;  // by component, as stated
  std::vector<std::unique_ptr<const ComponentData>> given;  // the data given, owned here
  std::vector<detail::Id8> ids;
  std::int64_t mw_table = 0;    // engine table of the molecular weights
  std::int64_t conv_bead = 0;   // conventional component table
  std::int64_t second_bead = 0; // second list's component table
  std::map<std::pair<detail::Id8, detail::Id8>, GroupRec> groups;  // (group, substream)
  std::int64_t group_fail_countdown = 0;  // SHS_LOGRP calls until one fails; 0: none
};

Components &state() {
  static Components c;
  return c;
}

// A new INTEGER bead of two packed words per ID (its number), replacing
// bead OLD when that is still alive.
std::int64_t id_bead(std::int64_t old, const std::vector<detail::Id8> &ids) {
  auto &p = detail::plex();
  // A number that no longer locates a bead, or that now belongs to a REAL one, is not ours any
  // more and is left alone.
  if (old != 0 && p.locate(old) > 0 && !p.is_real(old)) p.free_bead(old, "the stand-in");
  std::int64_t loc = 0;
  const std::int64_t n = static_cast<std::int64_t>(ids.size());
  const std::int64_t bead = p.alloc_bead(2 * n, false, &loc);
  if (bead == 0) throw std::runtime_error("u3host: no room for a component table");
  for (std::int64_t e = 0; e < n; ++e) {
    const detail::Id8 &id = ids[static_cast<std::size_t>(e)];
    // The base is fetched after the allocation, which may have moved the store.
    pack_text(id, ib0() + loc + 2 * e, 2);
  }
  return bead;
}

// Index (1-based) of ID among COUNT components whose IDs are at IB(OFF + 2k - 1),
// IB(OFF + 2k); 0 when none.
std::int64_t find_id(const std::int64_t *id, std::int64_t count, std::int64_t off) {
  if (id == nullptr || count <= 0 || off <= 0) return 0;
  const detail::Id8 want = detail::id_of_words(id);
  // OFF is the word before the first ID: with OFF = 100, component 3 has its ID in words 105 and
  // 106.
  for (std::int64_t k = 1; k <= count; ++k)
    if (detail::id_of_words(ib0() + off + 2 * k - 1) == want) return k;
  return 0;
}

}  // namespace

// ---- pure-component data ----------------------------------------------------------

namespace {

// The Antoine set that serves T: one that covers T (the narrowest of those
// that do), else the nearest; and T clamped into it.
const ComponentData::Antoine &antoine_set(const ComponentData &d, double t, double *te) {
  // The set must be non-empty, because best is dereferenced below; both callers return early when
  // there is none.
  const ComponentData::Antoine *best = nullptr;
  double best_dist = 0;
  for (const ComponentData::Antoine &s : d.antoine) {
    // The distance is 0 inside a set's range. With sets 200-400 and 250-350, T = 300 ties at 0 and
    // takes the narrower second one; T = 450 is 50 and 100 away, so the first serves, clamped to
    // 400.
    const double dist = t < s.tmin ? s.tmin - t : (t > s.tmax ? t - s.tmax : 0.0);
    const bool better = best == nullptr || dist < best_dist ||
                        (dist == best_dist && s.tmax - s.tmin < best->tmax - best->tmin);
    if (better) {
      best = &s;
      best_dist = dist;
    }
  }
  *te = t < best->tmin ? best->tmin : (t > best->tmax ? best->tmax : t);
  return *best;
}

}  // namespace

double ComponentData::psat(double t) const {
  // Written as !(t > 0) so that a NaN temperature also gives 0.
  if (!(t > 0) || antoine.empty()) return 0.0;
  double te = 0;
  const Antoine &s = antoine_set(*this, t, &te);
  // Adding ln(1.0e5) multiplies the pressure from the fit by 1.0e5.
  const double lnp = kLn10 * (s.a - s.b / (te + s.c)) + std::log(1.0e5);
  if (te == t) return std::exp(lnp);
  // d ln P / d(1/T) at the set's end.
  const double slope = -kLn10 * s.b * te * te / ((te + s.c) * (te + s.c));
  // Beyond the set's end ln P runs on as a straight line in 1/T, with the value and slope it has
  // at that end. The slope is negative, so P keeps rising with T.
  return std::exp(lnp + slope * (1.0 / t - 1.0 / te));
}

// The exact derivative of what psat computes, so the two must change together. Outside the range,
// differentiating the straight line in 1/T gives the end's value times (te/T) squared.
double ComponentData::dlnpsat_dt(double t) const {
  if (!(t > 0) || antoine.empty()) return 0.0;
  double te = 0;
  const Antoine &s = antoine_set(*this, t, &te);
  const double inside = kLn10 * s.b / ((te + s.c) * (te + s.c));
  return te == t ? inside : inside * te * te / (t * t);
}

// True only when T is under each set's lower limit; with no sets at all, all_of makes it true for
// any T.
bool ComponentData::below_antoine(double t) const {
  return std::all_of(antoine.begin(), antoine.end(), [t](const Antoine &s) { return t < s.tmin; });
}

namespace {

// The Shomate fit's range as the stand-in uses it.
std::pair<double, double> shomate_range(const ComponentData &d) {
  // The lower end is drawn down to the reference temperature if the fit starts above it: a fit
  // from 500 K is used from 298.15 K, one from 200 K keeps its 200 K.
  return {std::min(d.cp_tmin, kTref), d.cp_tmax};
}

// Shomate heat capacity, J/(kmol K), and its enthalpy antiderivative, J/kmol.
double shomate_cp(const double *k, double t) {
  // The fit is written in thousands of kelvin; the factor 1000 in the result goes from per mol to
  // per kmol.
  const double u = t / 1000.0;
  return 1000.0 * (k[0] + k[1] * u + k[2] * u * u + k[3] * u * u * u + k[4] / (u * u));
}
double shomate_h(const double *k, double t) {
  const double u = t / 1000.0;
  // The factor 1.0e6 is 1000 for mol to kmol times 1000 for dT = 1000 du. The last term is
  // negative because 1/u^2 integrates to -1/u.
  return 1.0e6 * (k[0] * u + k[1] * u * u / 2 + k[2] * u * u * u / 3 + k[3] * u * u * u * u / 4 -
                  k[4] / u);
}

// Antiderivative of the piecewise heat capacity (Shomate over its range,
// constant beyond).
double h_antiderivative(const ComponentData &d, double t) {
  // Past either end the enthalpy goes on linearly with the heat capacity of that end. This matches
  // the clamping in cp_ig, so cp_ig remains the derivative of h_ig there.
  auto [lo, hi] = shomate_range(d);
  if (t < lo) return shomate_h(d.cp, lo) - shomate_cp(d.cp, lo) * (lo - t);
  if (t > hi) return shomate_h(d.cp, hi) + shomate_cp(d.cp, hi) * (t - hi);
  return shomate_h(d.cp, t);
}

}  // namespace

double ComponentData::cp_ig(double t) const {
  // Without a Shomate fit only the first coefficient counts, as a constant heat capacity per mol.
  if (!shomate) return 1000.0 * cp[0];
  auto [lo, hi] = shomate_range(*this);
  return shomate_cp(cp, std::clamp(t, lo, hi));
}

// Zero at 298.15 K by construction. A constant 30 J/(mol K) at 398.15 K gives 1000 * 30 * 100 =
// 3.0e6 J/kmol.
double ComponentData::h_ig(double t) const {
  if (!shomate) return 1000.0 * cp[0] * (t - kTref);
  return h_antiderivative(*this, t) - h_antiderivative(*this, kTref);
}

double ComponentData::latent() const {
  // A stated heat of vaporisation wins. With none stated and no Antoine set either, the result is
  // the stored 0.
  if (dhvap > 0 || antoine.empty()) return dhvap;
  const Antoine *top = &antoine.front();
  for (const Antoine &s : antoine)
    if (s.tmax > top->tmax) top = &s;
  const double t = top->tmax;
  // Clausius-Clapeyron, R T^2 d(ln P)/dT, taken at the top of the set that reaches the highest
  // temperature.
  return kRgas * kLn10 * top->b * t * t / ((t + top->c) * (t + top->c));
}

// Returns the first fault met, or nothing when the data can be used. Finiteness is tested beside
// each bound because a NaN would pass a comparison such as v <= 0.
std::optional<DataFault> component_data_fault(const ComponentData &d) {
  auto finite = [](double v) { return std::isfinite(v); };
  auto fault = [](std::string field, std::string what) { return DataFault{std::move(field), std::move(what)}; };
  if (!finite(d.mw) || d.mw <= 0) return fault("mw", "a molar mass must be a number > 0");
  const std::pair<const char *, double> at_least_zero[] = {{"tb", d.tb}, {"dhvap", d.dhvap}, {"rho_liq", d.rho_liq}};
  for (const auto &[field, v] : at_least_zero)
    if (!finite(v) || v < 0) return fault(field, "must be a number >= 0 (0: none)");
  if (d.antoine.empty()) return fault("antoine", "at least one Antoine set is needed");
  for (std::size_t k = 0; k < d.antoine.size(); ++k) {
    const ComponentData::Antoine &s = d.antoine[k];
    // Sets and coefficients are numbered from 1 in the messages, though indexed from 0 here.
    const std::string set = "antoine[" + std::to_string(k + 1) + "].";
    const std::pair<const char *, double> coefficients[] = {{"a", s.a}, {"b", s.b}, {"c", s.c}};
    for (const auto &[field, v] : coefficients)
      if (!finite(v)) return fault(set + field, "not a finite number");
    if (s.b <= 0) return fault(set + "b", "must be > 0 (the vapour pressure rises with T)");
    if (!finite(s.tmin) || s.tmin <= 0) return fault(set + "tmin", "must be a temperature > 0 K");
    if (!finite(s.tmax) || s.tmax <= s.tmin) return fault(set + "tmax", "must be above tmin");
    // T + c grows with T, so a positive value at tmin keeps the pole out of the whole range. With
    // c = -50 and tmin = 40 the sum is -10 and the set is refused.
    if (s.tmin + s.c <= 0) return fault(set + "c", "tmin + c must be > 0 (the form has its pole at T = -c)");
  }
  // For a constant heat capacity the other four coefficients and the temperature limits play no
  // part and are not looked at.
  if (!d.shomate) {
    if (!finite(d.cp[0]) || d.cp[0] <= 0) return fault("cp[1]", "a heat capacity must be a number > 0");
    return std::nullopt;
  }
  for (int i = 0; i < 5; ++i)
    if (!finite(d.cp[i])) return fault("cp[" + std::to_string(i + 1) + "]", "not a finite number");
  if (!finite(d.cp_tmin) || d.cp_tmin <= 0) return fault("cp_tmin", "must be a temperature > 0 K");
  if (!finite(d.cp_tmax) || d.cp_tmax <= d.cp_tmin) return fault("cp_tmax", "must be above the fit's lower end");
  return std::nullopt;
}

// Case and outer blanks are ignored. The reference leads into the data loaded once, so callers may
// keep its address.
const ComponentData &component_data(std::string_view name) {
  const std::string key = lower(strip(name));
  for (const ComponentData &d : data())
    if (d.name == key) return d;
  throw std::invalid_argument("u3host: no component data for '" + std::string(name) + "'");
}

// ---- the problem's components ---------------------------------------------------------

namespace detail {

Id8 make_id(std::string_view text, const char *what) {
  if (text.empty() || text.size() > 8)
    throw std::invalid_argument(std::string("u3host: ") + what + " '" + std::string(text) +
                                "' is not 1 to 8 characters");
  Id8 id(text);
  // Padding to the full 8 characters makes IDs comparable as wholes: "H2O" is held with five
  // blanks after it.
  id.resize(8, ' ');
  return id;
}

// The list is given out only while the engine's own count and IDs, read back from the store, still
// agree with it. If the component list was changed by another route, the result is empty rather
// than data for the wrong components.
std::vector<const ComponentData *> problem_component_data() {
  const Components &c = state();
  const auto n = static_cast<std::int64_t>(c.data.size());
  if (n == 0 || DMS_NCOMP[0] != n || DMS_IPOFF4[1] <= 0) return {};
  for (std::int64_t k = 1; k <= n; ++k)
    if (id_of_words(ib0() + DMS_IPOFF4[1] + 2 * k - 1) != c.ids[static_cast<std::size_t>(k - 1)])
      return {};
  return c.data;
}

void set_second_table(const std::vector<std::string> &ids) {
  std::vector<Id8> v;
  for (const std::string &s : ids) {
    // Unlike make_id this refuses nothing: longer IDs are cut to 8 characters and an empty one
    // becomes all blanks.
    Id8 id = s.substr(0, 8);
    id.resize(8, ' ');
    v.push_back(id);
  }
  Components &c = state();
  c.second_bead = id_bead(c.second_bead, v);
  DMS_PPCTBL[1] = c.second_bead;
}

// Forgets the table and bead numbers without releasing them in the store, and destroys the given
// data, which ends pointers to it handed out earlier.
void reset_components() { state() = Components{}; }

}  // namespace detail

void set_problem_components(const std::vector<ComponentSpec> &components) {
  // Everything is checked before anything changes.
  std::vector<detail::Id8> ids;
  std::vector<const ComponentData *> d;
  std::vector<std::unique_ptr<const ComponentData>> given;
  for (const ComponentSpec &s : components) {
    // The ID is padded before the search for duplicates, so "A" and "A " count as the same
    // component.
    detail::Id8 id = detail::make_id(s.id, "component ID");
    if (std::find(ids.begin(), ids.end(), id) != ids.end())
      throw std::invalid_argument("u3host: component ID '" + s.id + "' given twice");
    ids.push_back(id);
    if (!s.data) {
      // The ID itself, in lower case, serves as data name when none is stated; an unknown name
      // throws here, while nothing has changed yet.
      d.push_back(&component_data(s.data_name.empty() ? lower(detail::trimmed(s.id)) : s.data_name));
      continue;
    }
    if (!s.data_name.empty())
      throw std::invalid_argument("u3host: component '" + s.id + "' has both a data name and data");
    if (const auto f = component_data_fault(*s.data))
      throw std::invalid_argument("u3host: component '" + s.id + "': " + f->field + ": " + f->what);
    auto own = std::make_unique<ComponentData>(*s.data);
    if (own->name.empty()) own->name = lower(detail::trimmed(s.id));
    // The pointer is taken before ownership moves on. The object stays at its heap address while
    // given grows and is moved, so the pointer remains good.
    d.push_back(own.get());
    given.push_back(std::move(own));
  }

  std::vector<std::string> plain(ids.begin(), ids.end());
  set_components(plain);

  Components &c = state();
  auto &p = detail::plex();
  if (c.mw_table != 0) p.release_table(c.mw_table);
  const auto n = static_cast<std::int64_t>(ids.size());
  c.mw_table = p.alloc_table(n);
  if (c.mw_table == 0) throw std::runtime_error("u3host: no room for the molecular weights");
  for (std::int64_t k = 0; k < n; ++k) {
    const double mw = d[static_cast<std::size_t>(k)]->mw;
    // The store's words are integers, so the double is copied in bit by bit, not converted.
    std::memcpy(ib0() + c.mw_table + k, &mw, sizeof mw);
  }
  // The offset is one less than the table's index, so component k, counted from 1, lies at offset
  // + k: a table at 500 gives 499 and component 1 at 500.
  DMS_IPOFF1[305] = c.mw_table - 1;

  c.conv_bead = id_bead(c.conv_bead, ids);
  DMS_PPCTBL[0] = c.conv_bead;
  c.ids = std::move(ids);
  c.data = std::move(d);
  // Frees the data given for the previous problem; c.data no longer points to it by now.
  c.given = std::move(given);
}

std::vector<const ComponentData *> problem_components() { return detail::problem_component_data(); }

void add_group(std::string_view id, const std::vector<std::int64_t> &entries,
               std::string_view substream) {
  // Both names are checked before the old group is touched, so a bad one throws without changing
  // anything.
  auto key = std::make_pair(detail::make_id(id, "group ID"),
                            detail::make_id(substream, "substream name"));
  Components &c = state();
  auto &p = detail::plex();
  auto it = c.groups.find(key);
  // A group already known under the same ID and substream is replaced, its old table released
  // first.
  if (it != c.groups.end()) {
    p.release_table(it->second.loc);
    c.groups.erase(it);
  }
  const auto n = static_cast<std::int64_t>(entries.size());
  const std::int64_t loc = p.alloc_table(n);
  if (loc == 0) throw std::runtime_error("u3host: no room for a component group");
  for (std::int64_t i = 0; i < n; ++i) ib0()[loc + i] = entries[static_cast<std::size_t>(i)];
  c.groups[key] = GroupRec{loc, n};
}

// Arms a single failure: with K = 3 the next two lookups run normally, the third answers as if the
// group did not exist, and later ones are normal again. K of 0 or less disarms it.
void fail_group_lookup_at(std::int64_t k) { state().group_fail_countdown = k > 0 ? k : 0; }

}  // namespace u3host

extern "C" {

// Searches the conventional list: its count is word 1 of DMS_NCOMP, its offset word 2 of
// DMS_IPOFF4. The second argument is ignored.
int64_t DMS_NSQCC(const int64_t id[2], const int64_t *) {
  return u3host::find_id(id, DMS_NCOMP[0], DMS_IPOFF4[1]);
}

// The same search over the second list, with count word 2 and offset word 4.
int64_t DMS_NSQNCC(const int64_t id[2], const int64_t *) {
  return u3host::find_id(id, DMS_NCOMP[1], DMS_IPOFF4[3]);
}

void SHS_LOGRP(const int64_t cgid[2], const int64_t ssname[2], int64_t *g, int64_t *n) {
  std::int64_t loc = 0, count = 0;
  std::int64_t &countdown = u3host::state().group_fail_countdown;
  // The test for > 0 comes first, so a countdown at rest stays at 0. Calls with null names also
  // use up a step.
  const bool fails = countdown > 0 && --countdown == 0;
  if (cgid != nullptr && ssname != nullptr && !fails) {
    const auto &groups = u3host::state().groups;
    auto it = groups.find({u3host::detail::id_of_words(cgid), u3host::detail::id_of_words(ssname)});
    if (it != groups.end()) {
      loc = it->second.loc;
      count = it->second.n;
    }
  }
  // An unknown group, a null name and the armed failure all give index 0 and count 0.
  if (g) *g = loc;
  if (n) *n = count;
}

}  // extern "C"
