// reports.hpp: the check of a model's analytic sparsity pattern and the
// reports that compare two patterns or two Jacobians, or show the contents
// of a numeric-layer bead, on an output unit.
//
// The report layouts are written once, in reports.cpp; their fields are
// those of report_line.hpp.  Equation and variable names are NWORD packed
// words each; a name is printed as what follows its first ".".
#ifndef U3_NUMERIC_REPORTS_HPP
#define U3_NUMERIC_REPORTS_HPP

#include <string_view>

#include "u3frame.hpp"

namespace u3::report {

// The pattern of NZ entries (rows ISTOR, columns JSTOR) checked: the sizes,
// the order of the rows, then the row and the column of every entry in
// turn, each fault a two-line message through the engine's gate at level 2.
// IERR -1 when a fault is found, written before its message; untouched
// otherwise.
void check_pattern(fint kdiag, fint nae, fint ny, fint nz, const fint *istor, const fint *jstor,
                   fint &ierr);

struct Pattern {
  std::string_view head;
  fint nz;
  const fint *irow;
  const fint *icol;
};
struct Names {
  fint nword;
  const fint *vnames;
  const fint *enames;
};
// Two patterns sorted by row compared: counts per equation, totals and the
// entries of the list IPRINT asks for.  True when the list was written
// (the caller's IERR then 0).
bool compare_patterns(fint nae, const Names &names, const Pattern &p1, const Pattern &p2,
                      fint iunit, fint iprint);

struct Values {
  std::string_view head;
  const double *ajac;
};
// Two Jacobians on one pattern compared entry by entry; the differences
// listed when IPRINT is 4 or more, and counted.
void compare_jacobians(const Names &names, fint nz, const fint *irow, const fint *icol,
                       const Values &ref, const Values &other, double dcrtol, double dcatol,
                       fint iunit, fint iprint);

// The fields of numeric-layer bead IBEAD on IUNIT: 0, or 2 and nothing
// written when IBEAD is not a valid bead.
fint dump(fint ibead, fint iunit);

}  // namespace u3::report

#endif  // U3_NUMERIC_REPORTS_HPP
