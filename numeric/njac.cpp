// njac.cpp: a Jacobian of known pattern by grouped forward differences.
#include "njac.hpp"

#include <cmath>
#include <vector>

#include "bead.hpp"
#include "grouping_bead.hpp"
#include "nu_message.hpp"

namespace u3::njac {

namespace {

// An entry credited by a group: residual ROW goes to AJAC(POS), through
// the step of column COL (all 1-based).
struct Hit {
  fint row, pos, col;
};

struct RowHit {
  fint row, pos, col, group;
};

// The state of the run under way.
struct Run {
  fint igc = 0;  // the group perturbed last, 0 before the first
  fint ny = 0, nae = 0, nz = 0, maxgrp = 0;
  // Scratch areas of the plex, 0 when not held.
  fint fbase = 0, xbase = 0, steps = 0, groups = 0;
  // Group g's columns, in list order, and the entries it credits, at
  // [start[g-1], start[g]) of each list.
  std::vector<fint> col_start, cols;
  std::vector<fint> hit_start;
  std::vector<Hit> hits;
  std::vector<RowHit> row_hits;
  std::vector<fint> group_of, last_row, next;
};
Run run;

void free_real(fint &loc) {
  if (loc != 0) RTO_DFREE(&loc);
  loc = 0;
}
void free_int(fint &loc) {
  if (loc != 0) RTO_IFREE(&loc);
  loc = 0;
}
void release_scratch() {
  free_real(run.fbase);
  free_real(run.xbase);
  free_real(run.steps);
  free_int(run.groups);
}

void message(fint number, const char *text) { numeric::message("u3nj", "ac", number, text); }

// The sizes of the grouping bead, checked as every call does.
struct Sizes {
  fint ny = 0, nae = 0, nz = 0, maxgrp = 0, list = 0, ptr = 0;
};
bool checked(fint nbgrp, Sizes &s) {
  if (nbgrp < 1) {
    message(1, "NBGRP <= 0");
    return false;
  }
  if (bead::locate(nbgrp) > 0) {
    s.ny = bead::word(nbgrp, 1);
    s.nae = bead::word(nbgrp, 2);
    s.nz = bead::word(nbgrp, 3);
    s.maxgrp = bead::word(nbgrp, 4);
    s.list = bead::word(nbgrp, vgrp::kGroupList);
    s.ptr = bead::word(nbgrp, vgrp::kRowPointers);
  }
  if (s.maxgrp < 1) {
    message(2, "MAXGRP <= 0");
    return false;
  }
  // Without positive sizes no record is read, and the arrays go unasked.
  if (s.ny >= 1 && s.nae >= 1 && s.nz >= 1) {
    if (bead::locate(s.list) == 0) {
      message(3, "IGROUP = 0");
      return false;
    }
    if (bead::locate(s.ptr) == 0) {
      message(4, "IP = 0");
      return false;
    }
  }
  if (s.nae < 1) message(5, "NAE <= 0");
  else if (s.ny < 1) message(6, "NY <= 0");
  else if (s.nz < 1) message(7, "NZ <= 0");
  else return true;
  return false;
}

// The groups' columns and the entries they credit, from the grouping bead
// and the caller's ICOL.  Only the library's own memory is written here,
// apart from the column groups' scratch area.
void prepare(const Sizes &s, const fint *icol) {
  const fint ny = s.ny, nae = s.nae, nz = s.nz, maxgrp = s.maxgrp;
  const auto G = static_cast<std::size_t>(maxgrp);
  run.group_of.assign(static_cast<std::size_t>(ny) + 1, 0);
  run.col_start.assign(G + 1, 0);
  run.cols.clear();

  // The group list, walked as far as it holds whole groups.
  const fint list_len = bead::length(s.list);
  const fint ptr_len = bead::length(s.ptr);
  const fint llist = bead::locate(s.list), lptr = bead::locate(s.ptr);
  const PlexView v;
  fint pos = 0;  // 0-based word of the list
  for (std::size_t g = 1; g <= G; ++g) {
    const fint n = pos < list_len ? v.IB(llist + pos) : 0;
    if (n > 0 && n <= list_len - pos - 1) {
      for (fint k = 1; k <= n; ++k) {
        const fint j = v.IB(llist + pos + k);
        run.cols.push_back(j);
        if (j >= 1 && j <= ny) run.group_of[static_cast<std::size_t>(j)] = static_cast<fint>(g);
      }
      pos += n + 1;
    } else {
      pos = list_len;  // an empty or overlong group ends the list
    }
    run.col_start[g] = static_cast<fint>(run.cols.size());
  }
  for (fint j = 1; j <= ny; ++j) v.IB(run.groups + j - 1) = run.group_of[static_cast<std::size_t>(j)];

  auto ip = [&](fint i) {  // IP(i), kept within 1..NZ + 1
    const fint p = i - 1 < ptr_len ? v.IB(lptr + i - 1) : nz + 1;
    return p < 1 ? 1 : (p > nz + 1 ? nz + 1 : p);
  };
  // One pass over the pattern lists every row's first position of each
  // group in row order, with its group; a stable counting sort by group
  // then gives each group its entries, rows ascending.
  run.last_row.assign(G + 1, 0);
  run.hit_start.assign(G + 1, 0);
  run.row_hits.clear();
  run.row_hits.reserve(static_cast<std::size_t>(nz));
  fint *last = run.last_row.data(), *count = run.hit_start.data();
  const fint *group_of = run.group_of.data();
  for (fint i = 1; i <= nae; ++i) {
    const fint lo = ip(i), hi = std::max(lo, ip(i + 1));
    for (fint p = lo; p < hi; ++p) {
      const fint j = icol[p - 1];
      if (j < 1 || j > ny) continue;
      const fint g = group_of[j];
      if (g == 0 || last[g] == i) continue;
      last[g] = i;
      ++count[g];
      run.row_hits.push_back({i, p, j, g});
    }
  }
  // Counts to ends: group g's entries at [hit_start[g - 1], hit_start[g]).
  for (std::size_t g = 1; g <= G; ++g) count[g] += count[g - 1];
  run.hits.resize(run.row_hits.size());
  run.next.assign(run.hit_start.begin(), run.hit_start.end() - 1);
  fint *next = run.next.data();
  Hit *hits = run.hits.data();
  for (const RowHit &h : run.row_hits) hits[next[h.group - 1]++] = {h.row, h.pos, h.col};
}

// Perturbs group G's columns; the steps taken go to the scratch area.
void perturb(const Args &a, fint g) {
  for (fint k = run.col_start[static_cast<std::size_t>(g) - 1]; k < run.col_start[static_cast<std::size_t>(g)]; ++k) {
    const fint j = run.cols[static_cast<std::size_t>(k)];
    if (j < 1 || j > run.ny) continue;
    fint code = 0;
    U3VGPT(&a.vattr[j - 1], &code);
    // A code outside the table reads tolerance 0's entry, not beyond it.
    if (code < 0 || code > 99) code = 0;
    const double t = a.pertol[code] * a.xref[j - 1];
    double &x = a.x[j - 1];
    const double d = std::fabs(x) < t ? t : x;
    x = x + a.persiz * d;
    const PlexView v;
    v.B(run.steps + j - 1) = x - v.B(run.xbase + j - 1);
  }
}

// Credits group G's entries and restores its columns.
void credit(const Args &a, fint g) {
  const PlexView v;
  const fint fbase = run.fbase - 1, steps = run.steps - 1, xbase = run.xbase - 1;
  const Hit *h = run.hits.data() + run.hit_start[static_cast<std::size_t>(g) - 1];
  const Hit *end = run.hits.data() + run.hit_start[static_cast<std::size_t>(g)];
  for (; h != end; ++h) {
    const double s = v.B(steps + h->col);
    // A step of zero: the entry stays as the caller put it.
    if (s != 0.0) a.ajac[h->pos - 1] = (a.f[h->row - 1] - v.B(fbase + h->row)) / s;
  }
  for (fint k = run.col_start[static_cast<std::size_t>(g) - 1]; k < run.col_start[static_cast<std::size_t>(g)]; ++k) {
    const fint j = run.cols[static_cast<std::size_t>(k)];
    if (j >= 1 && j <= run.ny) a.x[j - 1] = v.B(xbase + j);
  }
}

// The first call with ICALLF 1: the base point kept, the grouping read.
bool start(const Args &a, const Sizes &s) {
  release_scratch();
  run.ny = s.ny;
  run.nae = s.nae;
  run.nz = s.nz;
  run.maxgrp = s.maxgrp;
  const fint nae = s.nae, ny = s.ny;
  run.fbase = RTO_DMALLOC(&nae);
  run.steps = RTO_DMALLOC(&ny);
  run.xbase = RTO_DMALLOC(&ny);
  run.groups = RTO_IMALLOC(&ny);
  if (run.fbase == 0 || run.steps == 0 || run.xbase == 0 || run.groups == 0) {
    release_scratch();
    return false;
  }
  {
    const PlexView v;
    for (fint i = 0; i < nae; ++i) v.B(run.fbase + i) = a.f[i];
    for (fint j = 0; j < ny; ++j) v.B(run.xbase + j) = a.x[j];
    for (fint j = 0; j < ny; ++j) v.B(run.steps + j) = 0.0;
  }
  prepare(s, a.icol);
  return true;
}

}  // namespace

void step(const Args &a, fint &icallf, fint &ierr) {
  Sizes s;
  if (!checked(a.nbgrp, s)) {
    ierr = 1;
    return;
  }
  ierr = 0;
  if (icallf == 0) {
    release_scratch();
    run.igc = 0;
    icallf = 1;
    return;
  }
  if (icallf != 1) return;
  if (run.igc == 0) {
    if (!start(a, s)) {
      // No room for the run's scratch: nothing is touched, and the caller
      // is told rather than asked again for the same evaluation.
      ierr = 1;
      return;
    }
  } else {
    credit(a, run.igc);
    if (run.igc >= run.maxgrp) {
      const PlexView v;
      for (fint i = 0; i < run.nae; ++i) a.f[i] = v.B(run.fbase + i);
      release_scratch();
      run.igc = 0;
      icallf = 2;
      return;
    }
  }
  ++run.igc;
  perturb(a, run.igc);
}

}  // namespace u3::njac
