// U3_MSTRM_KH: the position in x of a material stream's molar enthalpy.
#include "stream_layout.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" int64_t U3_MSTRM_KH(const int64_t desc[16]) try {
  return u3::mstrm_kh(desc);
} catch (...) {
  return u3::escaped("U3_MSTRM_KH", int64_t{0});
}
