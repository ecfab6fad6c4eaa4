// u3error_sig.cpp: messages of fixed severity (terminal, severe, error,
// warning, information code) through the engine's gate and buffer.
#include "message.hpp"
#include "u3util.h"

namespace {

// Shared body of the five entry points, which differ only in the severity they pass. lines_len is
// the length of one text line, not of the whole array.
void sig(u3::Severity s, const int64_t *kdiag, const char *name, const int64_t *code,
         const int64_t *nlines, const char *lines, u3_len name_len, u3_len lines_len) {
  // These three are dereferenced below. A null lines needs no test here, because FortranLines
  // turns it into an empty list and the message then has its code line alone.
  if (!kdiag || !code || !nlines) return;
  // The span passed on points into this object, so it has to live until signal returns. With
  // nlines = 12 it keeps the first nine.
  u3::FortranLines l(lines, *nlines, lines_len);
  u3::signal(s, *kdiag, u3::fstr(name, name_len), *code, l.span());
}

}  // namespace

extern "C" void U3ERROR_SIG_TERMINAL(const int64_t *kdiag, const char *name, const int64_t *code,
                                     const int64_t *nlines, const char lines[], u3_len name_len,
                                     u3_len lines_len) {
  sig(u3::Severity::terminal, kdiag, name, code, nlines, lines, name_len, lines_len);
}

extern "C" void U3ERROR_SIG_SEVERE(const int64_t *kdiag, const char *name, const int64_t *code,
                                   const int64_t *nlines, const char lines[], u3_len name_len,
                                   u3_len lines_len) {
  sig(u3::Severity::severe, kdiag, name, code, nlines, lines, name_len, lines_len);
}

extern "C" void U3ERROR_SIG_ERROR(const int64_t *kdiag, const char *name, const int64_t *code,
                                  const int64_t *nlines, const char lines[], u3_len name_len,
                                  u3_len lines_len) {
  sig(u3::Severity::error, kdiag, name, code, nlines, lines, name_len, lines_len);
}

// Level 3 is the last one that gets an "(Error code: " line, since signal_level switches the
// wording at 4.
extern "C" void U3ERROR_SIG_WARNING(const int64_t *kdiag, const char *name, const int64_t *code,
                                    const int64_t *nlines, const char lines[], u3_len name_len,
                                    u3_len lines_len) {
  sig(u3::Severity::warning, kdiag, name, code, nlines, lines, name_len, lines_len);
}

// Level 4 passes the same gate and buffer as the others, unlike u3::info, which writes straight to
// the report unit.
extern "C" void U3ERROR_SIG_ZQINFO(const int64_t *kdiag, const char *name, const int64_t *code,
                                   const int64_t *nlines, const char lines[], u3_len name_len,
                                   u3_len lines_len) {
  sig(u3::Severity::info, kdiag, name, code, nlines, lines, name_len, lines_len);
}
