// U3_APPLY_SORT_PERM_RVEC: reorders a REAL vector by a kept sort permutation.
#include "sort_perm.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_APPLY_SORT_PERM_RVEC(double rvec[], const int64_t *nbperm) try {
  u3::sortperm::apply(rvec, *nbperm);
} catch (...) {
  u3::escaped("U3_APPLY_SORT_PERM_RVEC");
}
