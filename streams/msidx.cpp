// The MSIDX bead: creation, release, reset, registration of component
// subsets and the slot lookups.
#include "msidx.hpp"

#include <algorithm>
#include <exception>
#include <vector>

#include "u3util.h"

namespace u3::msidx {
namespace {

constexpr fint kNone = -1;

fint &bead_number() { return cword(U3_MSIDX_MIDXBD, 1); }

// Plex index of word 1 of an INTEGER bead, 0 when there is no such bead.
fint locate(fint ibead) {
  if (ibead <= 0) return 0;
  fint loc = DMS_LOCATI(&ibead);
  return loc > 0 ? loc : 0;
}

fint length(fint ibead) {
  fint len = 0;
  DMS_LENTHM(&ibead, &len);
  return len;
}

// A new INTEGER bead of N words that outlives the call: its number, 0 when
// the engine has no room.
fint allocate_kept(fint n) {
  const fint open = 1, close = 0;
  fint ibead = 0, loc = 0;
  DMS_SIMBEAD(&open);
  DMS_ALLOCI(&n, &ibead, &loc);
  DMS_SIMBEAD(&close);
  return (ibead > 0 && loc > 0) ? ibead : 0;
}

void release(fint ibead) {
  if (ibead > 0) DMS_FREEBD(&ibead);
}

// Plex index of word 1 of the MSIDX bead, located now; 0 when there is none.
fint msidx_loc() { return bead_number() > 0 ? locate(bead_number()) : 0; }

// Bead number of SLOT's list (WHICH 0) or map (WHICH 1), 0 when the slot
// does not resolve.
fint slot_bead(fint slot, fint which) {
  fint m = msidx_loc();
  if (m == 0) return 0;
  if (slot < 1 || slot > IB(m + kInUse - 1)) return 0;
  fint table = IB(m + kSlotTable - 1);
  fint t = locate(table);
  if (t == 0 || 2 * slot > length(table)) return 0;
  return IB(t + 2 * slot - 2 + which);
}

// Plex index of word 2 of a slot's list (WHICH 0) or map (WHICH 1).
fint slot_word2(fint slot, fint which) {
  fint loc = locate(slot_bead(slot, which));
  return loc > 0 ? loc + 1 : kNone;
}

}  // namespace

void reset() {
  fint m = msidx_loc();
  if (m == 0) return;
  fint in_use = IB(m + kInUse - 1);
  fint table = IB(m + kSlotTable - 1);
  if (in_use > 0) {
    // Take the bead numbers first: nothing is located across a release.
    std::vector<fint> held;
    if (fint t = locate(table); t > 0) {
      fint words = std::min(2 * in_use, length(table));
      for (fint w = 1; w <= words; ++w) {
        if (IB(t + w - 1) != 0) held.push_back(IB(t + w - 1));
        IB(t + w - 1) = 0;
      }
    }
    for (fint b : held) release(b);
  }
  if (fint again = msidx_loc(); again > 0) IB(again + kInUse - 1) = 0;
}

void destroy() {
  if (bead_number() == 0) return;
  reset();
  if (fint m = msidx_loc(); m > 0) {
    release(IB(m + kSlotTable - 1));
    release(bead_number());
  }
  bead_number() = 0;
}

void create(const fint cgid[2]) {
  const fint group[2] = {cgid[0], cgid[1]};
  destroy();

  fint ibead = allocate_kept(kBeadWords);
  if (ibead == 0) return;
  fint m = locate(ibead);
  IB(m + kCgid - 1) = group[0];
  IB(m + kCgid) = group[1];
  IB(m + kCapacity - 1) = 1;
  IB(m + kInUse - 1) = 0;
  IB(m + kSlotTable - 1) = 0;

  fint table = allocate_kept(2);
  if (table == 0) {
    release(ibead);
    return;
  }
  fint t = locate(table);
  IB(t) = 0;
  IB(t + 1) = 0;
  IB(locate(ibead) + kSlotTable - 1) = table;
  bead_number() = ibead;
}

Registration register_subset(fint nz, const fint *list) {
  Registration r;
  if (bead_number() <= 0) return r;
  fint m = locate(bead_number());
  if (m == 0) return r;
  fint in_use = IB(m + kInUse - 1);
  if (in_use >= IB(m + kCapacity - 1)) return r;
  r.slot = in_use + 1;
  if (nz <= 0) return r;

  // The whole list is read before anything moves; an index outside the
  // components would land outside the position map.
  const fint ncomp = cword(DMS_NCOMP, 1);
  std::vector<fint> idx;
  try {
    idx.assign(list, list + nz);
  } catch (const std::exception &) {
    return r;
  }
  for (fint c : idx)
    if (c < 1 || c > ncomp) return r;

  fint lbead = allocate_kept(nz + 1);
  if (lbead == 0) return r;
  fint mbead = allocate_kept(ncomp + 1);
  if (mbead == 0) {
    release(lbead);
    return r;
  }

  fint l = locate(lbead);
  IB(l) = nz;
  for (fint j = 1; j <= nz; ++j) IB(l + j) = idx[j - 1];
  fint p = locate(mbead);
  IB(p) = ncomp;
  for (fint c = 1; c <= ncomp; ++c) IB(p + c) = -1;
  for (fint j = 1; j <= nz; ++j) IB(p + idx[j - 1]) = j;

  m = locate(bead_number());
  fint t = locate(IB(m + kSlotTable - 1));
  if (t == 0 || 2 * r.slot > length(IB(m + kSlotTable - 1))) {
    release(lbead);
    release(mbead);
    return r;
  }
  IB(t + 2 * r.slot - 2) = lbead;
  IB(t + 2 * r.slot - 1) = mbead;
  IB(m + kInUse - 1) = r.slot;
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
