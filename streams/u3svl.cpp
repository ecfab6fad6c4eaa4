// U3SVL: the names of all stream variables of a block, each at its position in a list of names.
#include "istrm.hpp"
#include "mstrm.hpp"
#include "u3util.h"

namespace u3 {

namespace {

using Namer = void (*)(const fint *, const fint *, fint, fint *);

void name_group(Namer nam, fint n, const fint *descs, const fint blkid[2], fint nword,
                fint *vnames) {
  for (fint k = 0; k < n; ++k) nam(descs + k * kDescWords, blkid, nword, vnames);
}

}  // namespace

}  // namespace u3

extern "C" void U3SVL(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout,
                      const int64_t *nqout, const int64_t descmin[], const int64_t descqin[],
                      const int64_t descmout[], const int64_t descqout[],
                      const int64_t blkid[2], const int64_t *nword, int64_t vnames[]) {
  using namespace u3;
  name_group(mstrm_nam, *nmin, descmin, blkid, *nword, vnames);
  name_group(istrm_nam, *nqin, descqin, blkid, *nword, vnames);
  name_group(mstrm_nam, *nmout, descmout, blkid, *nword, vnames);
  name_group(istrm_nam, *nqout, descqout, blkid, *nword, vnames);
}
