// grouping_bead.hpp: the variable grouping bead and its scratch copy, the
// grouping record.
//
//   grouping bead (8 words): 1 NY, 2 NAE, 3 NZ, 4 MAXGRP, 5 bead number of
//     the group list (2 x NY words), 7 bead number of the row pointers
//     (NAE + 1 words); words 6 and 8 not written.  All three are simulation
//     beads.
//   grouping record: the same 8 words in a scratch area (RTO_IMALLOC), known
//     by its plex index IH, whose words 5 and 7 hold the plex indices of two
//     scratch arrays (0 for none) instead of bead numbers.
//   group list: the groups one after another, each as its size n and its n
//     column numbers.  Row pointers: row i's entries at pattern positions
//     IP(i) to IP(i+1) - 1.
#ifndef U3_NUMERIC_GROUPING_BEAD_HPP
#define U3_NUMERIC_GROUPING_BEAD_HPP

#include "u3frame.hpp"

namespace u3::vgrp {

// Words of the grouping bead.
constexpr fint kGroupList = 5;
constexpr fint kRowPointers = 7;
constexpr fint kWords = 8;

// Words of the group list and of the row pointers (kNoFit when they do not
// fit, so that the engine refuses them).
fint list_words(fint ny);
fint pointer_words(fint nae);

// A new grouping record for sizes NY, NAE, NZ (words 1 to 3; word 4 0) with
// its two arrays: its index, 0 when the engine refuses any of the three
// areas (nothing is then left behind).
fint make_record(fint ny, fint nae, fint nz);
// Releases a record: the array of word 7, that of word 5, the record.
// Nothing for IH 0.
void free_record(fint ih);

// A new grouping bead holding a copy of record IH: its number, 0 (nothing
// made) when IH is 0, when record word 1, 2 or 3 is below 1, or when the
// engine refuses a bead.
fint save(fint ih);
// A new grouping record holding a copy of grouping bead NBVGRP: its index,
// 0 (nothing made) when the bead cannot be located, when its word 1, 2 or 3
// is below 1, or when the engine refuses an area.  An array bead that
// cannot be located leaves its record word 0; one shorter than its array
// fills the array's start, the rest 0.
fint read(fint nbvgrp);

// Releases grouping bead NBGRP: the beads named in its words 5 and 7 (each
// unless negative), then the bead itself.  False, and nothing released,
// when NBGRP names no bead.  A word naming no bead (already released, or
// the same bead as the other word) releases nothing.
bool release(fint nbgrp);

}  // namespace u3::vgrp

#endif  // U3_NUMERIC_GROUPING_BEAD_HPP
