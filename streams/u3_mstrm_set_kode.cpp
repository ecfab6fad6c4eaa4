// U3_MSTRM_SET_KODE: stores the flash code in a material stream descriptor.
#include "descriptors.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_MSTRM_SET_KODE(int64_t desc[16], const int64_t *kode) try {
  u3::set_mstrm_kode(desc, *kode);
} catch (...) {
  u3::escaped("U3_MSTRM_SET_KODE");
}
