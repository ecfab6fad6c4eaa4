// plex.hpp: the engine's plex, one store of 64-bit words holding beads,
// scratch areas and engine tables, each between two guard words.
#ifndef U3HOST_PLEX_HPP
#define U3HOST_PLEX_HPP

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host.hpp"
#include "u3host.hpp"

namespace u3host::detail {

using word = std::int64_t;

// What an area of the plex is.
enum class AreaKind { int_bead, real_bead, int_scratch, real_scratch, table };

U3HOST_HIDDEN const char *kind_name(AreaKind k);

// A bead number's slot in the bead table.
struct Bead {
  word loc = 0;           // index of word 1; 0 while the number is free
  std::int32_t len = 0;   // at most kMaxWords
  bool real = false;
  bool sim = false;
  bool call = false;  // a caller's bead made outside simulation brackets
};

struct Scratch {
  word len = 0;
  bool real = false;
};

// The store and everything that lives in it.  Every area occupies a block of
// LEN + 2 words: a guard word, LEN data words, a guard word.  Word 0 never
// belongs to a block, so index 0 can mean failure.  Words outside blocks hold
// the poison pattern.
class U3HOST_HIDDEN Plex {
 public:
  Plex();
  ~Plex();
  Plex(const Plex &) = delete;
  Plex &operator=(const Plex &) = delete;

  word *base() { return words_; }

  // Beads.  alloc_bead returns the bead number (0 on failure) and its index;
  // BY_CALLER for a bead asked for through the engine's services, not made by
  // the stand-in itself.
  word alloc_bead(word n, bool real, word *loc, bool by_caller = false);
  // Both are one read of the bead table, as an engine's would be.
  word locate(word ibead) const {
    if (ibead <= 0 || ibead >= static_cast<word>(beads_.size())) return 0;
    return beads_[static_cast<std::size_t>(ibead)].loc;
  }
  word length(word ibead) const {
    if (ibead <= 0 || ibead >= static_cast<word>(beads_.size())) return 0;
    const Bead &b = beads_[static_cast<std::size_t>(ibead)];
    return b.loc != 0 ? b.len : 0;
  }
  bool is_real(word ibead) const;
  void free_bead(word ibead, const char *who);
  void sim_bracket(word flag);

  // Scratch areas: index of word 1, 0 on failure.
  word alloc_scratch(word n, bool real);
  word realloc_scratch(word loc, word n);
  void free_scratch(word loc, bool real, const char *who);

  // Engine tables: fixed areas, released only by reset (or release_table).
  word alloc_table(word n);
  void release_table(word loc);

  // A caller's address held across a move of the store.  An address in the
  // words of a live area is held as that area (a bead by its number, since
  // beads move; a scratch area or engine table by its index, which stays)
  // and the bytes from its word 1; any other address as it is.
  struct Held {
    const void *raw = nullptr;  // an address outside the store, as given
    word bead = 0;              // the bead it lies in, or 0
    word index = 0;             // else the index of the fixed area's word 1, or 0
    std::ptrdiff_t bytes = 0;   // from that area's word 1
    bool lost = false;          // in the store, but in the words of no live area
  };
  Held hold(const void *p) const;
  // The address now: null for a null or lost address, or one whose bead
  // was released meanwhile.
  void *reach(const Held &h) const;

  Census census() const;
  bool check_guards(const char *when);
  const std::vector<std::string> &faults() const { return faults_; }
  // A misuse of the engine's services that the engine would not survive,
  // recorded beside the damaged guards.
  void misuse(std::string text) { fault(std::move(text)); }

  void set_stress(bool on) { stress_ = on; }
  bool stress() const { return stress_; }
  // Under stress, everything moves as at an allocation: for the services
  // that allocate nothing here but may in the engine (the message gate).
  void move_under_stress() {
    if (stress_) relocate();
  }
  void fail_at(word k) { fail_countdown_ = k > 0 ? k : 0; }
  word attempts() const { return attempts_; }

  // Everything released, counters and faults cleared; the stress setting kept.
  void clear();

  // Largest area the stand-in hands out, in words.
  static constexpr word kMaxWords = word{1} << 28;

 private:
  struct Block {
    word start;  // index of the leading guard
    word size;   // LEN + 2
  };
  struct Live {
    word loc;
    word len;
    AreaKind kind;
    word id;  // bead number, or the index for scratch and tables
  };

  // Counts an allocation attempt (every call of an allocating service, also
  // one that fails); false when it is the one to fail.
  bool attempt();
  word refuse();  // a failed allocation: 0, after the move under stress
  word place(word size);           // a free block of SIZE words, its start
  word place_low(word size);       // the same, as low in the store as can be
  void release_block(word start, word size);
  void grow(word need);
  void init_area(word loc, word len);
  void poison(word from, word count);
  word guard_value(word loc, word len, int which) const;
  void check_area(const Live &a, const char *when, const char *who = nullptr);
  std::vector<Live> live_areas() const;
  void scan_free(const std::vector<Live> &sorted, const char *when);
  void relocate(word fresh_bead = 0);
  void fault(std::string text);
  std::string describe(AreaKind kind, word id, word loc, word len) const;
  void reset_store(word capacity);
  void retire(word *block, word count);
  void check_retired(std::size_t keep, const char *when, bool all);

  word *words_ = nullptr;
  word cap_ = 0;  // words in the store
  word top_ = 1;  // first word above every block

  // Free blocks: exact size classes for small ones, a size-ordered map for
  // the rest.
  static constexpr word kSmallBlock = 190;
  std::vector<std::vector<word>> small_;
  std::uint64_t nonempty_[3] = {0, 0, 0};  // bit s: small_[s] has a block
  void push_free(word start, word size);
  void take_large(std::multimap<word, word>::iterator it);
  void clear_free();
  std::multimap<word, word> large_;

  std::vector<Bead> beads_;          // by bead number; slot 0 unused
  std::deque<word> free_numbers_;    // released numbers, reused oldest first
  std::unordered_map<word, Scratch> scratch_;
  void add_scratch(word loc, Scratch s);
  void drop_scratch(std::unordered_map<word, Scratch>::iterator it);

  // Nodes of the two maps that an entry left, taken again by the next entry:
  // a steady round of scratch areas allocated and released makes no heap
  // allocation of the stand-in's own.
  std::vector<std::multimap<word, word>::node_type> spare_large_;
  std::vector<std::unordered_map<word, Scratch>::node_type> spare_scratch_;
  std::unordered_map<word, word> tables_;  // index -> length

  bool sim_open_ = false;  // between DMS_SIMBEAD 1 and 0
  Census census_;
  bool stress_ = false;
  word fail_countdown_ = 0;
  word attempts_ = 0;
  std::vector<std::string> faults_;

  // Blocks the store has left, kept poisoned for a while (unless the address
  // sanitizer watches freed memory) so that writes through stale addresses
  // show and a new block never takes the address of the last ones.
  struct Retired {
    word *block;
    word count;
  };
  std::vector<Retired> retired_;
};

// The one plex of the process, made at its first use.  The services reach
// it through one read of a pointer, without a call of their own.
U3HOST_HIDDEN extern Plex *the_plex;
U3HOST_HIDDEN Plex &first_plex();
inline Plex &plex() {
  Plex *p = the_plex;
  return p != nullptr ? *p : first_plex();
}

// The poison pattern of released words: a signalling NaN as a REAL, a huge
// number as an INTEGER.
constexpr word kPoison = static_cast<word>(0x7FF4DEADDEADBEEFULL);

}  // namespace u3host::detail

#endif  // U3HOST_PLEX_HPP
