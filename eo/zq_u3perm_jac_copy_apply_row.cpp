// ZQ_U3PERM_JAC_COPY_APPLY_ROW: the Jacobian entries' rows in permuted numbering and order.
#include "eo_perm.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void ZQ_U3PERM_JAC_COPY_APPLY_ROW(const int64_t *pjac, const int64_t *peqn,
                                             const int64_t irow[], int64_t *newidx) try {
  *newidx = u3::eoperm::copy_apply(*pjac, *peqn, irow);
} catch (...) {
  u3::escaped("ZQ_U3PERM_JAC_COPY_APPLY_ROW");
}
