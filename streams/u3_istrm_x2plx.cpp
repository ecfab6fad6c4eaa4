// U3_ISTRM_X2PLX: an information stream's value from x at KF; with a block
// ID in the descriptor also into the engine's storage of the stream.
#include "descriptors.hpp"
#include "istrm_store.hpp"
#include "stream_layout.hpp"
#include "u3util.h"

namespace u3 {

namespace {

void istrm_x2plx(const fint *desc, double &value, const double *x) {
  const double v = farray<const double>{x}(istrm_kf(desc));
  value = v;

  const fint blkid[2] = {dword(desc, idesc::kBLKID), dword(desc, idesc::kBLKID + 1)};
  if (blkid[0] == 0 && blkid[1] == 0) return;
  const fint iblk = DMS_FIBLK(blkid);
  if (iblk <= 0) return;

  const fint id[2] = {dword(desc, idesc::kID), dword(desc, idesc::kID + 1)};
  const fint iopt = 0, ikind = 2;
  fint istrm = 0, iport = 0, idir = 0, ipos = 0;
  PDFBLK_FIND_STREAM(&iblk, id, &iopt, &ikind, &istrm, &iport, &idir, &ipos);
  if (istrm <= 0) return;
  store_istrm_value(istrm, v);
}

}  // namespace

}  // namespace u3

extern "C" void U3_ISTRM_X2PLX(const int64_t desc[16], double *value, const double x[]) {
  u3::istrm_x2plx(desc, *value, x);
}
