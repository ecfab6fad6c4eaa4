// U3_MSTRM_KFI: the position in x of the I-th component flow of a material
// stream, KF + I - 1 whatever the form.
#include "stream_layout.hpp"
#include "u3util.h"

extern "C" int64_t U3_MSTRM_KFI(const int64_t desc[16], const int64_t *i) {
  return u3::mstrm_kfi(desc, *i);
}
