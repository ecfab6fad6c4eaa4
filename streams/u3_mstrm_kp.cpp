// U3_MSTRM_KP: the position in x of a material stream's pressure.
#include "stream_layout.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" int64_t U3_MSTRM_KP(const int64_t desc[16]) try {
  return u3::mstrm_kp(desc);
} catch (...) {
  return u3::escaped("U3_MSTRM_KP", int64_t{0});
}
