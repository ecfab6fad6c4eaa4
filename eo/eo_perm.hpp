// eo_perm.hpp: permutations that compress an EO problem, leaving out the
// fixed variables, the equations that a compressed set does not keep and the
// Jacobian entries that touch either.
//
// Permutation record: an INTEGER scratch area of N + 3 words at plex index P,
// the caller's to release (RTO_IFREE):
//   IB(P)             N + 3
//   IB(P+1..P+N)      p(1..N): p(k) the full index of the item at position k
//   IB(P+N+1)         N
//   IB(P+N+2)         NC, the number of items kept
// Positions 1..NC hold the kept items, NC+1..N the dropped ones.  The walk
// fills a hole near the front with the kept item of largest index still in
// the tail, so p is made of exchanges between a position at or below NC and
// one above it: p(p(k)) = k, and p(k) is also the position of item k.
//
// Mapped index array: N words at plex index M, element m at IB(M+m-1), no
// header; also the caller's.
//
// The routines trust the indices they are given (rows, columns, the words of
// a record) to lie within the arrays they address.  The arrays given may lie
// in the plex: each is read before the routine's one allocation, which may
// move the store.  A refused allocation gives a plex index of 0, and
// nothing is written; a record index of 0 (a refused record) is taken as no
// record.
#ifndef U3_EO_EO_PERM_HPP
#define U3_EO_EO_PERM_HPP

#include "u3frame.hpp"

namespace u3::eoperm {

struct Created {
  fint lperm = 0;  // the record's plex index, 0 when the engine refused it
  fint nc = 0;     // items kept (0 when refused)
};

// The N variables; kept: not fixed (U3VFXD of VATTR(j)).  N <= 0 is a record
// of no items.
Created for_variables(const fint *vattr, fint n);
// The N equations; kept: included and of math type other than 5.
Created for_equations(const fint *eattr, fint n);
// The NJAC entries at (IROW(i), ICOL(i)); kept: the row's equation kept and
// the column's variable not fixed.
Created for_jacobian(const fint *eattr, const fint *vattr, const fint *irow, const fint *icol,
                     fint njac);

// A new mapped index array: element k is q(IDX(p(k))) for the Jacobian
// record PJAC (p, its N and NC) and the equation or variable record Q, so
// that elements 1..NC are the rows (or columns) of the kept entries in
// compressed numbering.  Its plex index; 0 when either record index is 0 or
// the engine refuses the array.
fint copy_apply(fint pjac, fint q, const fint *idx);

// p(IC) of record LPERM when 1 <= IC <= NC; otherwise three lines on
// standard output and 0.  A record index of 0 has NC 0.
fint comp2uncomp(fint lperm, fint ic);

}  // namespace u3::eoperm

#endif  // U3_EO_EO_PERM_HPP
