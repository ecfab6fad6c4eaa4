// U3SDESC1: the stream descriptors of a block over a given component subset.
#include "sdesc_build.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void sdesc1(const int64_t &nmin, const int64_t &nqin, const int64_t &nmout, const int64_t &nqout,
            const int64_t &nsubst, const int64_t subtype[], const int64_t &nzsub,
            const int64_t izsub[], const int64_t idmin[], const int64_t idqin[],
            const int64_t idmout[], const int64_t idqout[], int64_t descmin[], int64_t descqin[],
            int64_t descmout[], int64_t descqout[], int64_t &ierr) {
  ierr = 0;
  const u3::StreamSet s{nmin, nqin, nmout, nqout, idmin, idqin, idmout, idqout,
                        descmin, descqin, descmout, descqout};
  // IERR -1 also after a refused allocation, the descriptors written but
  // naming a slot that does not resolve.  IERR 0 stands from the start: a
  // build that succeeds does not write it again after its allocation, which
  // may have moved the plex that IERR may lie in.
  const u3::fint built =
      u3::sdesc_build(s, nsubst, subtype, u3::Subset{false, nzsub, izsub}, nullptr);
  if (built != 0) ierr = -1;
}

}  // namespace u3

extern "C" void U3SDESC1(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout,
                         const int64_t *nqout, const int64_t *nsubst, const int64_t subtype[],
                         const int64_t *nzsub, const int64_t izsub[], const int64_t idmin[],
                         const int64_t idqin[], const int64_t idmout[], const int64_t idqout[],
                         int64_t descmin[], int64_t descqin[], int64_t descmout[],
                         int64_t descqout[], int64_t *ierr) try {
  u3::sdesc1(*nmin, *nqin, *nmout, *nqout, *nsubst, subtype, *nzsub, izsub, idmin, idqin, idmout,
             idqout, descmin, descqin, descmout, descqout, *ierr);
} catch (...) {
  u3::escaped("U3SDESC1", ierr, -1);
}
