// U3RGLN: 1 when the LN flag (bit 22) is set, else 0.
#include "u3relutl.hpp"
#include "u3util.h"

extern "C" int64_t U3RGLN(const int64_t *word) { return u3::eqattr::flag(*word, u3::eqattr::kLN); }
