// U3_MSTRM_KPH, U3_MSTRM_SET_KPH: the flash phase option of a material stream descriptor.
#include "descriptors.hpp"
#include "u3util.h"

extern "C" void U3_MSTRM_KPH(const int64_t desc[16], int64_t *kph) {
  *kph = u3::dword(desc, u3::mdesc::kKPH);
}

extern "C" void U3_MSTRM_SET_KPH(int64_t desc[16], const int64_t *kph) {
  u3::dword(desc, u3::mdesc::kKPH) = *kph;
}
