// U3_MSTRM_KFT: the position in x of a material stream's total flow.
#include "stream_layout.hpp"
#include "u3util.h"

extern "C" int64_t U3_MSTRM_KFT(const int64_t desc[16]) { return u3::mstrm_kft(desc); }
