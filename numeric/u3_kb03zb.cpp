// U3_KB03ZB: Shell sort of a segment of keys, the permutation carried along.
#include "sort_perm.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_KB03ZB(int64_t keys[], const int64_t *n, const int64_t *ifirst, int64_t perm[]) try {
  u3::sortperm::shell(keys, *n, *ifirst, perm);
} catch (...) {
  u3::escaped("U3_KB03ZB");
}
