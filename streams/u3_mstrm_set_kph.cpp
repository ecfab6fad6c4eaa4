// U3_MSTRM_SET_KPH: stores the flash phase option in a material stream descriptor.
#include "descriptors.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_MSTRM_SET_KPH(int64_t desc[16], const int64_t *kph) try {
  u3::set_mstrm_kph(desc, *kph);
} catch (...) {
  u3::escaped("U3_MSTRM_SET_KPH");
}
