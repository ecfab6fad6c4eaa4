// U3_MSTRM_SET_STRMFORM: stores the stream form in a material stream descriptor.
#include "descriptors.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_MSTRM_SET_STRMFORM(int64_t desc[16], const int64_t *strmform) try {
  u3::set_mstrm_form(desc, *strmform);
} catch (...) {
  u3::escaped("U3_MSTRM_SET_STRMFORM");
}
