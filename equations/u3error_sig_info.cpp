// U3ERROR_SIG_INFO: information text straight to the report unit, after an empty line.
//
// Every text line is written indented by six blanks.
#include "base/message.hpp"
#include "u3util.h"
#include "contain.hpp"

// KDIAG, NAME and CODE are accepted and ignored: there is no gate here, and
// no limit on the number of lines.
extern "C" void U3ERROR_SIG_INFO(const int64_t *, const char *, const int64_t *,
                                 const int64_t *nlines, const char lines[], u3_len,
                                 u3_len lines_len) try {
  const u3::fint n = *nlines;
  u3::report_blank_line();
  for (u3::fint i = 1; i <= n; ++i) u3::report_text_line(u3::fstr_elem(lines, lines_len, i));
} catch (...) {
  u3::escaped("U3ERROR_SIG_INFO");
}
