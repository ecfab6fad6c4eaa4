// U3ERROR_SIG_ZQINFO: an information message, with an information code line, through the gate.
#include "base/message.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3ERROR_SIG_ZQINFO(const int64_t *kdiag, const char *name, const int64_t *code,
                                   const int64_t *nlines, const char lines[], u3_len name_len,
                                   u3_len lines_len) try {
  u3::signal(u3::Severity::info, *kdiag, u3::fstr(name, name_len), *code,
             u3::FortranLines(lines, *nlines, lines_len).span());
} catch (...) {
  u3::escaped("U3ERROR_SIG_ZQINFO");
}
