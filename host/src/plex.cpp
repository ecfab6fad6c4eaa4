// plex.cpp: the engine's plex store: blocks, guard words, free lists,
// relocation stress and the checks of what the library did with its areas.
#include "plex.hpp"

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace u3host::detail {

namespace {

constexpr word kInitialWords = 1024;

#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kRetiredKept = 0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr std::size_t kRetiredKept = 0;
#else
constexpr std::size_t kRetiredKept = 3;
#endif
#else
constexpr std::size_t kRetiredKept = 3;
#endif

// Text of the parts in order (numbers in decimal).
struct Part {
  std::string text;
  Part(const char *t) : text(t) {}
  Part(const std::string &t) : text(t) {}
  Part(word v) : text(std::to_string(v)) {}
};

std::string cat(std::initializer_list<Part> parts) {
  std::string s;
  for (const Part &p : parts) s.append(p.text);
  return s;
}

std::string hex(word w) {
  char b[24];
  std::snprintf(b, sizeof b, "0x%016" PRIx64, static_cast<std::uint64_t>(w));
  return b;
}

}  // namespace

const char *kind_name(AreaKind k) {
  switch (k) {
    case AreaKind::int_bead: return "INTEGER bead";
    case AreaKind::real_bead: return "REAL bead";
    case AreaKind::int_scratch: return "INTEGER scratch area";
    case AreaKind::real_scratch: return "REAL scratch area";
    case AreaKind::table: return "engine table";
  }
  return "area";
}

Plex *the_plex = nullptr;

Plex &first_plex() {
  static Plex p;
  the_plex = &p;
  return p;
}

Plex::Plex() : small_(kSmallBlock + 1), beads_(1) {
  const char *e = std::getenv("U3HOST_STRESS");
  stress_ = e != nullptr && std::string_view(e) == "1";
  reset_store(kInitialWords);
}

Plex::~Plex() {
  for (const Retired &r : retired_) std::free(r.block);
  std::free(words_);
}

// The store has moved away from BLOCK: it dies now, or after a few more moves.
void Plex::retire(word *block, word count) {
  if (kRetiredKept == 0) {
    std::free(block);
    return;
  }
  std::fill_n(block, count, kPoison);
  retired_.push_back({block, count});
  check_retired(kRetiredKept, "when an old block of the store was freed", false);
}

// Old blocks are checked for writes (and poisoned again): all of them when
// ALL, else only those beyond the KEEP latest, which are then freed.
void Plex::check_retired(std::size_t keep, const char *when, bool all) {
  std::size_t drop = retired_.size() > keep ? retired_.size() - keep : 0;
  for (std::size_t i = 0; i < retired_.size(); ++i) {
    if (!all && i >= drop) break;
    Retired &r = retired_[i];
    word written = 0, first = -1;
    for (word k = 0; k < r.count; ++k)
      if (r.block[k] != kPoison) {
        if (first < 0) first = k;
        ++written;
        r.block[k] = kPoison;
      }
    if (written)
      fault(cat({written, " words of a block that the store had left were written through a"
                 " stale address (the first at plex index ", first, "), noticed ", when}));
  }
  for (std::size_t i = 0; i < drop; ++i) std::free(retired_[i].block);
  retired_.erase(retired_.begin(), retired_.begin() + static_cast<std::ptrdiff_t>(drop));
}

void Plex::reset_store(word capacity) {
  check_retired(0, "at reset", false);
  std::free(words_);
  words_ = static_cast<word *>(std::malloc(static_cast<std::size_t>(capacity) * sizeof(word)));
  if (words_ == nullptr) {
    std::fputs("u3host: no memory for the plex\n", stderr);
    std::abort();
  }
  cap_ = capacity;
  top_ = 1;
  poison(0, cap_);
  clear_free();
}

void Plex::clear() {
  reset_store(kInitialWords);
  beads_.assign(1, Bead{});
  free_numbers_.clear();
  scratch_.clear();
  tables_.clear();
  sim_open_ = false;
  census_ = Census{};
  fail_countdown_ = 0;
  attempts_ = 0;
  faults_.clear();
}

void Plex::fault(std::string text) { faults_.push_back(std::move(text)); }

void Plex::poison(word from, word count) {
  if (count > 0) std::fill_n(words_ + from, count, kPoison);
}

// A guard depends on where the area is, how long it is and on which side.
word Plex::guard_value(word loc, word len, int which) const {
  std::uint64_t h = static_cast<std::uint64_t>(loc) * 0x9E3779B97F4A7C15ULL;
  h ^= (static_cast<std::uint64_t>(len) + 0x632BE59BD9B4E019ULL) * 0xC2B2AE3D27D4EB4FULL;
  h ^= which ? 0xA5A5A5A5A5A5A5A5ULL : 0x5A5A5A5A5A5A5A5AULL;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ULL;
  h ^= h >> 32;
  word g = static_cast<word>(h);
  if (g == kPoison || g == 0) g ^= 0x3;
  return g;
}

bool Plex::attempt() {
  ++attempts_;
  if (fail_countdown_ > 0 && --fail_countdown_ == 0) return false;
  return true;
}

void Plex::grow(word need) {
  word want = std::max(cap_ * 2, top_ + need + 64);
  auto *w = static_cast<word *>(std::malloc(static_cast<std::size_t>(want) * sizeof(word)));
  if (w == nullptr) return;  // place() sees the store still too small
  std::memcpy(w, words_, static_cast<std::size_t>(top_) * sizeof(word));
  std::fill_n(w + top_, want - top_, kPoison);
  retire(words_, cap_);  // a stale pointer into the old block is caught
  words_ = w;
  cap_ = want;
}

void Plex::push_free(word start, word size) {
  if (size < 2) return;  // too small for any area: stays poisoned
  if (size <= kSmallBlock) {
    small_[static_cast<std::size_t>(size)].push_back(start);
    nonempty_[size / 64] |= std::uint64_t{1} << (size % 64);
  } else if (spare_large_.empty()) {
    large_.emplace(size, start);
  } else {
    auto node = std::move(spare_large_.back());
    spare_large_.pop_back();
    node.key() = size;
    node.mapped() = start;
    large_.insert(std::move(node));
  }
}

void Plex::take_large(std::multimap<word, word>::iterator it) { spare_large_.push_back(large_.extract(it)); }

void Plex::clear_free() {
  for (auto &c : small_) c.clear();
  for (auto &m : nonempty_) m = 0;
  while (!large_.empty()) take_large(large_.begin());
}

void Plex::add_scratch(word loc, Scratch s) {
  if (spare_scratch_.empty()) {
    scratch_.emplace(loc, s);
    return;
  }
  auto node = std::move(spare_scratch_.back());
  spare_scratch_.pop_back();
  node.key() = loc;
  node.mapped() = s;
  scratch_.insert(std::move(node));
}

void Plex::drop_scratch(std::unordered_map<word, Scratch>::iterator it) {
  spare_scratch_.push_back(scratch_.extract(it));
}

// A block of SIZE words: the same size freed before, else (under relocation
// stress, where every move joins the free space again) the smallest larger
// small block, else the best-fitting large one (the rest of a larger block
// goes back to the free lists), else from the top of the store.  Without
// stress, small blocks are not split: freed blocks are not joined, and
// splitting them would leave ever more fragments.
word Plex::place(word size) {
  word have = 0, s = 0;
  if (size <= kSmallBlock) {
    for (word c = size; c <= kSmallBlock && have == 0;) {
      std::uint64_t bits = nonempty_[c / 64] >> (c % 64);
      if (!stress_) bits &= 1;  // the exact size only
      if (bits == 0) {
        if (!stress_) break;
        c = (c / 64 + 1) * 64;
        continue;
      }
      c += std::countr_zero(bits);
      auto &list = small_[static_cast<std::size_t>(c)];
      have = c;
      s = list.back();
      list.pop_back();
      if (list.empty()) nonempty_[c / 64] &= ~(std::uint64_t{1} << (c % 64));
    }
  }
  if (have == 0) {
    auto it = large_.lower_bound(size);
    if (it != large_.end()) {
      have = it->first;
      s = it->second;
      take_large(it);
    }
  }
  if (have != 0) {
    push_free(s + size, have - size);
    return s;
  }
  if (top_ + size > cap_) grow(size);
  if (top_ + size > cap_) return 0;
  s = top_;
  top_ += size;
  return s;
}

// Under relocation stress the areas that keep their index are packed low, so
// that the beads above them can move down again and the store stays small.
word Plex::place_low(word size) {
  word best = 0, best_size = 0;
  std::size_t best_class = 0, best_pos = 0;
  auto best_large = large_.end();
  for (word c = std::min(size, kSmallBlock + 1); c <= kSmallBlock; ++c) {
    const auto &list = small_[static_cast<std::size_t>(c)];
    for (std::size_t i = 0; i < list.size(); ++i)
      if (best == 0 || list[i] < best) {
        best = list[i];
        best_size = c;
        best_class = static_cast<std::size_t>(c);
        best_pos = i;
        best_large = large_.end();
      }
  }
  for (auto it = large_.lower_bound(size); it != large_.end(); ++it)
    if (best == 0 || it->second < best) {
      best = it->second;
      best_size = it->first;
      best_large = it;
    }
  if (best == 0) return place(size);
  if (best_large != large_.end()) {
    take_large(best_large);
  } else {
    auto &list = small_[best_class];
    list[best_pos] = list.back();
    list.pop_back();
    if (list.empty()) nonempty_[best_class / 64] &= ~(std::uint64_t{1} << (best_class % 64));
  }
  push_free(best + size, best_size - size);
  return best;
}

void Plex::release_block(word start, word size) {
  poison(start, size);
  if (start + size == top_) top_ = start;
  else push_free(start, size);
}

void Plex::init_area(word loc, word len) {
  words_[loc - 1] = guard_value(loc, len, 0);
  std::fill_n(words_ + loc, len, word{0});
  words_[loc + len] = guard_value(loc, len, 1);
}

std::string Plex::describe(AreaKind kind, word id, word loc, word len) const {
  bool bead = kind == AreaKind::int_bead || kind == AreaKind::real_bead;
  return cat({kind_name(kind), bead ? cat({" ", id}) : std::string(), " (", len,
              " words at plex index ", loc, ")"});
}

void Plex::check_area(const Live &a, const char *when, const char *who) {
  for (int which = 0; which < 2; ++which) {
    word at = which ? a.loc + a.len : a.loc - 1;
    word want = guard_value(a.loc, a.len, which);
    if (words_[at] != want) {
      fault(cat({"guard word ", which ? "after " : "before ", describe(a.kind, a.id, a.loc, a.len),
                 " damaged at plex index ", at, ": holds ", hex(words_[at]), ", noticed ", when,
                 who ? who : ""}));
      words_[at] = want;  // report each damage once
    }
  }
}

std::vector<Plex::Live> Plex::live_areas() const {
  std::vector<Live> v;
  v.reserve(static_cast<std::size_t>(census_.int_beads + census_.real_beads) + scratch_.size() +
            tables_.size());
  for (std::size_t i = 1; i < beads_.size(); ++i) {
    const Bead &b = beads_[i];
    if (b.loc != 0)
      v.push_back({b.loc, b.len, b.real ? AreaKind::real_bead : AreaKind::int_bead,
                   static_cast<word>(i)});
  }
  for (const auto &[loc, s] : scratch_)
    v.push_back({loc, s.len, s.real ? AreaKind::real_scratch : AreaKind::int_scratch, loc});
  for (const auto &[loc, len] : tables_) v.push_back({loc, len, AreaKind::table, loc});
  std::sort(v.begin(), v.end(), [](const Live &x, const Live &y) { return x.loc < y.loc; });
  return v;
}

// Words outside every block hold the poison pattern; anything else there was
// written through a stale or wild index.
void Plex::scan_free(const std::vector<Live> &sorted, const char *when) {
  auto scan = [&](word from, word to) {
    word k = from;
    while (k < to) {
      if (words_[k] == kPoison) {
        ++k;
        continue;
      }
      word first = k;
      word value = words_[k];
      while (k < to && words_[k] != kPoison) words_[k++] = kPoison;
      fault(cat({"plex words ", first, "..", k - 1, " belong to no area but were written (first holds ",
                 hex(value), "), noticed ", when}));
    }
  };
  word pos = 0;
  for (const Live &a : sorted) {
    scan(pos, a.loc - 1);
    pos = a.loc + a.len + 1;
  }
  scan(pos, cap_);
}

bool Plex::check_guards(const char *when) {
  std::size_t before = faults_.size();
  auto areas = live_areas();
  for (const Live &a : areas) check_area(a, when);
  scan_free(areas, when);
  check_retired(kRetiredKept, when, true);
  return faults_.size() == before;
}

// Relocation stress: every live bead moves to an index it did not have, and
// the whole store to a fresh block (the old one is retired, so a kept
// address is caught by the address sanitizer or by the poison check).  Scratch areas and engine tables keep
// their index.  Beads are laid out in one region above the fixed areas, the
// region alternating between two places so that no bead lands where any bead
// was: the store stays within the fixed areas plus about three times the
// bead words.
//
// A bead made by this very allocation (FRESH_BEAD) has no index known to the
// caller yet: where it lay does not bind the new layout.
void Plex::relocate(word fresh_bead) {
  auto areas = live_areas();
  std::string when = cat({"at relocation after allocation ", attempts_});
  for (const Live &a : areas) check_area(a, when.c_str());
  scan_free(areas, when.c_str());

  word fixed_top = 1, r0 = top_, r1 = 0, beads = 0;
  for (const Live &a : areas) {
    word start = a.loc - 1, end = a.loc + a.len + 1;
    if (a.kind == AreaKind::int_bead || a.kind == AreaKind::real_bead) {
      if (a.id != fresh_bead) {
        r0 = std::min(r0, start);
        r1 = std::max(r1, end);
      }
      beads += a.len + 2;
    } else {
      fixed_top = std::max(fixed_top, end);
    }
  }
  word b = r0 >= fixed_top + beads ? fixed_top : std::max(fixed_top, r1);
  if (beads == 0) b = fixed_top;
  word top = b + beads;
  word cap = top + top / 4 + 64;
  auto *w = static_cast<word *>(std::malloc(static_cast<std::size_t>(cap) * sizeof(word)));
  if (w == nullptr) return;  // out of memory: this time nothing moves
  std::fill_n(w, cap, kPoison);

  clear_free();
  word gap = 1;  // first word not yet known to be used, below FIXED_TOP
  auto free_gap = [&](word from, word to) { push_free(from, to - from); };
  word next = b;
  for (const Live &a : areas) {
    word size = a.len + 2;
    if (a.kind == AreaKind::int_bead || a.kind == AreaKind::real_bead) {
      word loc = next + 1;
      w[loc - 1] = guard_value(loc, a.len, 0);
      std::memcpy(w + loc, words_ + a.loc, static_cast<std::size_t>(a.len) * sizeof(word));
      w[loc + a.len] = guard_value(loc, a.len, 1);
      beads_[a.id].loc = loc;
      next += size;
    } else {
      std::memcpy(w + a.loc - 1, words_ + a.loc - 1, static_cast<std::size_t>(size) * sizeof(word));
      free_gap(gap, a.loc - 1);
      gap = a.loc - 1 + size;
    }
  }
  free_gap(gap, b);
  retire(words_, cap_);
  words_ = w;
  cap_ = cap;
  top_ = top;
}

// An allocation that fails moves the beads and the store under stress all
// the same: a caller may not rely on the plex staying put across any call of
// an allocating service.
word Plex::refuse() {
  if (stress_) relocate();
  return 0;
}

word Plex::alloc_bead(word n, bool real, word *loc, bool by_caller) {
  *loc = 0;
  if (!attempt() || n < 0 || n > kMaxWords) return refuse();
  word start = place(n + 2);
  if (start == 0) return refuse();
  word num;
  if (!free_numbers_.empty()) {
    num = free_numbers_.front();
    free_numbers_.pop_front();
  } else {
    num = static_cast<word>(beads_.size());
    beads_.emplace_back();
  }
  Bead &b = beads_[num];
  b.loc = start + 1;
  b.len = static_cast<std::int32_t>(n);
  b.real = real;
  b.sim = sim_open_;
  b.call = by_caller && !b.sim;
  init_area(b.loc, n);
  ++(real ? census_.real_beads : census_.int_beads);
  if (b.sim) ++census_.sim_beads;
  if (b.call) ++census_.call_beads;
  census_.words += n;
  if (stress_) relocate(num);
  *loc = beads_[num].loc;
  return num;
}

bool Plex::is_real(word ibead) const { return locate(ibead) && beads_[ibead].real; }

void Plex::free_bead(word ibead, const char *who) {
  if (locate(ibead) == 0) {
    bool known = ibead > 0 && ibead < static_cast<word>(beads_.size());
    fault(cat({who, ": bead ", ibead, known ? " was already released" : " was never allocated"}));
    return;
  }
  Bead b = beads_[ibead];
  AreaKind kind = b.real ? AreaKind::real_bead : AreaKind::int_bead;
  check_area({b.loc, b.len, kind, ibead}, "at its release by ", who);
  release_block(b.loc - 1, b.len + 2);
  --(b.real ? census_.real_beads : census_.int_beads);
  if (b.sim) --census_.sim_beads;
  if (b.call) --census_.call_beads;
  census_.words -= b.len;
  beads_[ibead] = Bead{};
  free_numbers_.push_back(ibead);
}

// A flag, not a count: 1 opens, 0 closes, whatever came before (a second
// 1 changes nothing, and one 0 closes the bracket).  Other values are ignored.
void Plex::sim_bracket(word flag) {
  if (flag == 1) sim_open_ = true;
  else if (flag == 0) sim_open_ = false;
}

word Plex::alloc_scratch(word n, bool real) {
  if (!attempt() || n < 0 || n > kMaxWords) return refuse();
  word start = stress_ ? place_low(n + 2) : place(n + 2);
  if (start == 0) return refuse();
  word loc = start + 1;
  add_scratch(loc, Scratch{n, real});
  init_area(loc, n);
  ++(real ? census_.real_scratch : census_.int_scratch);
  census_.words += n;
  if (stress_) relocate();
  return loc;
}

// A resized area always gets a new index, so that a caller who keeps the old
// one is caught; on failure the old area stays as it was.
word Plex::realloc_scratch(word loc, word n) {
  if (loc == 0) return alloc_scratch(n, false);
  bool go = attempt();  // every call of an allocating service is one attempt
  auto it = scratch_.find(loc);
  if (it == scratch_.end()) {
    fault(cat({"RTO_IREALLOC: plex index ", loc, " is not a live scratch area"}));
    return refuse();
  }
  Scratch old = it->second;
  if (!go || n < 0 || n > kMaxWords) return refuse();
  AreaKind kind = old.real ? AreaKind::real_scratch : AreaKind::int_scratch;
  check_area({loc, old.len, kind, loc}, "at its resize by RTO_IREALLOC");
  word start = stress_ ? place_low(n + 2) : place(n + 2);
  if (start == 0) return refuse();
  word nloc = start + 1;
  init_area(nloc, n);
  std::memcpy(words_ + nloc, words_ + loc,
              static_cast<std::size_t>(std::min(n, old.len)) * sizeof(word));
  release_block(loc - 1, old.len + 2);
  drop_scratch(it);
  add_scratch(nloc, Scratch{n, old.real});
  census_.words += n - old.len;
  if (stress_) relocate();
  return nloc;
}

void Plex::free_scratch(word loc, bool real, const char *who) {
  if (loc == 0) return;
  auto it = scratch_.find(loc);
  if (it == scratch_.end()) {
    fault(cat({who, ": plex index ", loc,
               " is not a live scratch area (never allocated, or already released)"}));
    return;
  }
  Scratch s = it->second;
  AreaKind kind = s.real ? AreaKind::real_scratch : AreaKind::int_scratch;
  if (s.real != real)
    fault(cat({who, " releases the ", describe(kind, loc, loc, s.len), " of the other kind"}));
  check_area({loc, s.len, kind, loc}, "at its release by ", who);
  release_block(loc - 1, s.len + 2);
  drop_scratch(it);
  --(s.real ? census_.real_scratch : census_.int_scratch);
  census_.words -= s.len;
}

word Plex::alloc_table(word n) {
  if (n < 0 || n > kMaxWords) return 0;
  word start = stress_ ? place_low(n + 2) : place(n + 2);
  if (start == 0) return 0;
  word loc = start + 1;
  tables_[loc] = n;
  init_area(loc, n);
  ++census_.engine_tables;
  return loc;
}

void Plex::release_table(word loc) {
  auto it = tables_.find(loc);
  if (it == tables_.end()) return;
  word len = it->second;
  check_area({loc, len, AreaKind::table, loc}, "at the table's release");
  release_block(loc - 1, len + 2);
  tables_.erase(it);
  --census_.engine_tables;
}

Plex::Held Plex::hold(const void *p) const {
  Held h;
  if (p == nullptr) return h;
  const auto a = reinterpret_cast<std::uintptr_t>(p);
  const auto b = reinterpret_cast<std::uintptr_t>(words_);
  if (a < b || a >= b + static_cast<std::uintptr_t>(cap_) * sizeof(word)) {
    h.raw = p;
    return h;
  }
  const auto byte = static_cast<std::ptrdiff_t>(a - b);
  const word k = static_cast<word>(byte / static_cast<std::ptrdiff_t>(sizeof(word)));
  auto within = [k](word loc, word len) { return loc > 0 && k >= loc && k < loc + len; };
  auto from = [byte](word loc) {
    return byte - static_cast<std::ptrdiff_t>(loc) * static_cast<std::ptrdiff_t>(sizeof(word));
  };
  for (std::size_t i = 1; i < beads_.size(); ++i)
    if (within(beads_[i].loc, beads_[i].len)) {
      h.bead = static_cast<word>(i);
      h.bytes = from(beads_[i].loc);
      return h;
    }
  for (const auto &[loc, sc] : scratch_)
    if (within(loc, sc.len)) {
      h.index = loc;
      h.bytes = from(loc);
      return h;
    }
  for (const auto &[loc, len] : tables_)
    if (within(loc, len)) {
      h.index = loc;
      h.bytes = from(loc);
      return h;
    }
  h.lost = true;
  return h;
}

void *Plex::reach(const Held &h) const {
  if (h.lost) return nullptr;
  word loc = h.index;
  if (h.bead != 0) loc = locate(h.bead);
  if (loc == 0) return const_cast<void *>(h.raw);
  return reinterpret_cast<char *>(words_ + loc) + h.bytes;
}

Census Plex::census() const { return census_; }

}  // namespace u3host::detail
