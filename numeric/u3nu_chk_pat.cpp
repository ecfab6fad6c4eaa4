// U3NU_CHK_PAT: checks that a model's analytic sparsity pattern is well formed.
#include "reports.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3NU_CHK_PAT(const int64_t *kdiag, const int64_t *nae, const int64_t *ny,
                             const int64_t *nz, const int64_t istor[], const int64_t jstor[],
                             int64_t *ierr) try {
  u3::report::check_pattern(*kdiag, *nae, *ny, *nz, istor, jstor, *ierr);
} catch (...) {
  u3::escaped("U3NU_CHK_PAT", ierr, -1);
}
