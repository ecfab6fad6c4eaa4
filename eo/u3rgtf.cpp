// U3RGTF: 1 when the TF flag (bit 20) is set, else 0.
#include "u3relutl.hpp"
#include "u3util.h"

extern "C" int64_t U3RGTF(const int64_t *word) { return u3::eqattr::flag(*word, u3::eqattr::kTF); }
