// njac.hpp: a Jacobian of known pattern by grouped forward differences, by
// reverse communication over the groups of a variable grouping bead.
//
// A run goes from ICALLF 0 to the return with ICALLF 2 and costs MAXGRP + 2
// calls.  At its first call with ICALLF 1 the grouping bead is read (so that
// a bead replaced or changed between runs is honoured), and for every group
// the entries it credits are found: for each row, the first pattern
// position whose column belongs to the group (one pass over the pattern
// and a counting sort by group, into the library's own buffers, which are
// kept from run to run and only grown).  Beside them are kept the words
// they came from (the sizes, the group list as far as it was read, the row
// pointers, the stretches of ICOL the rows cover); a run given the same
// words, compared one by one, takes the entries as they are and is spared
// the pass and the sort.  Four scratch areas of the
// plex hold the base residuals, the base values, the steps taken and every
// column's group while the run goes on; a run abandoned before its end
// gives them back at the next call with ICALLF 0.  A column whose step
// came out as zero leaves its entries as the caller put them.
// One run at a time in the process; not re-entrant.  A call with ICALLF 1
// must give the grouping bead and sizes that the run's ICALLF 0 call found,
// and an X whose columns of the group perturbed last hold what the run left
// there (rcomm.hpp): any other call is refused and the run goes on.
#ifndef U3_NUMERIC_NJAC_HPP
#define U3_NUMERIC_NJAC_HPP

#include "u3frame.hpp"

namespace u3::njac {

struct Args {
  fint nbgrp = 0;
  double *x = nullptr;            // NY values, perturbed between calls
  const double *xref = nullptr;   // NY reference magnitudes
  const fint *vattr = nullptr;    // NY attribute words (type codes)
  double *f = nullptr;            // NAE residuals at the current X
  const fint *icol = nullptr;     // NZ columns in the grouping's order
  const double *pertol = nullptr; // 100 tolerances by type code
  double persiz = 0;
  double *ajac = nullptr;         // NZ values
};

void step(const Args &a, fint &icallf, fint &ierr);

}  // namespace u3::njac

#endif  // U3_NUMERIC_NJAC_HPP
