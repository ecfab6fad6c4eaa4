// The library's exported common blocks: the EO options and the MSIDX bead number.
#include "u3util.h"

// Word 3: the EO stream form.  Zero at load.
int64_t U3_U3EOOPT[8] = {};
// Word 1: bead number of the MSIDX bead, 0 while there is none.  Zero at load.
int64_t U3_MSIDX_MIDXBD[2] = {};
