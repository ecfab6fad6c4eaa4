// U3_MSTRM_KFT: the position in x of a material stream's total flow.
#include "stream_layout.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" int64_t U3_MSTRM_KFT(const int64_t desc[16]) try {
  return u3::mstrm_kft(desc);
} catch (...) {
  return u3::escaped("U3_MSTRM_KFT", int64_t{0});
}
