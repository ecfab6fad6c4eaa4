// njac.cpp: a Jacobian of known pattern by grouped forward differences.
#include "njac.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

#include "base/message.hpp"
#include "bead.hpp"
#include "grouping_bead.hpp"
#include "nu_message.hpp"
#include "rcomm.hpp"

namespace u3::njac {

namespace {

// Rows, columns, groups and pattern positions of a run, 1-based, in 32
// bits: the group list bounds the groups, and a run with more rows,
// columns or positions is refused as a run without room.
using idx = std::int32_t;
constexpr fint kMaxPositions = std::numeric_limits<idx>::max() - 1;

// An entry credited by a group: residual ROW goes to AJAC(POS), through
// the step of column COL.
struct Hit {
  idx row, pos, col;
};

// The same, with its group, as the pass over the pattern finds it.
struct Found {
  idx row, pos, col, group;
};

// The state of the run under way.
struct Run {
  bool active = false;  // from ICALLF 0 to the end of the run
  fint igc = 0;  // the group perturbed last, 0 before the first
  // The grouping bead and its sizes as the run's ICALLF 0 call found them:
  // every later call of the run must give the same.
  fint nbgrp = 0, ny = 0, nae = 0, nz = 0, maxgrp = 0;
  // Scratch areas of the plex, 0 when not held.
  fint fbase = 0, xbase = 0, steps = 0, groups = 0;
  // The groups found in the list: groups 1 to LISTED have columns, the
  // rest up to MAXGRP none.
  fint listed = 0;
  // The library's own buffers, kept from run to run: grown, never shrunk
  // (only their first words belong to the run).  Group g's columns, in list
  // order, at [col_start[g-1], col_start[g]) of cols, and the entries it
  // credits, rows ascending, at [hit_start[g-1], hit_start[g]) of hits.
  std::vector<idx> group_of, cols, col_start, hit_start, next;
  std::vector<Found> found;
  std::vector<Hit> hits;
  // What those entries were prepared from: a run given the same is given
  // them again without preparing.
  struct Source {
    bool valid = false;
    fint ny = 0, nae = 0, nz = 0, maxgrp = 0, list_len = 0;
    // The words of the group list that its walk read, and the row pointers
    // read (at most NAE + 1 words).
    std::vector<fint> list, ptr;
    // The stretches of ICOL that the rows cover, [lo, hi) of 1-based
    // positions, and their words one stretch after another.
    std::vector<std::pair<idx, idx>> spans;
    std::vector<fint> icol;
  } source;
  // The base residuals and point as the first call read them.
  std::vector<double> fstage, xstage;
  // What the last call left in X for the group it perturbed (its columns in
  // list order), and the steps taken: the run's X is known again by them.
  std::vector<double> wrote, stepped;
};
Run run;

// The first N elements of V, grown to hold them if they do not.
template <class T>
T *room(std::vector<T> &v, std::size_t n) {
  if (v.size() < n) v.resize(std::max(n, 2 * v.size()));
  return v.data();
}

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

// Where a run's grouping and pattern are: the two array beads located now,
// with their lengths.
struct Arrays {
  fint list_len = 0, ptr_len = 0, llist = 0, lptr = 0;
  // The row pointers that are read: IP(1) to IP(NAE + 1), as far as the
  // bead holds them.
  fint ptr_read(fint nae) const { return std::min(nae + 1, ptr_len); }
};
Arrays arrays(const Sizes &s) {
  Arrays a;
  a.list_len = bead::length(s.list);
  a.ptr_len = bead::length(s.ptr);
  a.llist = bead::locate(s.list);
  a.lptr = bead::locate(s.ptr);
  return a;
}

// Whether the entries prepared last were prepared from what this run is
// given: the same sizes, the same words of the group list and the row
// pointers, the same columns in the stretches of ICOL that the rows cover.
bool unchanged(const Sizes &s, const fint *icol) {
  const Run::Source &k = run.source;
  if (!k.valid || k.ny != s.ny || k.nae != s.nae || k.nz != s.nz || k.maxgrp != s.maxgrp) return false;
  const Arrays b = arrays(s);
  if (b.list_len != k.list_len || b.ptr_read(s.nae) != static_cast<fint>(k.ptr.size())) return false;
  const PlexView v;
  if (!std::equal(k.list.begin(), k.list.end(), &v.IB(b.llist))) return false;
  if (!std::equal(k.ptr.begin(), k.ptr.end(), &v.IB(b.lptr))) return false;
  const fint *kept = k.icol.data();
  for (const auto &[lo, hi] : k.spans) {
    if (!std::equal(icol + lo - 1, icol + hi - 1, kept)) return false;
    kept += hi - lo;
  }
  return true;
}

// The stretch [LO, HI) of pattern positions, read by a row, added to the
// kept ones: a row that goes on where the last stretch ends extends it,
// one inside it adds nothing.
void cover(std::vector<std::pair<idx, idx>> &spans, fint lo, fint hi) {
  if (lo >= hi) return;
  if (!spans.empty()) {
    auto &last = spans.back();
    if (lo == last.second) {
      last.second = static_cast<idx>(hi);
      return;
    }
    if (lo >= last.first && hi <= last.second) return;
  }
  spans.emplace_back(static_cast<idx>(lo), static_cast<idx>(hi));
}

// The groups' columns and the entries they credit, from the grouping bead
// and the caller's ICOL: one pass over the pattern finds every row's first
// position of each group, rows ascending, and a counting sort by group
// hands each group its entries in that order.  What they were prepared
// from is kept beside them.  Only the library's own memory is written here.
void prepare(const Sizes &s, const fint *icol) {
  const fint ny = s.ny, nae = s.nae, nz = s.nz, maxgrp = s.maxgrp;
  Run::Source &src = run.source;
  src.valid = false;
  const Arrays b = arrays(s);
  const fint list_len = b.list_len, ptr_len = b.ptr_len, llist = b.llist, lptr = b.lptr;
  const PlexView v;

  // The group list, walked by the sizes as far as it holds whole groups: a
  // group of size 0 is one word, and the next group follows it; a negative
  // size or a group longer than the rest of the list ends the walk.  Every
  // group read has a size word, so there are at most LIST_LEN of them.
  const auto nyz = static_cast<std::size_t>(ny) + 1;
  idx *group_of = room(run.group_of, nyz);
  std::fill_n(group_of, nyz, 0);
  const fint most = std::min(maxgrp, list_len);
  idx *col_start = room(run.col_start, static_cast<std::size_t>(most) + 1);
  idx *cols = room(run.cols, static_cast<std::size_t>(list_len));
  idx ncols = 0;
  col_start[0] = 0;
  fint g = 0, pos = 0;  // pos: 0-based word of the list
  fint read = 0;  // the words of the list read
  while (g < most && pos < list_len) {
    const fint n = v.IB(llist + pos);
    read = pos + 1;
    if (n < 0 || n > list_len - pos - 1) break;
    read = pos + n + 1;
    ++g;
    for (fint k = 1; k <= n; ++k) {
      const fint j = v.IB(llist + pos + k);
      if (j < 1 || j > ny) continue;  // no such column: nothing to perturb
      cols[ncols++] = static_cast<idx>(j);
      group_of[j] = static_cast<idx>(g);
    }
    col_start[g] = ncols;
    pos += n + 1;
  }
  run.listed = g;

  auto ip = [&](fint i) {  // IP(i), kept within 1..NZ + 1
    const fint p = i - 1 < ptr_len ? v.IB(lptr + i - 1) : nz + 1;
    return p < 1 ? 1 : (p > nz + 1 ? nz + 1 : p);
  };
  const auto G = static_cast<std::size_t>(run.listed);
  // count[g]: group g's entries; last[g]: the last row that credited g.
  idx *count = room(run.hit_start, G + 1), *last = room(run.next, G + 1);
  std::fill_n(count, G + 1, 0);
  std::fill_n(last, G + 1, 0);
  Found *found = room(run.found, 0);
  std::size_t nfound = 0;
  src.spans.clear();
  fint lo = ip(1);
  for (fint i = 1; i <= nae; ++i) {
    const fint next_lo = ip(i + 1), hi = std::max(lo, next_lo);
    cover(src.spans, lo, hi);
    // A row credits each group at most once.
    const auto most_here = static_cast<std::size_t>(std::min<fint>(hi - lo, run.listed));
    if (nfound + most_here > run.found.size()) found = room(run.found, nfound + most_here);
    const auto row = static_cast<idx>(i);
    for (fint p = lo; p < hi; ++p) {
      const fint j = icol[p - 1];
      if (j < 1 || j > ny) continue;
      const idx gj = group_of[j];
      if (gj == 0 || last[gj] == row) continue;
      last[gj] = row;
      ++count[gj];
      found[nfound++] = {row, static_cast<idx>(p), static_cast<idx>(j), gj};
    }
    lo = next_lo;
  }
  // Counts to starts: group g's entries at [hit_start[g - 1], hit_start[g]).
  idx *next = last;
  next[0] = 0;
  for (std::size_t k = 1; k <= G; ++k) {
    next[k] = count[k - 1];
    count[k] += count[k - 1];
  }
  // next[g]: where group g's next entry goes; count[g]: where group g ends.
  Hit *hits = room(run.hits, nfound);
  for (std::size_t k = 0; k < nfound; ++k) {
    const Found &h = found[k];
    hits[next[h.group]++] = {h.row, h.pos, h.col};
  }

  src.list.assign(&v.IB(llist), &v.IB(llist) + read);
  src.ptr.assign(&v.IB(lptr), &v.IB(lptr) + b.ptr_read(nae));
  src.icol.clear();
  for (const auto &[from, to] : src.spans) src.icol.insert(src.icol.end(), icol + from - 1, icol + to - 1);
  src.ny = ny;
  src.nae = nae;
  src.nz = nz;
  src.maxgrp = maxgrp;
  src.list_len = list_len;
  src.valid = true;
}

// Group G's columns perturbed from X, XREF, VATTR and PERTOL: their new
// values, kept to know the run's X again, and the steps taken from the base
// point (after rounding).  With WRITE the values go into X and the steps
// into the scratch area at once; without, the caller's arrays are only read
// and the steps are kept in the library's memory for apply().
void perturb(const Args &a, fint g, bool write) {
  if (g > run.listed) return;
  const idx *col = run.cols.data() + run.col_start[static_cast<std::size_t>(g) - 1];
  const idx *end = run.cols.data() + run.col_start[static_cast<std::size_t>(g)];
  const auto n = static_cast<std::size_t>(end - col);
  double *wrote = room(run.wrote, n);
  double *stepped = write ? nullptr : room(run.stepped, n);
  const double *xbase = run.xstage.data();
  const PlexView v;
  double *steps = write ? &v.B(run.steps) : nullptr;
  for (std::size_t k = 0; k < n; ++k) {
    const fint j = col[k];
    fint code = 0;
    U3VGPT(&a.vattr[j - 1], &code);
    const double t = numeric::type_tolerance("u3njac", a.pertol, code, j) * a.xref[j - 1];
    const double x0 = a.x[j - 1];
    const double d = std::fabs(x0) < t ? t : x0;
    const double x = x0 + a.persiz * d;
    wrote[k] = x;
    const double s = x - xbase[j - 1];
    if (write) {
      a.x[j - 1] = x;
      steps[j - 1] = s;
    } else {
      stepped[k] = s;
    }
  }
}

// The columns of group G (list order) and their number.
std::pair<const idx *, std::size_t> columns(fint g) {
  if (g > run.listed) return {nullptr, 0};
  const auto G = static_cast<std::size_t>(g);
  return {run.cols.data() + run.col_start[G - 1],
          static_cast<std::size_t>(run.col_start[G] - run.col_start[G - 1])};
}

// Group G's values, as perturb() without WRITE left them, written into X,
// and its steps into the scratch area.
void apply(const Args &a, fint g) {
  const auto [col, n] = columns(g);
  const PlexView v;
  for (std::size_t k = 0; k < n; ++k) {
    a.x[col[k] - 1] = run.wrote[k];
    v.B(run.steps + col[k] - 1) = run.stepped[k];
  }
}

// Whether X holds what the run's last call left in it.
bool x_is_the_runs(const Args &a) {
  const auto [col, n] = columns(run.igc);
  return numeric::holds_written("u3njac", a.x, col, run.wrote.data(), n);
}

// Credits group G's entries and restores its columns.
void credit(const Args &a, fint g) {
  if (g > run.listed) return;
  const PlexView v;
  const double *fbase = &v.B(run.fbase), *steps = &v.B(run.steps), *xbase = &v.B(run.xbase);
  const double *f = a.f;
  double *ajac = a.ajac, *x = a.x;
  const auto G = static_cast<std::size_t>(g);
  const Hit *h = run.hits.data() + run.hit_start[G - 1];
  const Hit *end = run.hits.data() + run.hit_start[G];
  for (; h != end; ++h) {
    const double s = steps[h->col - 1];
    // A step of zero: the entry stays as the caller put it.
    if (s != 0.0) ajac[h->pos - 1] = (f[h->row - 1] - fbase[h->row - 1]) / s;
  }
  const idx *col = run.cols.data() + run.col_start[G - 1];
  const idx *cend = run.cols.data() + run.col_start[G];
  for (; col != cend; ++col) x[*col - 1] = xbase[*col - 1];
}

// The first call with ICALLF 1: the base point kept, the grouping read,
// group 1 perturbed.  Everything the call reads of the caller's arrays is
// read before the scratch areas are allocated: they may lie in the plex,
// which the allocations may move.  X is written only once the areas are
// there, so that a refusal leaves it as it was.
bool start(const Args &a, const Sizes &s) {
  release_scratch();
  if (std::max({s.ny, s.nae, s.nz}) > kMaxPositions) return false;
  const fint nae = s.nae, ny = s.ny;
  try {
    if (!unchanged(s, a.icol)) prepare(s, a.icol);
    std::copy_n(a.f, nae, room(run.fstage, static_cast<std::size_t>(nae)));
    std::copy_n(a.x, ny, room(run.xstage, static_cast<std::size_t>(ny)));
    perturb(a, 1, false);
  } catch (const std::bad_alloc &) {
    return false;
  }
  run.fbase = RTO_DMALLOC(&nae);
  run.steps = RTO_DMALLOC(&ny);
  run.xbase = RTO_DMALLOC(&ny);
  run.groups = RTO_IMALLOC(&ny);
  if (run.fbase == 0 || run.steps == 0 || run.xbase == 0 || run.groups == 0) {
    release_scratch();
    return false;
  }
  // Steps are read only for columns of the group just perturbed, which
  // wrote them: that area needs no filling here.
  const PlexView v;
  std::copy_n(run.fstage.data(), nae, &v.B(run.fbase));
  std::copy_n(run.xstage.data(), ny, &v.B(run.xbase));
  for (fint j = 1; j <= ny; ++j) v.IB(run.groups + j - 1) = run.group_of[static_cast<std::size_t>(j)];
  run.igc = 1;
  // Through the caller's address: what follows an allocation can be written
  // nowhere else (see u3util.h).
  apply(a, 1);
  return true;
}

}  // namespace

void step(const Args &a, fint &icallf, fint &ierr) {
  // IERR is written before the checks: a failed one ends in a message, which
  // may move the plex that IERR may lie in.
  ierr = 1;
  Sizes s;
  if (!checked(a.nbgrp, s)) return;
  ierr = 0;
  if (icallf == 0) {
    release_scratch();
    run.active = true;
    run.igc = 0;
    run.nbgrp = a.nbgrp;
    run.ny = s.ny;
    run.nae = s.nae;
    run.nz = s.nz;
    run.maxgrp = s.maxgrp;
    icallf = 1;
    return;
  }
  if (icallf != 1) return;
  // A call that goes on with no run, or with another run's grouping, sizes
  // or X, is refused, and the run under way (if any) is left as it was.
  if (!run.active) {
    inconsistency({"!! u3njac: ICALLF is 1 but no Jacobian run is under way; a run starts with "
                   "ICALLF 0"});
    ierr = 1;
    return;
  }
  if (!numeric::continues_run("u3njac", {{"NBGRP", a.nbgrp, run.nbgrp},
                                         {"NY", s.ny, run.ny},
                                         {"NAE", s.nae, run.nae},
                                         {"NZ", s.nz, run.nz},
                                         {"MAXGRP", s.maxgrp, run.maxgrp}}) ||
      (run.igc > 0 && !x_is_the_runs(a))) {
    ierr = 1;
    return;
  }
  if (run.igc == 0) {
    if (!start(a, s)) {
      // No room for the run's scratch: nothing is touched, the run is over,
      // and the caller is told rather than asked again for the same
      // evaluation.
      run.active = false;
      ierr = 1;
    }
    return;
  }
  credit(a, run.igc);
  if (run.igc >= run.maxgrp) {
    const PlexView v;
    for (fint i = 0; i < run.nae; ++i) a.f[i] = v.B(run.fbase + i);
    release_scratch();
    run.igc = 0;
    run.active = false;
    icallf = 2;
    return;
  }
  ++run.igc;
  perturb(a, run.igc, true);
}

}  // namespace u3::njac
