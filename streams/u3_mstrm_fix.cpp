// U3_MSTRM_FIX: marks every variable of a material stream fixed in its
// attribute word, through the EO framework.
#include "stream_layout.hpp"
#include "u3util.h"

extern "C" void U3_MSTRM_FIX(const int64_t desc[16], int64_t vattr[]) {
  const u3::MstrmLayout l = u3::mstrm_layout(desc);
  for (int64_t k = l.kf; k <= l.last(); ++k) U3FXV(&vattr[k - 1]);
}
