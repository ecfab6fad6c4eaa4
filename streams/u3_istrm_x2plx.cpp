// U3_ISTRM_X2PLX: an information stream's value from x at KF, and into the engine's storage.
//
// The value goes into the engine's storage only for a stream of a block:
// one whose descriptor carries a block ID the engine knows.
#include "descriptors.hpp"
#include "istrm.hpp"
#include "istrm_store.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void istrm_x2plx(const fint *desc, double &value, const double *x) {
  const double v = farray<const double>{x}(istrm_kf(desc));
  value = v;

  const auto blkid = dpair(desc, idesc::kBLKID);
  if (blkid[0] == 0 && blkid[1] == 0) return;
  const fint iblk = DMS_FIBLK(blkid.data());
  if (iblk <= 0) return;

  const auto id = dpair(desc, idesc::kID);
  const fint iopt = 0, ikind = 2;
  fint istrm = 0, iport = 0, idir = 0, ipos = 0;
  PDFBLK_FIND_STREAM(&iblk, id.data(), &iopt, &ikind, &istrm, &iport, &idir, &ipos);
  if (istrm <= 0) return;
  store_istrm_value(istrm, v);
}

}  // namespace u3

extern "C" void U3_ISTRM_X2PLX(const int64_t desc[16], double *value, const double x[]) try {
  u3::istrm_x2plx(desc, *value, x);
} catch (...) {
  u3::escaped("U3_ISTRM_X2PLX");
}
