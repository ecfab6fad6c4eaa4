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

// Whether IBEAD has the shape of an MSIDX bead: exactly five words, a
// capacity of at least one slot, no more slots in use than that, and in
// word 5 a slot table of exactly two words per slot.  The engine does not
// tell an INTEGER bead from a REAL one (either locate answers for both
// kinds), so the shape is what is checked.
bool is_msidx_bead(fint ibead) {
  if (bead::length(ibead) != kBeadWords) return false;
  const fint capacity = bead::word(ibead, kCapacity), in_use = bead::word(ibead, kInUse);
  if (capacity < 1 || in_use < 0 || in_use > capacity) return false;
  const fint table = bead::word(ibead, kSlotTable);
  if (table == ibead) return false;
  const fint len = bead::length(table);
  return len % 2 == 0 && len / 2 == capacity;
}

// Whether IBEAD has the shape of a subset list or a position map: its
// word 1 counts the words after it, and there is at least one.
bool is_slot_bead(fint ibead) {
  const fint len = bead::length(ibead);
  return len >= 2 && bead::word(ibead, 1) == len - 1;
}

// Whether there is an MSIDX bead.  A number that names no bead of the
// MSIDX bead's shape (a bead released, or one of the engine's left from an
// earlier run) is forgotten: set to 0, its bead is never read or written.
bool exists() {
  fint &ibead = bead_number();
  if (ibead != 0 && !is_msidx_bead(ibead)) ibead = 0;
  return ibead != 0;
}

// Word N of the MSIDX bead, located now; 0 when there is no bead.
fint msidx_word(fint n) { return bead::word(bead_number(), n); }

// Bead number of SLOT's list (WHICH 0) or map (WHICH 1), 0 when the slot
// does not resolve.
fint slot_bead(fint slot, fint which) {
  if (!exists()) return 0;
  if (slot < 1 || slot > msidx_word(kInUse)) return 0;
  const fint table = msidx_word(kSlotTable);
  if (!bead::has_word(table, 2 * slot)) return 0;
  const fint b = bead::word(table, 2 * slot - 1 + which);
  return is_slot_bead(b) ? b : 0;
}

// Plex index of word 2 of a slot's list (WHICH 0) or map (WHICH 1).
fint slot_word2(fint slot, fint which) {
  fint loc = bead::locate(slot_bead(slot, which));
  return loc > 0 ? loc + 1 : kNone;
}

}  // namespace

void reset() {
  if (!exists()) return;
  const fint in_use = msidx_word(kInUse);
  const fint table = msidx_word(kSlotTable);
  if (in_use > 0) {
    // Take the bead numbers first: nothing is located across a release.
    std::vector<fint> held;
    const fint words = std::min(2 * in_use, bead::length(table));
    for (fint w = 1; w <= words; ++w) {
      // Each bead once, and never the slot table or the MSIDX bead itself.
      const fint b = bead::word(table, w);
      if (is_slot_bead(b) && b != table && b != bead_number() &&
          std::find(held.begin(), held.end(), b) == held.end())
        held.push_back(b);
      bead::set_word(table, w, 0);
    }
    for (fint b : held) bead::release(b);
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
  // out of order would part the map from the streams' variables.
  const fint ncomp = cword(DMS_NCOMP, 1);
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

bool copy_map(fint slot, fint ncomp, std::vector<fint> &map) {
  const fint m = map_index(slot);
  if (m <= 0) return false;
  map.assign(ncomp > 0 ? static_cast<std::size_t>(ncomp) : 0, -1);
  const fint mapped = std::min(ncomp, IB(m - 1));
  for (fint c = 1; c <= mapped; ++c) map[static_cast<std::size_t>(c - 1)] = IB(m + c - 1);
  return true;
}

}  // namespace u3::msidx
