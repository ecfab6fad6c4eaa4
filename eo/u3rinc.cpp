// U3RINC: 1 when the equation is included, else 0.
#include "u3relutl.hpp"
#include "u3util.h"

extern "C" int64_t U3RINC(const int64_t *word) { return u3::eqattr::included(*word) ? 1 : 0; }
