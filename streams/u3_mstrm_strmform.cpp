// U3_MSTRM_STRMFORM: the stream form of a material stream descriptor.
#include "stream_layout.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_MSTRM_STRMFORM(const int64_t desc[16], int64_t *strmform) try {
  *strmform = u3::mstrm_form(desc);
} catch (...) {
  u3::escaped("U3_MSTRM_STRMFORM");
}
