// U3_U3EOOPT: the library's EO options, a common block; word 3 the EO stream form.
#include "u3util.h"

// Zero at load.
int64_t U3_U3EOOPT[8] = {};
