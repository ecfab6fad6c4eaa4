// grouping_bead.cpp: the variable grouping bead and its scratch copy, the
// grouping record (see grouping_bead.hpp): their sizes, a record made and
// released, a record saved into a new bead (U3VGRP_SAVE_TO_BEAD) and a bead
// read into a new record (U3VGRP_READ_FM_BEAD), and the release of a bead
// with its two array beads (for U3FGRP, U3NU_DESTROY and U3NU_PUT_NBVGRP).
#include "grouping_bead.hpp"

#include "bead.hpp"

namespace u3::vgrp {

namespace {

// Releases IBEAD when it names a bead now: a word read from a bead may name
// one that is gone.
void release_alive(fint ibead) {
  if (bead::locate(ibead) > 0) bead::release(ibead);
}

}  // namespace

bool release(fint nbgrp) {
  if (bead::locate(nbgrp) == 0) return false;
  // Both words are read before anything goes: no bead is looked at after
  // its release.
  const fint list = bead::word(nbgrp, kGroupList);
  const fint pointers = bead::word(nbgrp, kRowPointers);
  if (list != nbgrp) release_alive(list);
  if (pointers != nbgrp) release_alive(pointers);
  release_alive(nbgrp);
  return true;
}

}  // namespace u3::vgrp

#include "count.hpp"

namespace u3::vgrp {

fint list_words(fint ny) { return count_mul(nonneg(ny), 2); }
fint pointer_words(fint nae) { return count_add(nonneg(nae), 1); }

namespace {

void free_int(fint loc) {
  if (loc != 0) RTO_IFREE(&loc);
}

// Copies N words from plex index FROM (0: none, the words become 0) to TO.
void copy_words(fint from, fint to, fint n, fint available) {
  const PlexView v;
  const fint m = from != 0 ? std::min(n, available) : 0;
  for (fint k = 0; k < m; ++k) v.IB(to + k) = v.IB(from + k);
  for (fint k = m; k < n; ++k) v.IB(to + k) = 0;
}

}  // namespace

fint make_record(fint ny, fint nae, fint nz) {
  const fint nrec = kWords, nlist = list_words(ny), nptr = pointer_words(nae);
  const fint ih = RTO_IMALLOC(&nrec);
  if (ih == 0) return 0;
  const fint list = RTO_IMALLOC(&nlist);
  const fint ptr = list != 0 ? RTO_IMALLOC(&nptr) : 0;
  if (ptr == 0) {
    free_int(list);
    free_int(ih);
    return 0;
  }
  const PlexView v;
  const fint words[kWords] = {ny, nae, nz, 0, list, 0, ptr, 0};
  for (fint k = 0; k < kWords; ++k) v.IB(ih + k) = words[k];
  return ih;
}

void free_record(fint ih) {
  if (ih == 0) return;
  free_int(IB(ih + kRowPointers - 1));
  free_int(IB(ih + kGroupList - 1));
  free_int(ih);
}

fint save(fint ih) {
  if (ih == 0) return 0;
  fint w[kWords];
  {
    const PlexView v;
    for (fint k = 0; k < kWords; ++k) w[k] = v.IB(ih + k);
  }
  const fint ny = w[0], nae = w[1], nz = w[2];
  if (ny < 1 || nae < 1 || nz < 1) return 0;
  const fint nlist = list_words(ny), nptr = pointer_words(nae);

  fint nb = 0, blist = 0, bptr = 0;
  {
    const bead::KeptBracket kept;
    nb = bead::make(kWords);
    blist = nb != 0 ? bead::make(nlist) : 0;
    bptr = blist != 0 ? bead::make(nptr) : 0;
  }
  if (bptr == 0) {
    bead::release(blist);
    bead::release(nb);
    return 0;
  }
  const fint loc = bead::locate(nb), llist = bead::locate(blist), lptr = bead::locate(bptr);
  {
    const PlexView v;
    for (fint k = 0; k < 4; ++k) v.IB(loc + k) = w[k];
    v.IB(loc + kGroupList - 1) = blist;
    v.IB(loc + kRowPointers - 1) = bptr;
  }
  copy_words(w[kGroupList - 1], llist, nlist, nlist);
  copy_words(w[kRowPointers - 1], lptr, nptr, nptr);
  return nb;
}

fint read(fint nbvgrp) {
  if (bead::locate(nbvgrp) == 0) return 0;
  const fint ny = bead::word(nbvgrp, 1), nae = bead::word(nbvgrp, 2), nz = bead::word(nbvgrp, 3);
  if (ny < 1 || nae < 1 || nz < 1) return 0;
  const fint maxgrp = bead::word(nbvgrp, 4);
  const fint blist = bead::word(nbvgrp, kGroupList), bptr = bead::word(nbvgrp, kRowPointers);
  const fint ih = make_record(ny, nae, nz);
  if (ih == 0) return 0;
  IB(ih + 3) = maxgrp;
  // The beads are located after the record's areas were taken: those may
  // have moved them.
  const struct {
    fint word, bead, n;
  } arrays[] = {{kGroupList, blist, list_words(ny)}, {kRowPointers, bptr, pointer_words(nae)}};
  for (const auto &a : arrays) {
    const fint len = bead::length(a.bead), from = bead::locate(a.bead);
    const fint to = IB(ih + a.word - 1);
    if (from == 0) {
      free_int(to);
      IB(ih + a.word - 1) = 0;
      continue;
    }
    copy_words(from, to, a.n, len);
  }
  return ih;
}

}  // namespace u3::vgrp
