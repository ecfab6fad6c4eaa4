// U3_MSTRM_STRMFORM, U3_MSTRM_SET_STRMFORM: the stream form of a material stream descriptor.
#include "descriptors.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_MSTRM_STRMFORM(const int64_t desc[16], int64_t *strmform) try {
  *strmform = u3::dword(desc, u3::mdesc::kSTRMFORM);
} catch (...) {
  u3::escaped("U3_MSTRM_STRMFORM");
}

extern "C" void U3_MSTRM_SET_STRMFORM(int64_t desc[16], const int64_t *strmform) try {
  u3::dword(desc, u3::mdesc::kSTRMFORM) = *strmform;
} catch (...) {
  u3::escaped("U3_MSTRM_SET_STRMFORM");
}
