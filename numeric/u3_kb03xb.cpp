// U3_KB03XB: partitions a segment of keys around its middle element.
#include "sort_perm.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_KB03XB(const int64_t *m, const int64_t *last, int64_t *isplit, int64_t keys[],
                          int64_t perm[]) try {
  *isplit = u3::sortperm::partition(*m, *last, keys, perm);
} catch (...) {
  u3::escaped("U3_KB03XB");
}
