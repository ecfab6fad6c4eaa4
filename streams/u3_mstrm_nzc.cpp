// U3_MSTRM_NZC: the number of components of a material stream's component subset.
#include "stream_layout.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_MSTRM_NZC(const int64_t desc[16], int64_t *nzc) try {
  *nzc = u3::mstrm_nzc(desc);
} catch (...) {
  u3::escaped("U3_MSTRM_NZC");
}
