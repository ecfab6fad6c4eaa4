// polymer.cpp: the engine's polymer data: the polymer paragraph with its
// segment list and attribute groups, the component-attribute directory and
// its attribute tables, the attribute area of every material stream, and
// the lookups of component IDs, the paragraph and list positions.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "plex.hpp"
#include "problem.hpp"

namespace u3host {

namespace {

// A stream's attribute values lie behind its material vector, the catalyst group's first and then
// the polymer group's. Each attribute table bead has a head of kTableHead words (attribute count,
// total values, base, 0), followed by four words per attribute: two of packed ID, the value count
// and the offset from the base.
constexpr std::int64_t kParagraphWords = 7;
constexpr std::int64_t kTableHead = 4;
constexpr std::int64_t kCatalystSlot = 1, kPolymerSlot = 2, kSlots = 2;

struct Entry {
  std::int64_t offset = 0, values = 0;  // from the table's base
};

struct Table {
  std::int64_t base = 0;
  std::map<detail::Id8, Entry> entries;
};

// Mirrors what the beads hold, so lookups by ID need not read the plex; set_polymer fills both
// from the same words, and they must stay in step.
struct Polymer {
  std::int64_t paragraph = 0;  // bead numbers, 0 when absent
  std::vector<std::int64_t> beads;  // every bead of the polymer data
  std::int64_t nc6 = 0;
  std::int64_t area = 0;  // words of the attribute area
  Table tables[2];        // catalyst, polymer
};

Polymer &state() {
  static Polymer p;
  return p;
}

// Indices 0 and 1 here are the engine's slots 1 and 2 (kCatalystSlot, kPolymerSlot).
Table &table_of(AttributeGroup g) {
  return state().tables[g == AttributeGroup::catalyst ? 0 : 1];
}

// A new INTEGER bead holding WORDS: its number.
std::int64_t bead_of(const std::vector<std::int64_t> &words) {
  std::int64_t loc = 0;
  const std::int64_t n = std::max<std::int64_t>(static_cast<std::int64_t>(words.size()), 1);
  const std::int64_t b = detail::plex().alloc_bead(n, false, &loc);
  if (b == 0) throw std::runtime_error("u3host: no room in the plex for the polymer data");
  // Located only after the allocation, which may move the store.
  std::copy(words.begin(), words.end(), ib0() + detail::plex().locate(b));
  // Recorded at once, so release_all also frees the beads of a set-up that failed part way.
  state().beads.push_back(b);
  return b;
}

// The component index of ID, checked.
std::int64_t component(const std::string &id) {
  const detail::Id8 key = detail::make_id(id, "component ID");
  const std::int64_t nchar = 8;
  const std::int64_t k = DMS_KCCIDC(key.data(), &nchar, 8);
  if (k == 0) throw std::invalid_argument("u3host: no component '" + id + "'");
  return k;
}

// The table words of ATTRS from base BASE, and its record.
std::vector<std::int64_t> table_words(const std::vector<PolymerAttribute> &attrs,
                                      std::int64_t base, Table &t) {
  std::vector<std::int64_t> w(static_cast<std::size_t>(kTableHead), 0);
  std::int64_t off = 0;
  t.base = base;
  for (const PolymerAttribute &a : attrs) {
    const detail::Id8 id = detail::make_id(a.id, "attribute ID");
    if (a.values < 0)
      throw std::invalid_argument("u3host: attribute '" + a.id + "' holds fewer than 0 values");
    // IDs are compared after padding to 8 characters; emplace leaves the first entry in place and
    // reports the duplicate.
    if (!t.entries.emplace(id, Entry{off, a.values}).second)
      throw std::invalid_argument("u3host: attribute '" + a.id + "' given twice");
    const std::vector<std::int64_t> words = packed_text(id, 2);
    w.insert(w.end(), {words[0], words[1], a.values, off});
    // A running sum: attributes of 2 and 3 values get offsets 0 and 2, and the total in w[1]
    // becomes 5.
    off += a.values;
  }
  w[0] = static_cast<std::int64_t>(attrs.size());
  w[1] = off;
  w[2] = base;
  return w;
}

// Frees the beads before the record that lists them is dropped. The streams keep their attribute
// words, so the caller must resize them through set_material_extra_words.
void release_all() {
  Polymer &p = state();
  for (std::int64_t b : p.beads)
    if (detail::plex().locate(b) > 0) detail::plex().free_bead(b, "the stand-in");
  p = Polymer{};
  DMS_NCOMP[5] = 0;
  DMS_PPCTBL[4] = 0;
}

const Entry &entry(AttributeGroup g, std::string_view id) {
  const Table &t = table_of(g);
  auto it = t.entries.find(detail::make_id(id, "attribute ID"));
  if (it == t.entries.end())
    throw std::invalid_argument("u3host: no attribute '" + std::string(id) + "'");
  return it->second;
}

// The pointer goes straight into the store and is good only until something moves it, so use it at
// once and don't keep it.
double *stream_words(std::int64_t istrm) {
  std::int64_t lid = 0, ldat = 0;
  SHS_LOCATS(&istrm, &lid, &ldat);
  if (ldat <= 0 || state().paragraph == 0)
    throw std::invalid_argument("u3host: stream " + std::to_string(istrm) +
                                " carries no attributes");
  return reinterpret_cast<double *>(ib0() + ldat);
}

}  // namespace

namespace detail {
// Frees no beads: reset() has cleared the plex by then, and the numbers recorded here mean nothing
// any more.
void reset_polymer() { state() = Polymer{}; }
}  // namespace detail

// The component lists must be set beforehand, since IDs become component indices and lsvec() fixes
// where the attribute area starts. An ID that is refused throws before release_all, leaving the
// earlier polymer data in force.
void set_polymer(const PolymerSpec &spec) {
  // Everything checked before anything changes.
  std::vector<std::int64_t> polymers, segments;
  for (const std::string &id : spec.polymers) polymers.push_back(component(id));
  for (const std::string &id : spec.segments) segments.push_back(component(id));
  Table cat, pol;
  const std::vector<std::int64_t> cat_words = table_words(spec.catalyst_attributes, 0, cat);
  // The polymer group starts where the catalyst group ends: with 5 catalyst values its base is 5,
  // and 4 polymer values make an area of 9 words.
  const std::vector<std::int64_t> pol_words = table_words(spec.polymer_attributes, cat_words[1], pol);

  release_all();
  Polymer &p = state();
  p.tables[0] = std::move(cat);
  p.tables[1] = std::move(pol);
  p.nc6 = lsvec();
  p.area = cat_words[1] + pol_words[1];

  // Each list bead starts with its count: components 3 and 5 are stored as 2, 3, 5.
  polymers.insert(polymers.begin(), static_cast<std::int64_t>(polymers.size()));
  segments.insert(segments.begin(), static_cast<std::int64_t>(segments.size()));
  const std::int64_t plist = bead_of(polymers), slist = bead_of(segments);
  const std::int64_t ctab = bead_of(cat_words), ptab = bead_of(pol_words);
  DMS_PPCTBL[4] = bead_of({kSlots, ctab, ptab});
  // A group bead holds the takes-part flag and the slot of its table in the DMS_PPCTBL[4] bead;
  // without a catalyst group its paragraph word stays 0.
  const std::int64_t pgroup = bead_of({spec.polymer_takes_part ? 1 : 0, kPolymerSlot});
  const std::int64_t cgroup =
      spec.catalyst_group ? bead_of({spec.catalyst_takes_part ? 1 : 0, kCatalystSlot}) : 0;
  std::vector<std::int64_t> para(static_cast<std::size_t>(kParagraphWords), 0);
  para[0] = plist;
  para[1] = slist;
  para[2] = pgroup;
  para[6] = cgroup;
  p.paragraph = bead_of(para);
  DMS_NCOMP[5] = p.nc6;
  // Gives every material stream a new data bead of lsvec() plus area words. Old words are kept by
  // position, not by attribute ID.
  detail::set_material_extra_words(p.area);
}

void clear_polymer() {
  release_all();
  detail::set_material_extra_words(0);
}

// Counted from 0 at the data bead's word 1: with nc6 20, base 5 and offset 2 the result is 27, the
// 28th word.
std::int64_t attribute_word(AttributeGroup group, std::string_view id) {
  const Entry &e = entry(group, id);
  return state().nc6 + table_of(group).base + e.offset;
}

std::vector<double> attribute_values(std::int64_t istrm, AttributeGroup group, std::string_view id) {
  const Entry &e = entry(group, id);
  const double *w = stream_words(istrm) + attribute_word(group, id);
  return std::vector<double>(w, w + e.values);
}

// Fewer values than the attribute holds are accepted; the remaining words keep what they had.
void set_attribute_values(std::int64_t istrm, AttributeGroup group, std::string_view id,
                          const std::vector<double> &values) {
  const Entry &e = entry(group, id);
  if (static_cast<std::int64_t>(values.size()) > e.values)
    throw std::invalid_argument("u3host: more values than attribute '" + std::string(id) +
                                "' holds");
  std::copy(values.begin(), values.end(), stream_words(istrm) + attribute_word(group, id));
}

std::int64_t attribute_area_words() { return state().area; }

}  // namespace u3host

extern "C" {

int64_t DMS_KCCIDC(const char *id, const int64_t *nchar, int64_t id_len) {
  if (id == nullptr || nchar == nullptr) return 0;
  // The smallest of the three lengths wins, so the read stays within the caller's string; a count
  // of 0 or less gives an empty text.
  const int64_t n = std::min<int64_t>({*nchar, id_len, 8});
  std::string text(n > 0 ? std::string(id, static_cast<std::size_t>(n)) : std::string());
  int64_t words[2];
  u3host::pack_text(text, words, 2);
  const int64_t iopt = 1;
  return DMS_NSQCC(words, &iopt);
}

int64_t SHS_FIPOLM(void) { return u3host::state().paragraph; }

// The position counts from 1 and is that of the first match: 4 in the list 7, 4, 4 gives 2. A
// value not found, or a count below 1, gives 0.
int64_t SHS_INDX(const int64_t *n, const int64_t list[], const int64_t *value) {
  if (n == nullptr || list == nullptr || value == nullptr) return 0;
  for (int64_t k = 1; k <= *n; ++k)
    if (list[k - 1] == *value) return k;
  return 0;
}

}  // extern "C"
