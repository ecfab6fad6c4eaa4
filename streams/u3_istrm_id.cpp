// U3_ISTRM_ID: the stream ID of an information stream descriptor.
#include "descriptors.hpp"
#include "u3util.h"

extern "C" void U3_ISTRM_ID(const int64_t desc[16], int64_t id[2]) {
  id[0] = u3::dword(desc, u3::idesc::kID);
  id[1] = u3::dword(desc, u3::idesc::kID + 1);
}
