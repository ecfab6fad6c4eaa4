// U3_MSIDX_MB_DESTROY: releases the MSIDX bead with everything it holds.
#include "msidx.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_MSIDX_MB_DESTROY(void) try {
  u3::msidx::destroy();
} catch (...) {
  u3::escaped("U3_MSIDX_MB_DESTROY");
}
