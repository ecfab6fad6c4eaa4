// u3incr_c: marks an equation included (clears its exclusion bit); by-value twin of U3INCR.
#include "u3relutl.hpp"
#include "u3util.h"

extern "C" void u3incr_c(int64_t *word) { u3::eqattr::include(*word); }
