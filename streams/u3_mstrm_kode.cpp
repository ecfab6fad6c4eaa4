// U3_MSTRM_KODE: the flash code of a material stream descriptor.
#include "descriptors.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_MSTRM_KODE(const int64_t desc[16], int64_t *kode) try {
  *kode = u3::mstrm_kode(desc);
} catch (...) {
  u3::escaped("U3_MSTRM_KODE");
}
