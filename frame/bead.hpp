// bead.hpp: beads of the plex, reached from their bead numbers.
//
// A bead is known by its number; the plex index of its word 1 is asked of
// the engine at every use, so that nothing here returns or holds an index
// or an address across an allocation.  Word n (1-based) of a bead is
// IB(locate(ibead) + n - 1), found at the moment it is read or written.
#ifndef U3_FRAME_BEAD_HPP
#define U3_FRAME_BEAD_HPP

#include "u3frame.hpp"

namespace u3::bead {

// Plex index of word 1 of bead IBEAD, 0 when there is no such bead (also
// for a number of 0 or below).  Valid only until the next allocation.
inline fint locate(fint ibead) {
  if (ibead <= 0) return 0;
  const fint loc = DMS_LOCATI(&ibead);
  return loc > 0 ? loc : 0;
}

// Length of bead IBEAD in words, 0 when there is no such bead.
inline fint length(fint ibead) {
  if (ibead <= 0) return 0;
  fint len = 0;
  DMS_LENTHM(&ibead, &len);
  return len > 0 ? len : 0;
}

// The engine's length of the bead whose number lies at WHERE (a word of the
// plex or of a common block, handed to the engine as it lies): 0 or less
// when there is no such bead.  The engine writes it into a word of static
// storage, not of the stack: with a stack word, the one-stream transfer's
// time varied more from process to process, with where the stack landed.
inline fint length_at(const fint *where) {
  static fint len;
  len = 0;
  DMS_LENTHM(where, &len);
  return len;
}

// Whether bead IBEAD exists and has a word N.
inline bool has_word(fint ibead, fint n) { return n >= 1 && n <= length(ibead); }

// Word N of bead IBEAD, located now; 0 when the bead has no word N.
inline fint word(fint ibead, fint n) {
  if (!has_word(ibead, n)) return 0;
  const fint loc = locate(ibead);
  return loc > 0 ? IB(loc + n - 1) : 0;
}

// Writes V into word N of bead IBEAD, located now; false, and nothing
// written, when the bead has no word N.
inline bool set_word(fint ibead, fint n, fint v) {
  if (!has_word(ibead, n)) return false;
  const fint loc = locate(ibead);
  if (loc <= 0) return false;
  IB(loc + n - 1) = v;
  return true;
}

// Plex index of word 1 of REAL bead IBEAD (word n is B(loc + n - 1)), 0
// when there is no such bead.  Valid only until the next allocation.
inline fint locate_real(fint ibead) {
  if (ibead <= 0) return 0;
  const fint loc = DMS_LOCATR(&ibead);
  return loc > 0 ? loc : 0;
}

// The engine's simulation-bead bracket (DMS_SIMBEAD), open from the making
// of the guard to the end of its scope: the beads made inside it outlive the
// call.  The bracket is a flag, not a count: a second guard inside the first
// would close the bracket with it.
class KeptBracket {
 public:
  KeptBracket() {
    const fint open = 1;
    DMS_SIMBEAD(&open);
  }
  ~KeptBracket() {
    const fint close = 0;
    DMS_SIMBEAD(&close);
  }
  KeptBracket(const KeptBracket &) = delete;
  KeptBracket &operator=(const KeptBracket &) = delete;
};

namespace detail {
using Allocator = void (*)(const fint *, fint *, fint *);
inline fint make_with(Allocator alloc, fint n) {
  fint ibead = 0, loc = 0;
  alloc(&n, &ibead, &loc);
  if (ibead > 0 && loc > 0) return ibead;
  // A number without a place is of no use: it does not stay behind.
  if (ibead > 0) DMS_FREEBD(&ibead);
  return 0;
}
inline fint make_kept_with(Allocator alloc, fint n) {
  const KeptBracket kept;
  return make_with(alloc, n);
}
}  // namespace detail

// A new INTEGER bead of N words that lives only as long as the engine's
// current bracket: its number, 0 when the engine has no room.
inline fint make(fint n) { return detail::make_with(DMS_ALLOCI, n); }

// A new INTEGER bead of N words made inside the simulation-bead brackets,
// so that it outlives the call: its number, 0 when the engine has no room.
inline fint make_kept(fint n) { return detail::make_kept_with(DMS_ALLOCI, n); }

// The same for a REAL bead of N words.
inline fint make_kept_real(fint n) { return detail::make_kept_with(DMS_ALLOCR, n); }

// A new REAL bead of N words for the current bracket only: its number, 0
// when the engine has no room.
inline fint make_real(fint n) { return detail::make_with(DMS_ALLOCR, n); }

// Releases bead IBEAD; nothing for a number of 0 or below.
inline void release(fint ibead) {
  if (ibead > 0) DMS_FREEBD(&ibead);
}

}  // namespace u3::bead

#endif  // U3_FRAME_BEAD_HPP
