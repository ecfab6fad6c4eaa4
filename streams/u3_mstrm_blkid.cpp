// U3_MSTRM_BLKID: the block ID of a material stream descriptor (two zero words for none).
#include "descriptors.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_MSTRM_BLKID(const int64_t desc[16], int64_t blkid[2]) try {
  u3::mstrm_blkid(desc, blkid);
} catch (...) {
  u3::escaped("U3_MSTRM_BLKID");
}
