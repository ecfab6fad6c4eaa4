// U3RPTF, u3rptf_c: sets the TF flag when FLAG is non-zero, clears it when 0.
#include "u3relutl.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3RPTF(int64_t *word, const int64_t *flag) try {
  u3::eqattr::set_flag(*word, u3::eqattr::kTF, *flag);
} catch (...) {
  u3::escaped("U3RPTF");
}

extern "C" void u3rptf_c(int64_t *word, int32_t flag) try {
  u3::eqattr::set_flag(*word, u3::eqattr::kTF, flag);
} catch (...) {
  u3::escaped("u3rptf_c");
}
