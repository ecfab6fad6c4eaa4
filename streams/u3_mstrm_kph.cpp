// U3_MSTRM_KPH, U3_MSTRM_SET_KPH: the flash phase option of a material stream descriptor.
#include "descriptors.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_MSTRM_KPH(const int64_t desc[16], int64_t *kph) try {
  *kph = u3::dword(desc, u3::mdesc::kKPH);
} catch (...) {
  u3::escaped("U3_MSTRM_KPH");
}

extern "C" void U3_MSTRM_SET_KPH(int64_t desc[16], const int64_t *kph) try {
  u3::dword(desc, u3::mdesc::kKPH) = *kph;
} catch (...) {
  u3::escaped("U3_MSTRM_SET_KPH");
}
