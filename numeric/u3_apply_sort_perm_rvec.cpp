// U3_APPLY_SORT_PERM_RVEC: reorders a REAL vector by a kept sort permutation.
#include "sort_perm.hpp"
#include "u3util.h"

extern "C" void U3_APPLY_SORT_PERM_RVEC(double rvec[], const int64_t *nbperm) {
  u3::sortperm::apply(rvec, *nbperm);
}
