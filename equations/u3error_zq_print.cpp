// u3error_zq_print.cpp: a message at a gate level given by the caller (0-3
// error code line, 4 and above information code line, negative none).
#include "message.hpp"
#include "u3util.h"

extern "C" void U3ERROR_ZQ_PRINT(const int64_t *kdiag, const int64_t *level, const int64_t *code,
                                 const char *name, const int64_t *nlines, const char lines[],
                                 u3_len name_len, u3_len lines_len) {
  if (!kdiag || !level || !code || !nlines) return;
  u3::FortranLines l(lines, *nlines, lines_len);
  u3::signal_level(*level, *kdiag, u3::fstr(name, name_len), *code, l.span());
}
