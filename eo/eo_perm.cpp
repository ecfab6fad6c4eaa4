// eo_perm.cpp: the two-ended walk that builds a compressing permutation,
// the copy-and-apply of row and column indices, and compressed to full.
#include "eo_perm.hpp"

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

#include "base/decimal.hpp"
#include "base/message.hpp"
#include "count.hpp"
#include "u3relutl.hpp"

namespace u3::eoperm {

namespace {

// Library memory of N elements, kept by the thread and grown across calls,
// so that a call in steady state makes no heap allocation; null when it
// cannot grow.  Its contents are the last call's.
template <class T>
T *kept_memory(fint n) {
  thread_local std::unique_ptr<T[]> mem;
  thread_local fint size = 0;
  if (n > size) {
    mem.reset(new (std::nothrow) T[static_cast<std::size_t>(n)]);
    size = mem ? n : 0;
  }
  return mem.get();
}

// The record of N items (N <= 0: none) from their keep tests, each run once
// before the record is allocated: a caller's array may lie in the plex,
// which the allocation may move.  Then the two-ended walk over the flags:
// item j kept from the front stays at j; a dropped one takes the kept item
// of largest index still in the tail, the dropped tail items staying where
// they are.  Each position is written once.
template <class Keep>
Created build(fint n_given, Keep keep) {
  const fint n = nonneg(n_given);
  unsigned char *kept = kept_memory<unsigned char>(n);
  if (kept == nullptr && n > 0) return {};
  for (fint i = 0; i < n; ++i) kept[i] = keep(i + 1);
  const fint len = count_add(n, 3);
  const fint p = RTO_IMALLOC(&len);
  if (p == 0) return {};
  const PlexView v;
  v.IB(p) = len;
  fint dropped = 0;
  for (fint j = 1, t = n; j <= t; ++j) {
    if (kept[j - 1]) {
      v.IB(p + j) = j;
      continue;
    }
    ++dropped;
    fint partner = j;
    while (t > j) {
      const fint c = t--;
      if (kept[c - 1]) {
        partner = c;
        break;
      }
      ++dropped;
      v.IB(p + c) = c;
    }
    v.IB(p + j) = partner;
    if (partner != j) v.IB(p + partner) = j;
  }
  const fint nc = n - dropped;
  v.IB(p + n + 1) = n;
  v.IB(p + n + 2) = nc;
  return {p, nc};
}

}  // namespace

Created for_variables(const fint *vattr, fint n) {
  return build(n, [vattr](fint j) { return !is_true(U3VFXD(&vattr[j - 1])); });
}

Created for_equations(const fint *eattr, fint n) {
  return build(n, [eattr](fint i) { return eqattr::kept_in_compressed_set(eattr[i - 1]); });
}

Created for_jacobian(const fint *eattr, const fint *vattr, const fint *irow, const fint *icol,
                     fint njac) {
  return build(njac, [=](fint i) {
    return eqattr::kept_in_compressed_set(eattr[irow[i - 1] - 1]) &&
           !is_true(U3VFXD(&vattr[icol[i - 1] - 1]));
  });
}

fint copy_apply(fint pjac, fint q, const fint *idx) {
  if (pjac <= 0 || q <= 0) return 0;
  const fint n = nonneg(IB(pjac + IB(pjac) - 2));
  // Element k: the permuted position of row (or column) IDX(k), gathered
  // before the allocation, which may move the plex that IDX may lie in.
  fint *const got = kept_memory<fint>(n);
  if (got == nullptr && n > 0) return 0;
  {
    const PlexView v;
    for (fint k = 0; k < n; ++k) got[k] = v.IB(q + idx[k]);
  }
  const fint m = RTO_IMALLOC(&n);
  if (m == 0) return 0;
  // The records are scratch areas: their indices still hold.
  const PlexView v;
  std::copy(got, got + n, &v.IB(m));
  // Then in entry order: each exchange of the record is made once, from its
  // position above NC.
  const fint nc = v.IB(pjac + v.IB(pjac) - 1);
  for (fint k = nonneg(nc) + 1; k <= n; ++k) {
    const fint pk = v.IB(pjac + k);
    if (pk != k) std::swap(v.IB(m + k - 1), v.IB(m + pk - 1));
  }
  return m;
}

fint comp2uncomp(fint lperm, fint ic) {
  const fint nc = lperm > 0 ? IB(lperm + IB(lperm) - 1) : 0;
  if (ic >= 1 && ic <= nc) return IB(lperm + ic);
  inconsistency({"!! zq_u3perm_comp2uncomp: i is out of bounds\n", "  i   = ", decimal(ic),
                 "\n  nxc = ", decimal(nc)});
  return 0;
}

}  // namespace u3::eoperm
