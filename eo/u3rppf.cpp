// U3RPPF: sets the PF flag when FLAG is non-zero, clears it when 0.
#include "u3relutl.hpp"
#include "u3util.h"

extern "C" void U3RPPF(int64_t *word, const int64_t *flag) {
  u3::eqattr::set_flag(*word, u3::eqattr::kPF, *flag);
}
