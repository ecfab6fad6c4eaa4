// u3error_sig_error_c: an error message from NUL-terminated text, as U3ERROR_SIG_ERROR gives it.
#include "base/ctext.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void u3error_sig_error_c(int32_t kdiag, const char *name, int32_t code,
                                    const char *text) try {
  u3::signal_c(u3::Severity::error, kdiag, name, code, text);
} catch (...) {
  u3::escaped("u3error_sig_error_c");
}
