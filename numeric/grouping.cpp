// grouping.cpp: the column grouping of a sparsity pattern into a variable
// grouping bead, and the release of such a bead.
#include "grouping.hpp"

#include <new>
#include <vector>

#include "count.hpp"
#include "grouping_bead.hpp"
#include "nu_message.hpp"
#include "rcomm.hpp"

namespace u3::vgrp {

namespace {

void free_int(fint loc) {
  if (loc != 0) RTO_IFREE(&loc);
}

}  // namespace

void group(const Pattern &p, fint ifxflg, fint &nbvgrp, fint &ierr) {
  const struct {
    bool bad;
    const char *text;
  } checks[] = {{p.nae < 1, "NAE <= 0"}, {p.ny < 1, "NY <= 0"}, {p.nz < 1, "NZ <= 0"}};
  for (fint k = 0; k < 3; ++k) {
    if (!checks[k].bad) continue;
    // IERR before the message, which may move the plex that IERR may lie in.
    ierr = 1;
    numeric::message("u3vg", "rp", k + 1, checks[k].text);
    return;
  }
  ierr = 0;
  nbvgrp = 0;
  if (p.rowoff < 0) return;

  // The pattern and the fixed-entry flags are taken before anything is
  // allocated (the caller's arrays may lie in the plex), rows from 1.  A
  // column outside 1..NY has no attribute word to read: its entry is not
  // flagged, and the grouping leaves it out.
  // A pattern that the library cannot hold is the grouping's allocation
  // failure: no bead.  A row that the offset would carry below the smallest
  // INTEGER lies outside 1..NAE all the same: it becomes 0.
  if (p.nz > numeric::kMaxCount) return;
  const std::size_t nz = fcount(p.nz);
  std::vector<fint> rows, cols, fixed;
  try {
    rows.assign(p.irow, p.irow + nz);
    cols.assign(p.icol, p.icol + nz);
    fixed.assign(nz, 0);
  } catch (const std::bad_alloc &) {
    return;
  }
  for (std::size_t k = 0; k < nz; ++k) {
    if (__builtin_sub_overflow(rows[k], p.rowoff, &rows[k])) rows[k] = 0;
    const fint j = cols[k];
    if (ifxflg != 0 && j >= 1 && j <= p.ny) fixed[k] = is_true(U3VFXD(&p.vattr[j - 1])) ? 1 : 0;
  }

  const fint ih = make_record(p.ny, p.nae, p.nz);
  if (ih == 0) return;
  // The work arrays: the flags, three of NY, NY + 1 and NY words, one of NZ.
  const fint sizes[5] = {p.nz, p.ny, count_add(p.ny, 1), p.ny, p.nz};
  fint work[5] = {};
  bool all = true;
  for (int k = 0; k < 5 && all; ++k) all = (work[k] = RTO_IMALLOC(&sizes[k])) != 0;
  if (all) {
    {
      const PlexView v;
      for (std::size_t k = 0; k < nz; ++k) v.IB(work[0] + static_cast<fint>(k)) = fixed[k];
    }
    cword(U3_SUP2, 17) = 2;
    const fint list = IB(ih + kGroupList - 1), ptr = IB(ih + kRowPointers - 1);
    U3_KPR(&p.nae, &p.ny, &p.nz, rows.data(), cols.data(), &IB(work[0]), &IB(list), &IB(ih + 3),
           &IB(work[1]), &IB(ptr), &IB(work[2]), &IB(work[3]), &IB(work[4]));
  }
  for (int k = 5; k-- > 0;) free_int(work[k]);
  if (all) nbvgrp = save(ih);
  free_record(ih);
}

void free_grouping(fint &nbgrp) {
  if (nbgrp <= 0) {
    numeric::message("u3fg", "rp", 1, "NBGRP <= 0");
    return;
  }
  if (release(nbgrp)) nbgrp = 0;
}

}  // namespace u3::vgrp
