// grouping.hpp: the column grouping of a sparsity pattern, kept in a
// variable grouping bead (grouping_bead.hpp), and its messages.
#ifndef U3_NUMERIC_GROUPING_HPP
#define U3_NUMERIC_GROUPING_HPP

#include "u3frame.hpp"

namespace u3::vgrp {

struct Pattern {
  fint nae = 0, ny = 0, nz = 0;
  const fint *irow = nullptr;  // NZ rows, counted from ROWOFF + 1
  const fint *icol = nullptr;  // NZ columns, 1 to NY
  const fint *vattr = nullptr; // NY variable attribute words
  fint rowoff = 0;
};

// The EO framework's grouping of the pattern's columns (leaving out the
// entries of fixed variables unless IFXFLG is 0) in a new grouping bead.
// IERR 1 and NBVGRP untouched when a size is below 1 (with its message);
// else IERR 0 and NBVGRP the bead, or 0 when ROWOFF is negative or the
// engine refuses an area.  The caller's pattern is read, never written.
void group(const Pattern &p, fint ifxflg, fint &nbvgrp, fint &ierr);

// Releases grouping bead NBGRP and sets it to 0; the message "NBGRP <= 0"
// for a number below 1, and nothing when it names no bead.
void free_grouping(fint &nbgrp);

}  // namespace u3::vgrp

#endif  // U3_NUMERIC_GROUPING_HPP
