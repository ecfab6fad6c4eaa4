// msidx.cpp: the MSIDX bead: creation, release, reset, registration of
// component subsets and the slot lookups.
#include "msidx.hpp"

#include <algorithm>
#include <exception>
#include <vector>

#include "bead.hpp"
#include "u3util.h"

namespace u3::msidx {
namespace {

constexpr fint kNone = -1;

fint &bead_number() { return cword(U3_MSIDX_MIDXBD, 1); }

// Bead IBEAD located now, with its length; both 0 when there is no such
// bead.  The index is valid until the next engine call.
struct Located {
  fint loc = 0;
  fint len = 0;
};
Located locate_bead(fint ibead) {
  const fint len = bead::length(ibead);
  const fint loc = len > 0 ? bead::locate(ibead) : 0;
  return loc > 0 ? Located{loc, len} : Located{};
}

// Whether a bead located at B with word 1 WORD1 has the shape of a subset
// list or a position map: its word 1 counts the words after it, and there
// is at least one.
bool slot_bead_shape(const Located &b, fint word1) { return b.len >= 2 && word1 == b.len - 1; }

// Bead IBEAD located now when it has the shape of a subset list or a
// position map; loc 0 otherwise.
Located slot_bead_located(fint ibead) {
  const Located b = locate_bead(ibead);
  return b.loc != 0 && slot_bead_shape(b, IB(b.loc)) ? b : Located{};
}

// Whether IBEAD has the shape of a subset list or a position map.
bool is_slot_bead(fint ibead) { return slot_bead_located(ibead).loc != 0; }

// Whether there is an MSIDX bead (see locate_msidx); AT (if given) gets
// what the slot lookups read of it.
bool exists(MsidxAt *at = nullptr) {
  const PlexView v;
  MsidxAt m;
  if (!locate_msidx(v, m)) return false;
  if (at != nullptr) *at = m;
  return true;
}

// Word N of the MSIDX bead, located now; 0 when there is no bead.
fint msidx_word(fint n) { return bead::word(bead_number(), n); }

// The list and the map of SLOT, each located now (valid until the next
// engine call) with its bead number and its word 1 (the list's NZ, the
// map's NCOMP); a loc of 0 for one that does not resolve.  Each bead is
// located once, and the words of both are read through one view after.
struct SlotBeads {
  fint list = 0, map = 0;  // bead numbers
  Located list_at, map_at;
  fint list_count = 0, map_count = 0;
};
SlotBeads slot_beads(fint slot) {
  SlotBeads s;
  MsidxAt m;
  if (slot < 1 || !exists(&m)) return s;
  if (slot > m.in_use || m.table_len < 2 * slot) return s;
  {
    const PlexView v;
    s.list = v.IB(m.table + 2 * slot - 2);
    s.map = v.IB(m.table + 2 * slot - 1);
  }
  const Located list = locate_bead(s.list), map = locate_bead(s.map);
  const PlexView v;
  if (list.loc != 0 && slot_bead_shape(list, v.IB(list.loc))) {
    s.list_at = list;
    s.list_count = v.IB(list.loc);
  }
  if (map.loc != 0 && slot_bead_shape(map, v.IB(map.loc))) {
    s.map_at = map;
    s.map_count = v.IB(map.loc);
  }
  return s;
}

// Plex index of word 2 of a slot's list (WHICH 0) or map (WHICH 1).
fint slot_word2(fint slot, fint which) {
  const SlotBeads s = slot_beads(slot);
  const Located &b = which == 0 ? s.list_at : s.map_at;
  return b.loc > 0 ? b.loc + 1 : kNone;
}

}  // namespace

void reset() {
  if (!exists()) return;
  const fint in_use = msidx_word(kInUse);
  const fint table = msidx_word(kSlotTable);
  if (in_use > 0) {
    // Each word is cleared before the bead it names is released, and every
    // word is located anew after a release.  Nothing is taken from the heap:
    // a failure there would forget beads whose words were already cleared.
    const fint words = std::min(2 * in_use, bead::length(table));
    for (fint w = 1; w <= words; ++w) {
      const fint b = bead::word(table, w);
      bead::set_word(table, w, 0);
      // Each bead once (at its last word), and never the slot table or the
      // MSIDX bead itself.
      bool later = false;
      for (fint v = w + 1; v <= words && !later; ++v) later = bead::word(table, v) == b;
      if (!later && is_slot_bead(b) && b != table && b != bead_number()) bead::release(b);
    }
  }
  bead::set_word(bead_number(), kInUse, 0);
}

void destroy() {
  if (bead_number() == 0) return;
  reset();
  if (exists()) {
    bead::release(msidx_word(kSlotTable));
    bead::release(bead_number());
  }
  bead_number() = 0;
}

void create(const fint cgid[2]) {
  const fint group[2] = {cgid[0], cgid[1]};
  destroy();

  const fint ibead = bead::make_kept(kBeadWords);
  if (ibead == 0) return;
  const fint words[kBeadWords] = {group[0], group[1], 1, 0, 0};
  for (fint n = 1; n <= kBeadWords; ++n) bead::set_word(ibead, n, words[n - 1]);

  const fint table = bead::make_kept(2);
  if (table == 0) {
    bead::release(ibead);
    return;
  }
  bead::set_word(table, 1, 0);
  bead::set_word(table, 2, 0);
  bead::set_word(ibead, kSlotTable, table);
  bead_number() = ibead;
}

bool group(fint cgid[2]) {
  if (!exists()) return false;
  cgid[0] = msidx_word(kCgid);
  cgid[1] = msidx_word(kCgid + 1);
  return true;
}

void set_group(const fint cgid[2]) {
  if (!exists()) return;
  const fint g[2] = {cgid[0], cgid[1]};
  bead::set_word(bead_number(), kCgid, g[0]);
  bead::set_word(bead_number(), kCgid + 1, g[1]);
}

Registration check_subset(fint nz, const fint *list, std::vector<fint> &idx) {
  Registration r;
  if (!exists()) return r;
  const fint in_use = msidx_word(kInUse);
  if (in_use >= msidx_word(kCapacity)) return r;
  r.slot = in_use + 1;
  if (!bead::has_word(msidx_word(kSlotTable), 2 * r.slot)) return r;
  if (nz <= 0) return r;

  // The whole list is read before anything moves; an index outside the
  // components would land outside the position map, and one repeated or
  // out of order would part the map from the streams' variables.  A list
  // ascending strictly within 1..NCOMP holds at most NCOMP entries: a longer
  // count is refused before the list is read, as no list of that length can
  // be valid (nor, perhaps, lie in the caller's array).
  const fint ncomp = cword(DMS_NCOMP, 1);
  if (nz > ncomp) return r;
  try {
    idx.assign(list, list + nz);
  } catch (const std::exception &) {
    return r;
  }
  for (std::size_t j = 0; j < idx.size(); ++j) {
    if (idx[j] < 1 || idx[j] > ncomp) return r;
    if (j > 0 && idx[j] <= idx[j - 1]) return r;
  }
  r.ierr = 0;
  return r;
}

Registration register_subset(fint nz, const fint *list) {
  std::vector<fint> idx;
  Registration r = check_subset(nz, list, idx);
  if (r.ierr != 0) return r;
  r.ierr = -1;
  const fint ncomp = cword(DMS_NCOMP, 1);

  const fint lbead = bead::make_kept(nz + 1);
  if (lbead == 0) return r;
  const fint mbead = bead::make_kept(ncomp + 1);
  if (mbead == 0) {
    bead::release(lbead);
    return r;
  }

  // No allocation from here on: the two beads stay where they are located.
  const fint l = bead::locate(lbead);
  IB(l) = nz;
  for (fint j = 1; j <= nz; ++j) IB(l + j) = idx[j - 1];
  const fint p = bead::locate(mbead);
  IB(p) = ncomp;
  for (fint c = 1; c <= ncomp; ++c) IB(p + c) = -1;
  for (fint j = 1; j <= nz; ++j) IB(p + idx[j - 1]) = j;

  const fint table = msidx_word(kSlotTable);
  if (!bead::has_word(table, 2 * r.slot)) {
    bead::release(lbead);
    bead::release(mbead);
    return r;
  }
  bead::set_word(table, 2 * r.slot - 1, lbead);
  bead::set_word(table, 2 * r.slot, mbead);
  bead::set_word(bead_number(), kInUse, r.slot);
  r.ierr = 0;
  return r;
}

fint list_index(fint slot) { return slot_word2(slot, 0); }

fint map_index(fint slot) { return slot_word2(slot, 1); }

fint count(fint slot) {
  fint k = list_index(slot);
  return k > 0 ? IB(k - 1) : kNone;
}

SubsetMap map_bead(fint map) {
  const Located at = slot_bead_located(map);
  if (at.loc == 0) return {};
  SubsetMap m;
  m.bead = map;
  m.mapped = at.len - 1;
  m.entry1 = at.loc + 1;
  return m;
}

SubsetMap descriptor_map(const fint *desc) { return map_of(descriptor_list(desc)); }

bool SubsetMap::relocate() {
  const Located b = slot_bead_located(bead);
  entry1 = b.loc > 0 && b.len - 1 == mapped ? b.loc + 1 : 0;
  return entry1 != 0;
}

}  // namespace u3::msidx
