// U3_MSTRM_KFI: the position in x of a material stream's I-th component flow, KF + I - 1 always.
#include "stream_layout.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" int64_t U3_MSTRM_KFI(const int64_t desc[16], const int64_t *i) try {
  return u3::mstrm_kfi(desc, *i);
} catch (...) {
  return u3::escaped("U3_MSTRM_KFI", int64_t{0});
}
