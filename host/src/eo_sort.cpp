// eo_sort.cpp: the EO framework's integer sort: IX into order, IY carried
// along when asked.
#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "u3host.h"

extern "C" {

// KFLAG 1: IX ascending; 2: IX ascending with IY carried along; -1, -2 the
// same descending.  Equal keys keep their order.  Any other KFLAG, or N < 2,
// leaves both arrays as they are.
void SLATEC_ISORT(int64_t *ix, int64_t *iy, const int64_t *n, const int64_t *kflag) {
  if (!ix || !n || !kflag || *n < 2) return;
  int64_t k = *kflag;
  if (k != 1 && k != 2 && k != -1 && k != -2) return;
  bool carry = (k == 2 || k == -2) && iy != nullptr;
  auto count = static_cast<std::size_t>(*n);
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), std::size_t{0});
  if (k > 0) {
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return ix[a] < ix[b]; });
  } else {
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return ix[a] > ix[b]; });
  }
  std::vector<int64_t> tmp(count);
  for (std::size_t i = 0; i < count; ++i) tmp[i] = ix[order[i]];
  std::copy(tmp.begin(), tmp.end(), ix);
  if (carry) {
    for (std::size_t i = 0; i < count; ++i) tmp[i] = iy[order[i]];
    std::copy(tmp.begin(), tmp.end(), iy);
  }
}

}  // extern "C"
