// U3RGSN: the residual sign of an equation: -1.0, +1.0 or 0.0.
#include "u3relutl.hpp"
#include "u3util.h"

extern "C" double U3RGSN(const int64_t *word) { return u3::eqattr::sign(*word); }
