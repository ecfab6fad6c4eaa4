// sort_perm.hpp: the integer sort that returns its permutation, the bead that
// keeps a permutation, and its application to vectors.
//
// Sort order: keys ascending as signed 64-bit integers, equal keys in
// ascending order of their permutation entry; from an identity permutation
// the result is that of a stable sort.
//
// Segment list of the sort: entry k of STACK packs one segment as
// (N + 1) * LINK + LEFT, LEFT its first position and LINK the entry of the
// segment to its right (kEndOfList after the last one); a negative entry is
// a finished segment, not partitioned any further.
//
// Sort permutation bead: an INTEGER simulation bead of N + 1 words, word 1
// N, word k + 1 the position before the sort of the k-th smallest key.
#ifndef U3_NUMERIC_SORT_PERM_HPP
#define U3_NUMERIC_SORT_PERM_HPP

#include "u3frame.hpp"

namespace u3::sortperm {

inline constexpr fint kEndOfList = 80000;

// KEYS(1..N) sorted in place, PERM(k) the position before the sort of the
// element now at k.  STACK holds NSTACK entries of the segment list; with
// NSTACK < 2 (or an N whose entries would not fit into an INTEGER) the
// whole array is one segment, sorted by the finishing pass.  Otherwise the
// list ends as entry 1 alone, the whole array finished.  N <= 0: nothing.
void sort(fint *keys, fint n, fint nstack, fint *perm, fint *stack);

// Shell sort of the N elements at IFIRST.., PERM exchanged along with KEYS.
// The insertion never goes back before IFIRST.
void shell(fint *keys, fint n, fint ifirst, fint *perm);

// Partitions M..LAST around the element at (M + LAST) / 2: the first
// position of the part that comes after it, LAST + 1 when none does.
fint partition(fint m, fint last, fint *keys, fint *perm);

// What became of entry K after its segment M..LAST was partitioned at ISPLIT.
enum class Outcome { again, finished, split, refused };

// Records the partition of entry K (segment M..LAST) at ISPLIT in the list:
// when nothing came after the pivot, an element that comes before it is
// moved to the pivot's place (again) or, when there is none, the entry is
// finished; otherwise the segment is split into entries K and L (L + 1
// after), each finished when at most TWOE long.  Arguments that describe
// no segment of 1..N, or entries beyond the list's end mark: refused, nothing
// written.
Outcome record(fint m, fint last, fint isplit, fint k, fint &l, fint *keys, fint twoe,
               fint *stack, fint n, fint *perm);

// KEYS(1..N) sorted and the permutation kept in a new sort permutation bead:
// its number, 0 (keys untouched) when N < 1 or the work space cannot be had.
// The keys are sorted before the bead is made, so that they may lie in the
// plex; when the bead cannot be made the result is 0 and the keys are sorted.
fint compute(fint *keys, fint n);

// Releases a sort permutation bead; nothing for 0, or for a number that
// names no bead of that shape (N + 1 words, word 1 N).
void destroy(fint nbperm);

// VEC(1..N) reordered by the permutation of bead NBPERM: new element k is
// old element PERM(k).  Nothing for 0, a number that names no sort
// permutation bead, or one whose entries are not a permutation of 1..N.
// No allocation: VEC may lie anywhere in the plex.
void apply(fint *vec, fint nbperm);
void apply(double *vec, fint nbperm);

}  // namespace u3::sortperm

#endif  // U3_NUMERIC_SORT_PERM_HPP
