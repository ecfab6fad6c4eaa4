// U3_MSTRM_ID: the stream ID of a material stream descriptor.
#include "descriptors.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_MSTRM_ID(const int64_t desc[16], int64_t id[2]) try {
  u3::mstrm_id(desc, id);
} catch (...) {
  u3::escaped("U3_MSTRM_ID");
}
