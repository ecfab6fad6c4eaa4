// U3_MSIDX_MB_DESTROY: releases the MSIDX bead with everything it holds.
#include "msidx.hpp"
#include "u3util.h"

extern "C" void U3_MSIDX_MB_DESTROY(void) { u3::msidx::destroy(); }
