// U3_KB03YB: records a partitioned segment in the sort's segment list.
#include "sort_perm.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_KB03YB(const int64_t *m, const int64_t *last, const int64_t *isplit,
                          const int64_t *k, int64_t *l, int64_t keys[], const int64_t *twoe,
                          int64_t stack[], const int64_t *n, int64_t perm[]) try {
  u3::sortperm::record(*m, *last, *isplit, *k, *l, keys, *twoe, stack, *n, perm);
} catch (...) {
  u3::escaped("U3_KB03YB");
}
