// U3ERROR_ZQ_PRINT: a message at the caller's gate level, with the code line that level asks for.
//
// Levels 0-3 carry an error code line, 4 and above an information code
// line, a negative level none.
#include "base/message.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3ERROR_ZQ_PRINT(const int64_t *kdiag, const int64_t *level, const int64_t *code,
                                 const char *name, const int64_t *nlines, const char lines[],
                                 u3_len name_len, u3_len lines_len) try {
  u3::signal_level(*level, *kdiag, u3::fstr(name, name_len), *code,
                   u3::FortranLines(lines, *nlines, lines_len).span());
} catch (...) {
  u3::escaped("U3ERROR_ZQ_PRINT");
}
