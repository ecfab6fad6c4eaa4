// U3VGRP: groups the columns of a sparsity pattern, no two of a group sharing a row, into a new variable grouping bead.
#include "grouping.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3VGRP(const int64_t *nae, const int64_t *ny, const int64_t *nz, const int64_t irow[],
                       const int64_t icol[], const int64_t vattr[], const int64_t *rowoff,
                       const int64_t *ifxflg, int64_t *nbvgrp, int64_t *ierr) try {
  u3::vgrp::group({*nae, *ny, *nz, irow, icol, vattr, *rowoff}, *ifxflg, *nbvgrp, *ierr);
} catch (...) {
  u3::escaped("U3VGRP", nbvgrp, 0);
}
