// U3_EBAL_PAT: the sparsity pattern of the energy balance, appended after NEQ and NJAC.
#include "balance.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void ebal_pat(StreamSet s, fint &neq, fint &njac, fint *irow, fint *icol) {
  if (ebal_nf(s) == 0 || !may_append(neq, 1, njac, ebal_nz(s))) return;
  const farray<fint> r{irow}, c{icol};
  const fint row = ++neq;
  fint n = njac;
  const auto entry = [&](fint column) {
    ++n;
    r(n) = row;
    c(n) = column;
  };
  // Each material stream's total flow and enthalpy, then each information
  // stream's value.
  each_material(s, [&](const fint *d, bool) {
    entry(mstrm_kft(d));
    entry(mstrm_kh(d));
  });
  each_information(s, [&](const fint *d, bool) { entry(istrm_kf(d)); });
  njac = n;
}

}  // namespace u3

extern "C" void U3_EBAL_PAT(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout,
                            const int64_t *nqout, const int64_t descmin[],
                            const int64_t descqin[], const int64_t descmout[],
                            const int64_t descqout[], int64_t *neq, int64_t *njac,
                            int64_t irow[], int64_t icol[]) try {
  u3::ebal_pat(
      u3::stream_set(*nmin, *nqin, *nmout, *nqout, descmin, descqin, descmout, descqout), *neq,
      *njac, irow, icol);
} catch (...) {
  u3::escaped("U3_EBAL_PAT");
}
