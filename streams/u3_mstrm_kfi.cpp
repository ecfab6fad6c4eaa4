// U3_MSTRM_KFI: the position in x of a material stream's I-th component flow, KF + I - 1 always.
#include "stream_layout.hpp"
#include "u3util.h"

extern "C" int64_t U3_MSTRM_KFI(const int64_t desc[16], const int64_t *i) {
  return u3::mstrm_kfi(desc, *i);
}
