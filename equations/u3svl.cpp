// U3SVL: the names of all stream variables of a block, each at its position in a list of names.
#include "names.hpp"
#include "streams/istrm.hpp"
#include "streams/mstrm.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

namespace {

void name_group(StreamNamer nam, fint n, const fint *descs, StreamVarNamer &names, fint nword,
                fint *vnames) {
  for (fint k = 0; k < n; ++k) nam(descs + k * kDescWords, names, nword, vnames);
}

}  // namespace

void svl(const int64_t &nmin, const int64_t &nqin, const int64_t &nmout, const int64_t &nqout,
         const int64_t descmin[], const int64_t descqin[], const int64_t descmout[],
         const int64_t descqout[], const int64_t blkid[2], const int64_t &nword, int64_t vnames[]) {
  // The block's part of every name is made once for all of them.
  StreamVarNamer names(blkid);
  name_group(mstrm_nam, nmin, descmin, names, nword, vnames);
  name_group(istrm_nam, nqin, descqin, names, nword, vnames);
  name_group(mstrm_nam, nmout, descmout, names, nword, vnames);
  name_group(istrm_nam, nqout, descqout, names, nword, vnames);
}

}  // namespace u3

extern "C" void U3SVL(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout,
                      const int64_t *nqout, const int64_t descmin[], const int64_t descqin[],
                      const int64_t descmout[], const int64_t descqout[],
                      const int64_t blkid[2], const int64_t *nword, int64_t vnames[]) try {
  u3::svl(*nmin, *nqin, *nmout, *nqout, descmin, descqin, descmout, descqout, blkid, *nword,
          vnames);
} catch (...) {
  u3::escaped("U3SVL");
}
