// U3SNY: the number of stream variables of a block's stream set.
#include "count.hpp"
#include "stream_layout.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

namespace {

fint material_ny(fint n, const fint *descs) {
  fint ny = 0;
  for (fint k = 0; k < n; ++k) ny = count_add(ny, mstrm_ny(descs + k * kDescWords));
  return ny;
}

}  // namespace

void sny(const int64_t &nmin, const int64_t &nqin, const int64_t &nmout, const int64_t &nqout,
         const int64_t descmin[], const int64_t descmout[], int64_t &nyset) {
  // A negative count counts as 0, as the build skips such a group.
  nyset = count_add(count_add(nonneg(nqin), nonneg(nqout)),
                     count_add(u3::material_ny(nmin, descmin), u3::material_ny(nmout, descmout)));
}

}  // namespace u3

extern "C" void U3SNY(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout,
                      const int64_t *nqout, const int64_t descmin[], const int64_t /*descqin*/[],
                      const int64_t descmout[], const int64_t /*descqout*/[], int64_t *nyset) try {
  u3::sny(*nmin, *nqin, *nmout, *nqout, descmin, descmout, *nyset);
} catch (...) {
  u3::escaped("U3SNY");
}
