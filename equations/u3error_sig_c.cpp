// u3error_sig_c.cpp: the signalling routines for NUL-terminated text whose
// lines are separated by newlines, with 32-bit arguments by value.
#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string_view>

#include "message.hpp"
#include "u3util.h"

namespace {

// TEXT split at its newlines into at most nine lines of 74 characters,
// blank-padded: characters beyond the 74th of a line are dropped, and
// reading stops at the ninth newline.  A text ending in a newline has an
// empty last line; an empty (or missing) text is one empty line.
class SplitText {
 public:
  explicit SplitText(const char *text) {
    buf_.fill(' ');
    std::size_t line = 0, col = 0;
    for (const char *p = text; p && *p; ++p) {
      if (*p == '\n') {
        if (++line == u3::kMsgMaxLines) break;
        col = 0;
      } else if (col < u3::kMsgWidth) {
        buf_[line * u3::kMsgWidth + col++] = *p;
      }
    }
    n_ = std::min(line + 1, u3::kMsgMaxLines);
    for (std::size_t i = 0; i < n_; ++i)
      v_[i] = std::string_view(buf_.data() + i * u3::kMsgWidth, u3::kMsgWidth);
  }
  SplitText(const SplitText &) = delete;
  SplitText &operator=(const SplitText &) = delete;
  std::span<const std::string_view> lines() const { return {v_.data(), n_}; }

 private:
  std::array<char, u3::kMsgMaxLines * u3::kMsgWidth> buf_;
  std::array<std::string_view, u3::kMsgMaxLines> v_;
  std::size_t n_ = 0;
};

std::string_view cname(const char *name) {
  return name ? std::string_view(name, std::strlen(name)) : std::string_view();
}

void sig_c(u3::Severity s, int32_t kdiag, const char *name, int32_t code, const char *text) {
  SplitText t(text);
  u3::signal(s, kdiag, cname(name), code, t.lines());
}

}  // namespace

extern "C" void u3error_sig_terminal_c(int32_t kdiag, const char *name, int32_t code, const char *text) {
  sig_c(u3::Severity::terminal, kdiag, name, code, text);
}

extern "C" void u3error_sig_severe_c(int32_t kdiag, const char *name, int32_t code, const char *text) {
  sig_c(u3::Severity::severe, kdiag, name, code, text);
}

extern "C" void u3error_sig_error_c(int32_t kdiag, const char *name, int32_t code, const char *text) {
  sig_c(u3::Severity::error, kdiag, name, code, text);
}

extern "C" void u3error_sig_warning_c(int32_t kdiag, const char *name, int32_t code, const char *text) {
  sig_c(u3::Severity::warning, kdiag, name, code, text);
}

// KDIAG, NAME and CODE are ignored, as by U3ERROR_SIG_INFO.
extern "C" void u3error_sig_info_c(int32_t, const char *, int32_t, const char *text) {
  SplitText t(text);
  u3::info(t.lines());
}
