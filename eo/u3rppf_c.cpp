// u3rppf_c: sets the PF flag when FLAG is non-zero, clears it when 0; by-value twin of U3RPPF.
#include "u3relutl.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void u3rppf_c(int64_t *word, int32_t flag) try {
  u3::eqattr::set_flag(*word, u3::eqattr::kPF, flag);
} catch (...) {
  u3::escaped("u3rppf_c");
}
