// U3UNCR: marks an equation excluded (sets its exclusion bit).
#include "u3relutl.hpp"
#include "u3util.h"

extern "C" void U3UNCR(int64_t *word) { u3::eqattr::exclude(*word); }
