// U3_APPLY_SORT_PERM_IVEC: reorders an INTEGER vector by a kept sort permutation.
#include "sort_perm.hpp"
#include "u3util.h"

extern "C" void U3_APPLY_SORT_PERM_IVEC(int64_t ivec[], const int64_t *nbperm) {
  u3::sortperm::apply(ivec, *nbperm);
}
