// ctext.cpp: NUL-terminated text split into the lines of a message.
#include "ctext.hpp"

#include <algorithm>

namespace u3 {

SplitText::SplitText(const char *text) {
  buf_.fill(' ');
  std::size_t line = 0, col = 0;
  for (const char *p = text; p && *p; ++p) {
    if (*p == '\n') {
      if (++line == kMsgMaxLines) break;
      col = 0;
    } else if (col < kMsgWidth) {
      buf_[line * kMsgWidth + col++] = *p;
    }
  }
  n_ = std::min(line + 1, kMsgMaxLines);
  for (std::size_t i = 0; i < n_; ++i)
    v_[i] = std::string_view(buf_.data() + i * kMsgWidth, kMsgWidth);
}

}  // namespace u3
