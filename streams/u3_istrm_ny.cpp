// U3_ISTRM_NY: the number of variables of an information stream, always 1.
#include "stream_layout.hpp"
#include "u3util.h"

extern "C" void U3_ISTRM_NY(int64_t *ny) { *ny = u3::kIstrmNy; }
