// U3_MSTRM_FIX: marks every variable of a material stream fixed in its
// attribute word, through the EO framework.
#include "mstrm.hpp"
#include "u3util.h"

extern "C" void U3_MSTRM_FIX(const int64_t desc[16], int64_t vattr[]) {
  const int64_t kf = u3::mstrm_kf(desc), ny = u3::mstrm_ny(desc);
  for (int64_t k = kf; k < kf + ny; ++k) U3FXV(&vattr[k - 1]);
}
