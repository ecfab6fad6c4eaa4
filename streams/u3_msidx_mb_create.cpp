// U3_MSIDX_MB_CREATE: creates the MSIDX bead that keeps a component group.
#include "msidx.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_MSIDX_MB_CREATE(const int64_t cgid[2]) try {
  u3::msidx::create(cgid);
} catch (...) {
  u3::escaped("U3_MSIDX_MB_CREATE");
}
