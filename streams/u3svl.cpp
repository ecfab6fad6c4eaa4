// U3SVL: the names of all stream variables of a block, each stream's at its
// positions in the caller's list of names.
#include "descriptors.hpp"
#include "u3util.h"

namespace {

using Namer = void (*)(const int64_t *, const int64_t *, const int64_t *, int64_t *);

void name_group(Namer nam, int64_t n, const int64_t *descs, const int64_t blkid[2],
                const int64_t *nword, int64_t *vnames) {
  for (int64_t k = 0; k < n; ++k) nam(descs + k * u3::kDescWords, blkid, nword, vnames);
}

}  // namespace

extern "C" void U3SVL(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout,
                      const int64_t *nqout, const int64_t descmin[], const int64_t descqin[],
                      const int64_t descmout[], const int64_t descqout[],
                      const int64_t blkid[2], const int64_t *nword, int64_t vnames[]) {
  name_group(U3_MSTRM_NAM, *nmin, descmin, blkid, nword, vnames);
  name_group(U3_ISTRM_NAM, *nqin, descqin, blkid, nword, vnames);
  name_group(U3_MSTRM_NAM, *nmout, descmout, blkid, nword, vnames);
  name_group(U3_ISTRM_NAM, *nqout, descqout, blkid, nword, vnames);
}
