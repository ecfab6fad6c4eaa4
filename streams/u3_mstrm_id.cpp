// U3_MSTRM_ID: the stream ID of a material stream descriptor.
#include "descriptors.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_MSTRM_ID(const int64_t desc[16], int64_t id[2]) try {
  const auto w = u3::dpair(desc, u3::mdesc::kID);
  id[0] = w[0];
  id[1] = w[1];
} catch (...) {
  u3::escaped("U3_MSTRM_ID");
}
