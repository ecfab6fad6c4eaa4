// U3_MSTRM_NY: the number of variables of a material stream.
#include "stream_layout.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_MSTRM_NY(const int64_t desc[16], int64_t *ny) try {
  *ny = u3::mstrm_ny(desc);
} catch (...) {
  u3::escaped("U3_MSTRM_NY");
}
