// U3RPPF, u3rppf_c: sets the PF flag when FLAG is non-zero, clears it when 0.
#include "u3relutl.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3RPPF(int64_t *word, const int64_t *flag) try {
  u3::eqattr::set_flag(*word, u3::eqattr::kPF, *flag);
} catch (...) {
  u3::escaped("U3RPPF");
}

extern "C" void u3rppf_c(int64_t *word, int32_t flag) try {
  u3::eqattr::set_flag(*word, u3::eqattr::kPF, flag);
} catch (...) {
  u3::escaped("u3rppf_c");
}
