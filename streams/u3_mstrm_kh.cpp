// U3_MSTRM_KH: the position in x of a material stream's molar enthalpy.
#include "stream_layout.hpp"
#include "u3util.h"

extern "C" int64_t U3_MSTRM_KH(const int64_t desc[16]) { return u3::mstrm_kh(desc); }
