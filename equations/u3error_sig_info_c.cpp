// u3error_sig_info_c: information text from NUL-terminated text, as U3ERROR_SIG_INFO writes it.
#include "base/ctext.hpp"
#include "u3util.h"
#include "contain.hpp"

// KDIAG, NAME and CODE are ignored, as by U3ERROR_SIG_INFO.
extern "C" void u3error_sig_info_c(int32_t, const char *, int32_t, const char *text) try {
  u3::info(u3::SplitText(text).lines());
} catch (...) {
  u3::escaped("u3error_sig_info_c");
}
