// U3_COMPUTE_SORT_PERM: sorts INTEGER keys and keeps the permutation in a bead.
#include "sort_perm.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_COMPUTE_SORT_PERM(int64_t keys[], const int64_t *n, int64_t *nbperm) try {
  *nbperm = u3::sortperm::compute(keys, *n);
} catch (...) {
  u3::escaped("U3_COMPUTE_SORT_PERM");
}
