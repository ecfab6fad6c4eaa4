// U3ERROR_SIG_INFO, u3error_sig_info_c: information text straight to the report unit, after an
//   empty line.
//
// Every text line is written indented by six blanks.
#include "base/message.hpp"
#include "u3util.h"
#include "base/ctext.hpp"
#include "contain.hpp"

// KDIAG, NAME and CODE are accepted and ignored: there is no gate here, and
// no limit on the number of lines.
namespace u3 {

void error_sig_info(const int64_t &nlines, const char lines[], u3_len lines_len) {
  const u3::fint n = nlines;
  u3::report_blank_line();
  for (u3::fint i = 1; i <= n; ++i) u3::report_text_line(u3::fstr_elem(lines, lines_len, i));
}

}  // namespace u3

extern "C" void U3ERROR_SIG_INFO(const int64_t *, const char *, const int64_t *,
                                 const int64_t *nlines, const char lines[], u3_len,
                                 u3_len lines_len) try {
  u3::error_sig_info(*nlines, lines, lines_len);
} catch (...) {
  u3::escaped("U3ERROR_SIG_INFO");
}

// KDIAG, NAME and CODE are ignored, as by U3ERROR_SIG_INFO.
extern "C" void u3error_sig_info_c(int32_t, const char *, int32_t, const char *text) try {
  u3::info(u3::SplitText(text).lines());
} catch (...) {
  u3::escaped("u3error_sig_info_c");
}
