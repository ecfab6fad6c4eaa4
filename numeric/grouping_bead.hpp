// grouping_bead.hpp: the variable grouping bead, as far as its owner (the
// numeric-layer bead) needs it: its release.
//
//   grouping bead (8 words): 1 NY, 2 NAE, 3 NZ, 4 MAXGRP, 5 bead number of
//     the group list (2 x NY words), 7 bead number of the row pointers
//     (NAE + 1 words).
#ifndef U3_NUMERIC_GROUPING_BEAD_HPP
#define U3_NUMERIC_GROUPING_BEAD_HPP

#include "u3frame.hpp"

namespace u3::vgrp {

// Words of the grouping bead.
constexpr fint kGroupList = 5;
constexpr fint kRowPointers = 7;

// Releases grouping bead NBGRP: the beads named in its words 5 and 7 (each
// unless negative), then the bead itself.  False, and nothing released,
// when NBGRP names no bead.  A word naming no bead (already released, or
// the same bead as the other word) releases nothing.
bool release(fint nbgrp);

}  // namespace u3::vgrp

#endif  // U3_NUMERIC_GROUPING_BEAD_HPP
