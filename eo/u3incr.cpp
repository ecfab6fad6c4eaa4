// U3INCR: marks an equation included (clears its exclusion bit).
#include "u3relutl.hpp"
#include "u3util.h"

extern "C" void U3INCR(int64_t *word) { u3::eqattr::include(*word); }
