// U3SXTP: a block's streams from x back into the engine's storage, each material stream flashed.
//
// Inlet streams are written back as well as outlet streams.
#include "istrm.hpp"
#include "mstrm.hpp"
#include "u3util.h"

namespace u3 {

namespace {

void material_from_x(fint n, const fint *descs, double *sv, fint lsvec, const fint *nsubst,
                     const fint *subpos, const fint *subtype, const double *x,
                     const fint *flopt) {
  for (fint k = 0; k < n; ++k)
    mstrm_x2plx(descs + k * kDescWords, sv + k * lsvec, nsubst, subpos, subtype, x, flopt);
}

void information_from_x(fint n, const fint *descs, double *qv, const double *x) {
  for (fint k = 0; k < n; ++k) istrm_x2plx(descs + k * kDescWords, qv[k], x);
}

}  // namespace

}  // namespace u3

extern "C" void U3SXTP(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout,
                       const int64_t *nqout, const int64_t descmin[], const int64_t descqin[],
                       const int64_t descmout[], const int64_t descqout[], const int64_t *nsubst,
                       const int64_t subpos[], const int64_t subtype[], const int64_t *lsvec,
                       const int64_t *flopt, const double x[], double svmin[], double qvin[],
                       double svmout[], double qvout[]) {
  using namespace u3;
  material_from_x(*nmin, descmin, svmin, *lsvec, nsubst, subpos, subtype, x, flopt);
  information_from_x(*nqin, descqin, qvin, x);
  material_from_x(*nmout, descmout, svmout, *lsvec, nsubst, subpos, subtype, x, flopt);
  information_from_x(*nqout, descqout, qvout, x);
}
