// U3ERROR_SIG_SEVERE, u3error_sig_severe_c: a severe message, with an error code line, through the
//   engine's gate.
#include "base/message.hpp"
#include "u3util.h"
#include "base/ctext.hpp"
#include "contain.hpp"

// Both entry points signal at severe level and differ only in how text arrives: one takes a
// counted array of fixed-length lines with the string lengths passed last, the other
// NUL-terminated text with arguments by value. An exception from either ends in escaped.
extern "C" void U3ERROR_SIG_SEVERE(const int64_t *kdiag, const char *name, const int64_t *code,
                                   const int64_t *nlines, const char lines[], u3_len name_len,
                                   u3_len lines_len) try {
  u3::signal(u3::Severity::severe, *kdiag, u3::fstr(name, name_len), *code,
             u3::FortranLines(lines, *nlines, lines_len).span());
} catch (...) {
  u3::escaped("U3ERROR_SIG_SEVERE");
}

extern "C" void u3error_sig_severe_c(int32_t kdiag, const char *name, int32_t code,
                                     const char *text) try {
  u3::signal_c(u3::Severity::severe, kdiag, name, code, text);
} catch (...) {
  u3::escaped("u3error_sig_severe_c");
}
