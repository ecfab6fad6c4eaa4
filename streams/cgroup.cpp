// cgroup.cpp: conversion of a component group into the ascending list of
// its components' indices, and the same list in a plex scratch area.
#include "cgroup.hpp"

#include <algorithm>
#include <string>

#include "base/message.hpp"
#include "bead.hpp"

namespace u3 {

namespace {

// A component table of DMS_PPCTBL (word 1 conventional, word 2 second
// list): its bead number, 0 when absent.
struct Table {
  fint ibead = 0;
  bool conventional = true;
};

bool table_exists(fint ibead) { return bead::locate(ibead) > 0; }

// The index of the component of table entry E (1-based), 0 when the entry
// lies outside the table or the engine does not find its component.
fint component_of_entry(const Table &t, fint e) {
  if (e < 1 || !bead::has_word(t.ibead, 2 * e)) return 0;
  const fint id[2] = {bead::word(t.ibead, 2 * e - 1), bead::word(t.ibead, 2 * e)};
  const fint iopt = 1;
  return t.conventional ? DMS_NSQCC(id, &iopt) : DMS_NSQNCC(id, &iopt);
}

void fill_all_components(fint loc, fint ncomp) {
  for (fint k = 1; k <= ncomp; ++k) IB(loc + k - 1) = k;
}

void release(fint loc) {
  if (loc != 0) RTO_IFREE(&loc);
}

}  // namespace

bool group_exists(const fint cgid[2], const fint ssname[2]) {
  fint g = 0, n = 0;
  SHS_LOGRP(cgid, ssname, &g, &n);
  return g != 0;
}

GroupList convert_group(const fint cgid[2], const fint ssname[2], fint room) {
  GroupList r;
  fint g = 0;
  SHS_LOGRP(cgid, ssname, &g, &r.entries);
  if (g == 0) return r;  // unknown
  const fint n = r.entries;
  if (n > room) {
    r.status = GroupStatus::too_long;
    return r;
  }

  // The entries are copied before anything else is asked of the engine:
  // their plex index is not kept across the lookups.
  std::vector<fint> entries;
  for (fint i = 0; i < n; ++i) entries.push_back(IB(g + i));
  r.list.reserve(entries.size());

  if (!entries.empty()) {
    const fint conv = cword(DMS_PPCTBL, 1), second = cword(DMS_PPCTBL, 2);
    Table t;
    if (entries[0] >= 0 && table_exists(conv)) {
      t = Table{conv, true};
    } else if (table_exists(second)) {
      t = Table{second, false};
    } else {
      r.status = GroupStatus::bad_entry;
      return r;
    }

    for (fint e : entries) {
      if (e == 0) {
        if (n == 1) {
          r.list.push_back(0);
          r.status = GroupStatus::empty;
        } else {
          r.status = GroupStatus::bad_entry;
        }
        return r;
      }
      const bool right_sign = t.conventional ? e > 0 : e < 0;
      const fint k = right_sign ? component_of_entry(t, t.conventional ? e : -e) : 0;
      if (k < 1) {
        r.status = GroupStatus::bad_entry;
        return r;
      }
      r.list.push_back(k);
    }

    fint count = static_cast<fint>(r.list.size());
    const fint ascending = 1;
    fint unused = 0;
    SLATEC_ISORT(r.list.data(), &unused, &count, &ascending);
    // A component named twice is one component of the subset: a list that
    // holds it twice would give its streams one variable too many.
    r.list.erase(std::unique(r.list.begin(), r.list.end()), r.list.end());
  }
  r.entries = static_cast<fint>(r.list.size());
  r.status = GroupStatus::ok;
  return r;
}

ScratchList group_scratch_list(fint cgid[2], const fint ssname[2]) {
  const fint ncomp = cword(DMS_NCOMP, 1);
  if (ncomp < 1) return {};
  // CGID and the substream are copied, and CGID written, before the
  // allocation: either may lie in the plex (the MSIDX bead's own words).
  fint group[2] = {cgid[0], cgid[1]};
  const fint ss[2] = {ssname[0], ssname[1]};
  if (!is_missing(group) && !group_exists(group, ss)) {
    set_missing(group);
    set_missing(cgid);
  }
  fint loc = RTO_IMALLOC(&ncomp);
  if (loc == 0) return {};

  fint n = ncomp;
  if (is_missing(group)) {
    fill_all_components(loc, ncomp);
  } else {
    const GroupList g = convert_group(group, ss, ncomp);
    const fint kdiag = cword(DMS_GLOBAL, 6);
    if (g.status == GroupStatus::unknown) {
      const std::string line = "UNKNOWN COMPONENT GROUP: " + name8(group);
      signal(Severity::severe, kdiag, "U3_CGID2IDX", 1, {std::string_view(line)});
    } else if (g.status == GroupStatus::too_long || g.status == GroupStatus::bad_entry) {
      signal(Severity::severe, kdiag, "U3_CGID2IDX", 2, {"INTERNAL ERROR."});
    }
    if (g.status != GroupStatus::ok) {
      release(loc);
      return {};
    }
    n = static_cast<fint>(g.list.size());
    for (fint i = 0; i < n; ++i) IB(loc + i) = g.list[static_cast<std::size_t>(i)];
  }

  // A group without entries gives no list, as the empty group does: the
  // area goes back, so that a caller who releases nothing for NNZC 0 is
  // left with nothing to release.
  if (n == 0) {
    release(loc);
    return {};
  }

  if (n < ncomp) {
    // A shrink that fails leaves the old area in place: it goes back too.
    const fint shrunk = RTO_IREALLOC(&loc, &n);
    if (shrunk == 0) {
      release(loc);
      return {};
    }
    loc = shrunk;
  }
  return {loc, n};
}

}  // namespace u3
