// U3_MSTRM_KODE, U3_MSTRM_SET_KODE: the flash code of a material stream descriptor.
#include "descriptors.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_MSTRM_KODE(const int64_t desc[16], int64_t *kode) try {
  *kode = u3::dword(desc, u3::mdesc::kKODE);
} catch (...) {
  u3::escaped("U3_MSTRM_KODE");
}

extern "C" void U3_MSTRM_SET_KODE(int64_t desc[16], const int64_t *kode) try {
  u3::dword(desc, u3::mdesc::kKODE) = *kode;
} catch (...) {
  u3::escaped("U3_MSTRM_SET_KODE");
}
