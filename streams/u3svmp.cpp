// U3SVMP: the positions in x of the flow, enthalpy and pressure variables of a block's streams.
#include "base/message.hpp"
#include "stream_layout.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

namespace {

struct MaterialMap {
  fint *kft, *kfi, *kh, *kp;
};

void map_material(fint n, const fint *descs, fint nzc, fint ldf, const MaterialMap &m) {
  for (fint k = 1; k <= n; ++k) {
    const fint *d = descs + (k - 1) * kDescWords;
    m.kft[k - 1] = mstrm_kft(d);
    const farray2<fint> kfi{m.kfi, ldf};
    for (fint i = 1; i <= nzc; ++i) kfi(i, k) = mstrm_kfi(d, i);
    m.kh[k - 1] = mstrm_kh(d);
    m.kp[k - 1] = mstrm_kp(d);
  }
}

void map_info(fint n, const fint *descs, fint *kf) {
  for (fint k = 1; k <= n; ++k) kf[k - 1] = istrm_kf(descs + (k - 1) * kDescWords);
}

}  // namespace

void svmp(const int64_t &nmin, const int64_t &nqin, const int64_t &nmout, const int64_t &nqout,
          const int64_t descmin[], const int64_t descqin[], const int64_t descmout[],
          const int64_t descqout[], const int64_t &ldf, int64_t kftmin[], int64_t kfimin[],
          int64_t khmin[], int64_t kpmin[], int64_t kfqin[], int64_t kftmout[], int64_t kfimout[],
          int64_t khmout[], int64_t kpmout[], int64_t kfqout[]) {
  // One NZC for every material stream of the set, as a build gives them:
  // from the first inlet, or from the first outlet when there is no inlet
  // material stream.  Without any material stream no descriptor is read
  // for it.
  int64_t nzc = 0;
  if (nmin >= 1) {
    nzc = u3::mstrm_nzc(descmin);
  } else if (nmout >= 1) {
    nzc = u3::mstrm_nzc(descmout);
  }
  // Each column of KFIMIN and KFIMOUT takes NZC positions.
  if (ldf < 0 || ldf < nzc) {
    u3::inconsistency({"!! u3svmp: ", "leading dimension LDF below the number of components"});
    return;
  }
  u3::map_material(nmin, descmin, nzc, ldf, {kftmin, kfimin, khmin, kpmin});
  u3::map_info(nqin, descqin, kfqin);
  u3::map_material(nmout, descmout, nzc, ldf, {kftmout, kfimout, khmout, kpmout});
  u3::map_info(nqout, descqout, kfqout);
}

}  // namespace u3

extern "C" void U3SVMP(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout,
                       const int64_t *nqout, const int64_t descmin[], const int64_t descqin[],
                       const int64_t descmout[], const int64_t descqout[], const int64_t *ldf,
                       int64_t kftmin[], int64_t kfimin[], int64_t khmin[], int64_t kpmin[],
                       int64_t kfqin[], int64_t kftmout[], int64_t kfimout[], int64_t khmout[],
                       int64_t kpmout[], int64_t kfqout[]) try {
  u3::svmp(*nmin, *nqin, *nmout, *nqout, descmin, descqin, descmout, descqout, *ldf, kftmin, kfimin,
           khmin, kpmin, kfqin, kftmout, kfimout, khmout, kpmout, kfqout);
} catch (...) {
  u3::escaped("U3SVMP");
}
