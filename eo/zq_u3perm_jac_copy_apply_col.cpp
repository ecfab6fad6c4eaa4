// ZQ_U3PERM_JAC_COPY_APPLY_COL: the Jacobian entries' columns in permuted numbering and order.
#include "eo_perm.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void ZQ_U3PERM_JAC_COPY_APPLY_COL(const int64_t *pjac, const int64_t *pvar,
                                             const int64_t icol[], int64_t *newidx) try {
  *newidx = u3::eoperm::copy_apply(*pjac, *pvar, icol);
} catch (...) {
  u3::escaped("ZQ_U3PERM_JAC_COPY_APPLY_COL");
}
