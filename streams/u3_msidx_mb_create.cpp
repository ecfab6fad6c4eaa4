// U3_MSIDX_MB_CREATE: creates the MSIDX bead that keeps a component group.
#include "msidx.hpp"
#include "u3util.h"

extern "C" void U3_MSIDX_MB_CREATE(const int64_t cgid[2]) { u3::msidx::create(cgid); }
