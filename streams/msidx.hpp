// msidx.hpp: the MSIDX bead, which holds the component subsets that material
// stream descriptors refer to by slot number.
//
// All of it lives in INTEGER beads of the plex; word n of a bead is
// IB(loc + n - 1), loc being what DMS_LOCATI gives for its bead number.
//
//   MSIDX bead (5 words), its number in word 1 of U3_MSIDX_MIDXBD:
//     1-2 component group ID (two packed words), 3 capacity (slots),
//     4 slots in use, 5 bead number of the slot table.
//   slot table (2 words per slot of capacity): word 2s-1 the bead number of
//     slot s's subset list, word 2s of its position map; 0 for none.
//   subset list (NZ + 1 words): NZ, then the NZ component indices.
//   position map (NCOMP + 1 words): NCOMP, then for component c the
//     position (1..NZ) of c in the subset list, or -1.
//
// Only bead numbers are kept; every bead is located again at each use and
// after every allocation.  A number in U3_MSIDX_MIDXBD that names no bead
// of the MSIDX bead's shape (five words, a capacity of one slot or more, no
// more in use, a slot table of two words per slot) counts as no MSIDX bead:
// it is set to 0 and nothing is read or written through it.  A slot-table
// word that names no bead of a list's or a map's shape (word 1 the count of
// the words after it) counts as no bead: it is neither read nor released.
#ifndef U3_STREAMS_MSIDX_HPP
#define U3_STREAMS_MSIDX_HPP

#include <vector>

#include "bead.hpp"
#include "descriptors.hpp"
#include "u3frame.hpp"
#include "u3util.h"

namespace u3::msidx {

// Words of the MSIDX bead.
constexpr fint kCgid = 1;      // 1-2
constexpr fint kCapacity = 3;
constexpr fint kInUse = 4;
constexpr fint kSlotTable = 5;
constexpr fint kBeadWords = 5;

// Creates the MSIDX bead keeping the group CGID, with one empty slot; an
// existing one is destroyed first.  When an allocation fails nothing is
// left behind and the bead number stays 0.
void create(const fint cgid[2]);

// Releases the MSIDX bead with its slot table and every slot's beads, and
// sets the bead number to 0.  Without an MSIDX bead only the number is
// set to 0.
void destroy();

// Releases the list and map beads of every slot in use; afterwards no slot
// is in use.  The slot table and the MSIDX bead stay.
void reset();

// The component group kept in words 1-2: false, and CGID untouched, when
// there is no MSIDX bead.
bool group(fint cgid[2]);
// Keeps CGID as the component group; nothing when there is no MSIDX bead.
void set_group(const fint cgid[2]);

struct Registration {
  fint slot = 0;   // the slot taken (or that would have been taken)
  fint ierr = -1;  // 0 on success, -1 on failure
};

// Registers the NZ component indices of LIST in the next free slot: makes
// its subset list and its position map.  Fails (ierr -1, nothing taken,
// nothing left allocated) when there is no MSIDX bead, no free slot, NZ is
// below 1 or above NCOMP, an index lies outside 1..NCOMP, the list is not strictly
// ascending (an index repeated or out of order), or an allocation fails.
// LIST is read in full before anything is allocated, so it may lie in the
// plex.  The checks are those of check_subset.
Registration register_subset(fint nz, const fint *list);

// The checks of register_subset, none of which allocates in the plex: the
// slot that it would take, and ierr 0 when it would register LIST unless an
// allocation is refused.  Nothing is taken or written; LIST is read (into
// COPY, for the registration to take) only after the checks of the bead,
// the slot and NZ.
Registration check_subset(fint nz, const fint *list, std::vector<fint> &copy);

// Slot lookups.  A slot resolves when the MSIDX bead, its slot table and
// the slot's bead exist and 1 <= SLOT <= slots in use; otherwise each of
// these yields -1.
//
// The plex indices returned are valid only until the next allocation
// (DMS_ALLOCI, DMS_ALLOCR, RTO_IMALLOC...): look the slot up again after
// one.  Read the words through u3::IB(k) at the moment of use.
//
// Plex index of the subset list's word 2 (its first component index); the
// word before it holds NZ.
fint list_index(fint slot);
// Plex index of the position map's word 2 (the entry of component 1): the
// entry of component c is at that index + c - 1; the word before holds NCOMP.
fint map_index(fint slot);
// NZ, the number of components of the slot's subset.
fint count(fint slot);

// The slot of material stream descriptor DESC, when it resolves and its
// subset has the descriptor's NZC components; -1, which resolves nowhere,
// otherwise.  A descriptor of an earlier build sees the subset registered
// since in its slot, but its positions in x, and the caller's arrays, were
// sized by its own NZC: a subset of another size is refused as a slot that
// does not resolve.  Every reader of a descriptor's list or map takes its
// slot from here.
inline fint descriptor_slot(const fint *desc) {
  const fint slot = dword(desc, mdesc::kIMSIDX), nzc = dword(desc, mdesc::kNZC);
  return nzc >= 1 && count(slot) == nzc ? slot : -1;
}

// The position map of a descriptor's subset, read in place in its bead.
// The bead number stays valid across engine calls; the plex index ENTRY1
// does not: it is the index found at the lookup (or at the last
// relocate()), to be read through a PlexView made after the last engine
// call.  The entry of component c (1 <= c <= MAPPED) is at ENTRY1 + c - 1:
// its position in the subset, or -1; components beyond MAPPED are outside
// the subset.
struct SubsetMap {
  fint bead = 0;    // 0 when the descriptor's slot does not resolve
  fint mapped = 0;  // the map's own count of components
  fint entry1 = 0;  // plex index of component 1's entry, located at the lookup

  bool resolves() const { return bead != 0; }
  // Locates the map again, after an engine call: false, and ENTRY1 0, when
  // its bead no longer has the map's shape.
  bool relocate();
};

// What the slot lookups read of the MSIDX bead, located now: valid until
// the next engine call.
struct MsidxAt {
  fint in_use = 0;     // slots in use
  fint table = 0;      // plex index of the slot table's word 1
  fint table_len = 0;  // the slot table's length
};

// Whether word 1 of U3_MSIDX_MIDXBD names a bead of the MSIDX bead's
// shape: exactly five words, a capacity of at least one slot, no more slots
// in use than that, and in word 5 another bead, the slot table, of exactly
// two words per slot.  The engine does not tell an INTEGER bead from a REAL
// one (either locate answers for both kinds), so the shape is what is
// checked.  A number that names no such bead (a bead released, or one of
// the engine's left from an earlier run) is forgotten: set to 0, its bead
// is never read or written.  When there is one, AT gets what the slot
// lookups read.  V is a view of the plex: locating and measuring beads
// moves nothing, and each bead number is handed to the engine where it
// lies.  Inline, with descriptor_list: the one-stream transfer's lookup.
inline bool locate_msidx(const PlexView &v, MsidxAt &at) {
  fint &ibead = cword(U3_MSIDX_MIDXBD, 1);
  if (ibead <= 0) {
    ibead = 0;
    return false;
  }
  const fint m = DMS_LOCATI(&ibead);
  bool shaped = m > 0 && bead::length_at(&ibead) == kBeadWords;
  if (shaped) {
    const fint capacity = v.IB(m + kCapacity - 1), in_use = v.IB(m + kInUse - 1);
    const fint *table = &v.IB(m + kSlotTable - 1);
    fint t = 0, tlen = 0;
    if (*table > 0 && *table != ibead) {
      t = DMS_LOCATI(table);
      tlen = bead::length_at(table);
    }
    shaped = capacity >= 1 && in_use >= 0 && in_use <= capacity && t > 0 && tlen / 2 == capacity &&
             tlen % 2 == 0;
    if (shaped) at = {in_use, t, tlen};
  }
  if (!shaped) ibead = 0;
  return shaped;
}

// The subset list of a descriptor's slot as its lookup found it: its bead,
// its count (the descriptor's NZC), its first component index and the
// number of the slot's map bead, not yet located.
struct SubsetList {
  fint bead = 0;   // 0 when the descriptor's slot does not resolve
  fint count = 0;  // NZ, the descriptor's NZC
  fint first = 0;  // the first component index
  fint map = 0;    // bead number of the slot's position map

  bool resolves() const { return bead != 0; }
  // Whether the subset is every one of NCOMP components.  A registered list
  // ascends strictly within 1..NCOMP, so a list of NCOMP components that
  // starts at 1 is the whole list, and its map has each component c at
  // position c.
  bool is_every_component(fint ncomp) const {
    return resolves() && count == ncomp && first == 1;
  }
};

// The list of descriptor DESC's subset, when its slot resolves as
// descriptor_slot() asks (the MSIDX bead, its slot table and the list in
// shape, NZC components); one that does not resolve otherwise.  The map is
// neither located nor checked.  Inline: the one-stream transfer's lookup,
// six engine calls that move nothing, each bead number handed to the engine
// where it lies.
inline SubsetList descriptor_list(const fint *desc) {
  const fint slot = dword(desc, mdesc::kIMSIDX), nzc = dword(desc, mdesc::kNZC);
  const PlexView v;
  MsidxAt m;
  if (nzc < 1 || slot < 1 || !locate_msidx(v, m) || slot > m.in_use) return {};
  const fint *list = &v.IB(m.table + 2 * slot - 2);
  fint at = 0, len = 0;
  if (*list > 0) {
    at = DMS_LOCATI(list);
    len = bead::length_at(list);
  }
  if (at <= 0 || len < 2 || v.IB(at) != len - 1 || v.IB(at) != nzc) return {};
  return {*list, nzc, v.IB(at + 1), v.IB(m.table + 2 * slot - 1)};
}

// The position map in bead MAP, located now: one that does not resolve
// when the bead is not in the shape of a map.
SubsetMap map_bead(fint map);

// The map of the slot whose list is LIST.
inline SubsetMap map_of(const SubsetList &list) {
  return list.resolves() ? map_bead(list.map) : SubsetMap{};
}

// The map of descriptor DESC's subset, when its slot resolves as
// descriptor_slot() asks (its list and map in shape, NZC components); one
// that does not resolve otherwise: the map of descriptor_list(DESC).
SubsetMap descriptor_map(const fint *desc);

}  // namespace u3::msidx

#endif  // U3_STREAMS_MSIDX_HPP
