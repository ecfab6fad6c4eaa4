// U3_ISTRM_ID: the stream ID of an information stream descriptor.
#include "descriptors.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_ISTRM_ID(const int64_t desc[16], int64_t id[2]) try {
  u3::istrm_id(desc, id);
} catch (...) {
  u3::escaped("U3_ISTRM_ID");
}
