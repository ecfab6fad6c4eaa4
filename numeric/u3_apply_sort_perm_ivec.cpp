// U3_APPLY_SORT_PERM_IVEC: reorders an INTEGER vector by a kept sort permutation.
#include "sort_perm.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_APPLY_SORT_PERM_IVEC(int64_t ivec[], const int64_t *nbperm) try {
  u3::sortperm::apply(ivec, *nbperm);
} catch (...) {
  u3::escaped("U3_APPLY_SORT_PERM_IVEC");
}
