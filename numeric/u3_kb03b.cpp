// U3_KB03B: sorts INTEGER keys in place and returns the permutation applied.
#include "sort_perm.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_KB03B(int64_t keys[], const int64_t *n, const int64_t *nstack, int64_t perm[],
                         int64_t stack[]) try {
  u3::sortperm::sort(keys, *n, *nstack, perm, stack);
} catch (...) {
  u3::escaped("U3_KB03B");
}
