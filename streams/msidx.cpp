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

// Whether the bead number names a bead that can be the MSIDX bead: one
// that exists and has all of its words.
bool exists() { return bead::length(bead_number()) >= kBeadWords; }

// Word N of the MSIDX bead, located now; 0 when there is no bead.
fint msidx_word(fint n) { return bead::word(bead_number(), n); }

// Bead number of SLOT's list (WHICH 0) or map (WHICH 1), 0 when the slot
// does not resolve.
fint slot_bead(fint slot, fint which) {
  if (!exists()) return 0;
  if (slot < 1 || slot > msidx_word(kInUse)) return 0;
  const fint table = msidx_word(kSlotTable);
  if (!bead::has_word(table, 2 * slot)) return 0;
  return bead::word(table, 2 * slot - 1 + which);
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
      if (fint b = bead::word(table, w); b != 0) held.push_back(b);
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

Registration register_subset(fint nz, const fint *list) {
  Registration r;
  if (!exists()) return r;
  const fint in_use = msidx_word(kInUse);
  if (in_use >= msidx_word(kCapacity)) return r;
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
