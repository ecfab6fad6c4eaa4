// U3_MSTRM_KPH: the flash phase option of a material stream descriptor.
#include "descriptors.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_MSTRM_KPH(const int64_t desc[16], int64_t *kph) try {
  *kph = u3::mstrm_kph(desc);
} catch (...) {
  u3::escaped("U3_MSTRM_KPH");
}
