// U3_MSIDX_MIDXBD: a common block; word 1 the bead number of the MSIDX bead, 0 while there is none.
#include "u3util.h"

// Zero at load.
int64_t U3_MSIDX_MIDXBD[2] = {};
