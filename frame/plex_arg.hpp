// plex_arg.hpp: a caller's argument that may lie in the plex, reached again
// after the routine has allocated.
//
// The engine's own data (a stream's vector, the words of a bead) are slices
// of the plex, and a caller may hand them over in place.  An allocation may
// move the whole store and every bead to another index, so an address or a
// bead word's plex index taken before an allocation is not kept after it.
// A message asked of the engine's gate may move them just as well.  The
// rule, in every routine that allocates or issues a message:
//   - small inputs are copied before the first allocation (`copied`);
//   - an output, or an array too large to copy, is held as a PlexRef: as the
//     record of the plex it lies in (found again from its stream number) and
//     the word offset within it, or else as the caller's pointer; `get()`
//     gives the address now, at each use;
//   - an output whose value is settled before the first allocation or
//     message (a status, a count) is written before it, and not again after
//     it: a bead's words move with the bead.  Messages that fall among the
//     writes to a caller's arrays are held back until the last write.
// What an allocation itself yields (the plex index of a new area, a status
// that says whether it was refused) can only be written after it, through
// the caller's pointer: the engine names the record of no address, so such
// an output found in a bead cannot be followed.
// The engine turns any address into an offset from IB(0), inside the store
// or not, so an argument counts as lying in a record only when its offset
// falls within the words of that record as located now.
#ifndef U3_FRAME_PLEX_ARG_HPP
#define U3_FRAME_PLEX_ARG_HPP

#include <cstdint>
#include <vector>

#include "u3frame.hpp"

namespace u3 {

namespace plex_arg_detail {

inline fint index_of(const fint *p) { return rto_iptr2plex_c(p); }
inline fint index_of(const double *p) { return rto_dptr2plex_c(p); }

// Plex index of stream ISTRM's data word 1 as located now, 0 when none.
inline fint stream_data(fint istrm) {
  fint lid = 0, ldat = 0;
  if (istrm > 0) SHS_LOCATS(&istrm, &lid, &ldat);
  return ldat > 0 ? ldat : 0;
}

}  // namespace plex_arg_detail

// The first N elements of a caller's array, copied (none for N <= 0).
template <class T>
std::vector<T> copied(const T *p, fint n) {
  return n > 0 ? std::vector<T>(p, p + n) : std::vector<T>{};
}

// A caller's array of 64-bit words (T fint or double), held across
// allocations.
template <class T>
class PlexRef {
 public:
  // The caller's pointer, as given.
  explicit PlexRef(T *p) : p_(p) {}

  // P, held as a word of stream ISTRM's data when it lies within the first
  // NWORDS words of that data.
  static PlexRef in_stream(T *p, fint istrm, fint nwords) {
    PlexRef r(p);
    const fint ldat = plex_arg_detail::stream_data(istrm);
    if (ldat == 0 || p == nullptr) return r;
    const fint k = plex_arg_detail::index_of(p);
    if (k < ldat || k - ldat >= nwords || at(k) != p) return r;
    r.istrm_ = istrm;
    r.offset_ = k - ldat;
    return r;
  }

  // The address now.
  T *get() const {
    if (istrm_ == 0) return p_;
    return at(plex_arg_detail::stream_data(istrm_) + offset_);
  }

  bool in_plex() const { return istrm_ != 0; }

 private:
  static T *at(fint k) { return reinterpret_cast<T *>(ib0() + k); }

  T *p_;
  fint istrm_ = 0;   // the stream whose data hold the array, 0 for the caller's pointer
  fint offset_ = 0;  // words from that data's word 1
};

}  // namespace u3

#endif  // U3_FRAME_PLEX_ARG_HPP
