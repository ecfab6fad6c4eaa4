// eo_perm.cpp: the two-ended walk that builds a compressing permutation,
// the copy-and-apply of row and column indices, and compressed to full.
#include "eo_perm.hpp"

#include <utility>

#include "count.hpp"
#include "equations/message.hpp"
#include "equations/names.hpp"
#include "u3relutl.hpp"

namespace u3::eoperm {

namespace {

// Whether a keep test asks the engine (and so may move the store).
enum class Asks { nothing, engine };

// The record of N items (N <= 0: none) built by the two-ended walk: item j
// kept from the front stays at j; a dropped one takes the kept item of
// largest index still in the tail, the dropped tail items staying where they
// are.  Each item's keep test runs once, each position is written once.
template <Asks asks, class Keep>
Created build(fint n_given, Keep keep) {
  const fint n = nonneg(n_given);
  const fint len = count_add(n, 3);
  const fint p = RTO_IMALLOC(&len);
  if (p == 0) return {};
  PlexView v;
  auto kept = [&](fint i) {
    const bool k = keep(i);
    if constexpr (asks == Asks::engine) v.renew();
    return k;
  };
  v.IB(p) = len;
  fint dropped = 0;
  for (fint j = 1, t = n; j <= t; ++j) {
    if (kept(j)) {
      v.IB(p + j) = j;
      continue;
    }
    ++dropped;
    fint partner = j;
    while (t > j) {
      const fint c = t--;
      if (kept(c)) {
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
  return build<Asks::engine>(n, [vattr](fint j) { return !is_true(U3VFXD(&vattr[j - 1])); });
}

Created for_equations(const fint *eattr, fint n) {
  return build<Asks::nothing>(
      n, [eattr](fint i) { return eqattr::kept_in_compressed_set(eattr[i - 1]); });
}

Created for_jacobian(const fint *eattr, const fint *vattr, const fint *irow, const fint *icol,
                     fint njac) {
  return build<Asks::engine>(njac, [=](fint i) {
    return eqattr::kept_in_compressed_set(eattr[irow[i - 1] - 1]) &&
           !is_true(U3VFXD(&vattr[icol[i - 1] - 1]));
  });
}

fint copy_apply(fint pjac, fint q, const fint *idx) {
  if (pjac <= 0 || q <= 0) return 0;
  const fint len = IB(pjac);
  const fint n = nonneg(IB(pjac + len - 2)), nc = IB(pjac + len - 1);
  const fint m = RTO_IMALLOC(&n);
  if (m == 0) return 0;
  const PlexView v;
  // Element k: the permuted position of row (or column) IDX(k).
  for (fint k = 1; k <= n; ++k) v.IB(m + k - 1) = v.IB(q + idx[k - 1]);
  // Then in entry order: each exchange of the record is made once, from its
  // position above NC.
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
