// streams.cpp: the engine's streams and blocks: their registry by ID, the
// beads through which the library reads them, and the lookups.
//
// A stream is two beads.  Its stream bead (INTEGER; its number is the
// stream number):
//   word 1     class: 1 material, 2 heat, 3 work, 4 other
//   word 2     number of the data bead
//   words 6-7  the ID, two packed words
//   word 9     number of the stream class bead
// (10 words; the other words are 0.  A classless stream's bead has 8 words
// and so no class bead.)  Its data bead (REAL): a material stream's vector
// of lsvec() words (followed by the component-attribute area when the
// problem has polymer data), a heat stream's duty (1 word), a work stream's work and
// speed (2 words), another information stream's value (1 word).
// A stream class bead (INTEGER, 8 words, one per class): words 1-2 the
// class name, word 3 its first four characters packed ("CONV", "HEAT",
// "WORK", "LOAD"), word 8 1 for the information classes and 0 for the
// material class.
#include <algorithm>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "plex.hpp"
#include "problem.hpp"

namespace u3host {

namespace {

// Keeps a registry of streams and blocks beside the plex beads that hold the stream data. Adding a
// stream checks its ID, builds its data, allocates the beads and enters the registry last; the C
// lookups then search that registry and ask the plex for the beads' indices. The component count
// has to be set before a material stream is added, since it fixes the vector's length. Blocks get
// no bead: they name their streams by ID, and the names are resolved only at lookup.
constexpr std::int64_t kStreamBeadWords = 10;
constexpr std::int64_t kClasslessBeadWords = 8;
constexpr std::int64_t kClassBeadWords = 8;
constexpr std::int64_t kSpareWords = 3;  // after the molecular weight

struct StreamRec {
  detail::Id8 id;
  StreamClass cls = StreamClass::material;
  std::int64_t data_bead = 0;
  // Words allocated at creation. Reads and writes go by this length and not by lsvec(), which
  // changes with the component count.
  std::int64_t data_len = 0;
};

struct BlockRec {
  detail::Id8 id;
  // Padded by make_id, so they compare equal to the registry's keys; the streams need not exist
  // yet.
  std::vector<detail::Id8> inlets, outlets;
  std::int64_t kdiag = 0;
};

struct Registry {
  std::map<std::int64_t, StreamRec> streams;  // by stream number
  std::int64_t extra_words = 0;  // words of material data after the vector (attributes)
  std::map<detail::Id8, std::int64_t> by_id;
  std::int64_t class_beads[4] = {};
  std::vector<BlockRec> blocks;  // block k is blocks[k - 1]
  std::vector<FindStreamCall> find_calls;
};

Registry &reg() {
  static Registry r;
  return r;
}

int class_code(StreamClass c) {
  switch (c) {
    case StreamClass::material: return 1;
    case StreamClass::heat: return 2;
    case StreamClass::work: return 3;
    case StreamClass::other: return 4;
  }
  // A value outside the enumerators also gives 4, which keeps the class_beads index within 0..3.
  return 4;
}

// Turns the plex's 0 for a failed allocation into an exception. The index in loc is dropped, as
// callers locate the bead by its number.
std::int64_t alloc(std::int64_t n, bool real) {
  std::int64_t loc = 0;
  const std::int64_t b = detail::plex().alloc_bead(n, real, &loc);
  if (b == 0) throw std::runtime_error("u3host: no room in the plex for a stream");
  return b;
}

std::int64_t *word1(std::int64_t bead) { return ib0() + detail::plex().locate(bead); }
double *real1(std::int64_t bead) {
  return reinterpret_cast<double *>(ib0() + detail::plex().locate(bead));
}

// The class bead of class C, made when first needed.
std::int64_t class_bead(StreamClass c) {
  std::int64_t &b = reg().class_beads[class_code(c) - 1];
  if (b != 0 && detail::plex().locate(b) > 0) return b;
  static const char *const names[4] = {"CONVEN", "HEAT", "WORK", "LOAD"};
  const std::string name = names[class_code(c) - 1];
  b = alloc(kClassBeadWords, false);
  std::int64_t *w = word1(b);
  pack_text(name, w, 2);
  pack_text(name, w + 2, 1);
  w[7] = c == StreamClass::material ? 0 : 1;
  return b;
}

detail::Id8 new_stream_id(std::string_view id) {
  detail::Id8 key = detail::make_id(id, "stream ID");
  if (reg().by_id.count(key))
    throw std::invalid_argument("u3host: stream '" + std::string(id) + "' exists already");
  return key;
}

std::int64_t make_stream(const detail::Id8 &id, StreamClass cls, bool classless,
                         const std::vector<double> &data) {
  const std::int64_t cb = classless ? 0 : class_bead(cls);
  const auto len = static_cast<std::int64_t>(data.size());
  const std::int64_t db = alloc(len, true);
  std::copy(data.begin(), data.end(), real1(db));
  std::int64_t sb = 0;
  try {
    sb = alloc(classless ? kClasslessBeadWords : kStreamBeadWords, false);
  } catch (...) {
    detail::plex().free_bead(db, "the stand-in");
    throw;
  }
  std::int64_t *w = word1(sb);
  w[0] = class_code(cls);
  w[1] = db;
  pack_text(id, w + 5, 2);
  if (!classless) w[8] = cb;
  reg().streams[sb] = StreamRec{id, cls, db, len};
  reg().by_id[id] = sb;
  return sb;
}

std::vector<double> material_vector(const std::vector<double> &flows, double t, double p) {
  const std::int64_t n = DMS_NCOMP[0];
  if (static_cast<std::int64_t>(flows.size()) != n)
    throw std::invalid_argument("u3host: " + std::to_string(flows.size()) + " flows for " +
                                std::to_string(n) + " components");
  std::vector<double> v(static_cast<std::size_t>(lsvec() + reg().extra_words), 0.0);
  std::copy(flows.begin(), flows.end(), v.begin());
  v[static_cast<std::size_t>(n + DMS_SV_T)] = t;
  v[static_cast<std::size_t>(n + DMS_SV_P)] = p;
  detail::complete_material(v.data(), n);
  return v;
}

const StreamRec &stream_rec(std::int64_t istrm) {
  auto it = reg().streams.find(istrm);
  if (it == reg().streams.end())
    throw std::invalid_argument("u3host: no stream " + std::to_string(istrm));
  return it->second;
}

// Returns null for an unknown number, where stream_rec throws: the C entries answer with zeros or
// blanks instead of an exception.
const StreamRec *find_stream(const std::int64_t *istrm) {
  if (istrm == nullptr) return nullptr;
  auto it = reg().streams.find(*istrm);
  return it == reg().streams.end() ? nullptr : &it->second;
}

const BlockRec *find_block(const std::int64_t *iblk) {
  if (iblk == nullptr || *iblk < 1 || *iblk > static_cast<std::int64_t>(reg().blocks.size()))
    return nullptr;
  // The pointer is good only until the next add_block, whose push_back may move the records.
  return &reg().blocks[static_cast<std::size_t>(*iblk - 1)];
}

void locate_stream(const std::int64_t *istrm, std::int64_t *lid, std::int64_t *ldat) {
  std::int64_t a = 0, b = 0;
  if (const StreamRec *s = find_stream(istrm)) {
    a = detail::plex().locate(*istrm);
    b = detail::plex().locate(s->data_bead);
  }
  // Both indices are found before either is written, so an output may share storage with istrm. An
  // unknown stream gives 0 in both.
  if (lid) *lid = a;
  if (ldat) *ldat = b;
}

}  // namespace

namespace detail {
void reset_streams() { reg() = Registry{}; }
void reset_problem_data() {
  reset_components();
  reset_streams();
  reset_flash();
  reset_polymer();
}

void set_material_extra_words(std::int64_t n) {
  Registry &r = reg();
  r.extra_words = n;
  for (auto &[number, s] : r.streams) {
    if (s.cls != StreamClass::material) continue;
    const std::int64_t len = lsvec() + n;
    // Both beads located after the allocation, which may move them.
    const std::int64_t db = alloc(len, true);
    double *to = real1(db);
    std::fill(to, to + len, 0.0);
    const double *from = real1(s.data_bead);
    std::copy(from, from + std::min(s.data_len, len), to);
    plex().free_bead(s.data_bead, "the stand-in");
    word1(number)[1] = db;
    s.data_bead = db;
    s.data_len = len;
  }
}
}  // namespace detail

std::int64_t lsvec() { return DMS_NCOMP[0] + DMS_SV_LEN + kSpareWords; }

std::int64_t add_material_stream(std::string_view id, const MaterialState &state) {
  const detail::Id8 key = new_stream_id(id);
  std::vector<double> v;
  try {
    v = material_vector(state.flows, state.t, state.p);
  } catch (const std::invalid_argument &e) {
    const std::string why = e.what();
    throw std::invalid_argument("u3host: stream '" + std::string(id) + "': " +
                                (why.rfind("u3host: ", 0) == 0 ? why.substr(8) : why));
  }
  return make_stream(key, StreamClass::material, false, v);
}

std::int64_t add_info_stream(std::string_view id, StreamClass cls, double value) {
  if (cls == StreamClass::material)
    throw std::invalid_argument("u3host: an information stream cannot be of the material class");
  const detail::Id8 key = new_stream_id(id);
  // A work stream takes two words: the value goes in the first and the second, its speed, stays 0.
  std::vector<double> data(cls == StreamClass::work ? 2 : 1, 0.0);
  data[0] = value;
  return make_stream(key, cls, false, data);
}

std::int64_t add_classless_stream(std::string_view id) {
  const detail::Id8 key = new_stream_id(id);
  // A negative count is taken as 0 to avoid a huge size; material_vector then throws, since 0
  // flows do not match it.
  const std::vector<double> flows(static_cast<std::size_t>(std::max<std::int64_t>(DMS_NCOMP[0], 0)), 0.0);
  return make_stream(key, StreamClass::material, true, material_vector(flows, 298.15, 101325.0));
}

std::vector<double> stream_data(std::int64_t istrm) {
  const StreamRec &s = stream_rec(istrm);
  const double *d = real1(s.data_bead);
  return std::vector<double>(d, d + s.data_len);
}

void set_stream_data(std::int64_t istrm, const std::vector<double> &data) {
  const StreamRec &s = stream_rec(istrm);
  if (static_cast<std::int64_t>(data.size()) > s.data_len)
    throw std::invalid_argument("u3host: " + std::to_string(data.size()) + " words for stream " +
                                detail::trimmed(s.id) + " of " + std::to_string(s.data_len));
  // Shorter data replaces only the leading words and leaves the rest as they were. Nothing is
  // recomputed, so derived words change only if the caller supplies them.
  std::copy(data.begin(), data.end(), real1(s.data_bead));
}

std::int64_t add_block(std::string_view id, const std::vector<std::string> &inlets,
                       const std::vector<std::string> &outlets, std::int64_t kdiag) {
  BlockRec b;
  b.id = detail::make_id(id, "block ID");
  for (const BlockRec &o : reg().blocks)
    if (o.id == b.id) throw std::invalid_argument("u3host: block '" + std::string(id) + "' exists already");
  for (const std::string &s : inlets) b.inlets.push_back(detail::make_id(s, "stream ID"));
  for (const std::string &s : outlets) b.outlets.push_back(detail::make_id(s, "stream ID"));
  b.kdiag = kdiag;
  // The record is complete before it is added, so a refused ID leaves the list unchanged. Its
  // position, counted from 1, is the block number.
  reg().blocks.push_back(std::move(b));
  return static_cast<std::int64_t>(reg().blocks.size());
}

const std::vector<FindStreamCall> &find_stream_calls() { return reg().find_calls; }

}  // namespace u3host

extern "C" {

int64_t DMS_FISTRM(const int64_t id[2]) {
  if (id == nullptr) return 0;
  const auto &by_id = u3host::reg().by_id;
  auto it = by_id.find(u3host::detail::id_of_words(id));
  return it == by_id.end() ? 0 : it->second;
}

int64_t DMS_FIBLK(const int64_t blkid[2]) {
  if (blkid == nullptr) return 0;
  const auto &blocks = u3host::reg().blocks;
  const auto key = u3host::detail::id_of_words(blkid);
  for (std::size_t k = 0; k < blocks.size(); ++k)
    if (blocks[k].id == key) return static_cast<int64_t>(k + 1);
  return 0;
}

// The block's streams are numbered inlets first, then outlets; IPOS is the
// stream's place in that order.  A stream the block names but the engine
// does not know is not found.  Every call is recorded with its option
// arguments.
void PDFBLK_FIND_STREAM(const int64_t *iblk, const int64_t id[2], const int64_t *iopt,
                        const int64_t *ikind, int64_t *istrm, int64_t *iport, int64_t *idir,
                        int64_t *ipos) {
  int64_t s = 0, port = 0, dir = 0, pos = 0;
  const u3host::BlockRec *b = u3host::find_block(iblk);
  if (b != nullptr && id != nullptr) {
    const auto key = u3host::detail::id_of_words(id);
    auto in = std::find(b->inlets.begin(), b->inlets.end(), key);
    auto out = std::find(b->outlets.begin(), b->outlets.end(), key);
    int64_t place = 0, direction = 0;
    if (in != b->inlets.end()) {
      place = (in - b->inlets.begin()) + 1;
      direction = 1;
    } else if (out != b->outlets.end()) {
      place = static_cast<int64_t>(b->inlets.size()) + (out - b->outlets.begin()) + 1;
      direction = 2;
    }
    const int64_t number = direction != 0 ? DMS_FISTRM(id) : 0;
    if (number > 0) {
      s = number;
      port = 1;
      dir = direction;
      pos = place;
    }
  }
  u3host::reg().find_calls.push_back({iblk ? *iblk : 0, u3host::detail::id_of_words(id),
                                      iopt ? *iopt : 0, ikind ? *ikind : 0, s});
  if (istrm) *istrm = s;
  if (iport) *iport = port;
  if (idir) *idir = dir;
  if (ipos) *ipos = pos;
}

void SHS_LOCATS(const int64_t *istrm, int64_t *lid, int64_t *ldat) {
  u3host::locate_stream(istrm, lid, ldat);
}

void DMS_LOCATM(const int64_t *istrm, int64_t *lid, int64_t *ldat) {
  u3host::locate_stream(istrm, lid, ldat);
}

void PDF_BLK_ID(const int64_t *iblk, char *blkid, const int64_t *nchar, int64_t blkid_len) {
  if (blkid == nullptr || blkid_len <= 0) return;
  const u3host::BlockRec *b = u3host::find_block(iblk);
  int64_t nc = nchar != nullptr && *nchar > 0 ? std::min(*nchar, blkid_len) : 0;
  // With nc at 0 the loop writes only blanks and does not touch the null b.
  if (b == nullptr) nc = 0;
  for (int64_t i = 0; i < blkid_len; ++i)
    blkid[i] = i < nc && i < 8 ? b->id[static_cast<std::size_t>(i)] : ' ';
}

void PDFBLK_INQ_KDIAG(const int64_t *iblk, int64_t *kdiag) {
  const u3host::BlockRec *b = u3host::find_block(iblk);
  // An unknown block gets the global level that set_diag stores.
  if (kdiag) *kdiag = b != nullptr ? b->kdiag : DMS_GLOBAL[5];
}

void ZQHIER_GETNAME_F(const int64_t *istrm, char *name, int64_t name_len) {
  if (name == nullptr || name_len <= 0) return;
  const u3host::StreamRec *s = u3host::find_stream(istrm);
  const std::string text = s != nullptr ? u3host::detail::trimmed(s->id) : std::string();
  // The name is cut or blank-filled to name_len, with no terminating null.
  for (int64_t i = 0; i < name_len; ++i)
    name[i] = i < static_cast<int64_t>(text.size()) ? text[static_cast<std::size_t>(i)] : ' ';
}

}  // extern "C"
