// ctext.hpp: the text of the signalling entries for NUL-terminated text,
// split into the lines of a message.
//
// These entries take their arguments by value, as C passes them: a missing
// name or text (a null pointer) counts as an empty one.
#ifndef U3_BASE_CTEXT_HPP
#define U3_BASE_CTEXT_HPP

#include <array>
#include <cstring>
#include <span>
#include <string_view>

#include "message.hpp"

namespace u3 {

// TEXT split at its newlines into at most nine lines of 74 characters,
// blank-padded: characters beyond the 74th of a line are dropped, and
// reading stops at the ninth newline.  A text ending in a newline has an
// empty last line; an empty (or missing) text is one empty line.
class SplitText {
 public:
  explicit SplitText(const char *text);
  SplitText(const SplitText &) = delete;
  SplitText &operator=(const SplitText &) = delete;
  std::span<const std::string_view> lines() const { return {v_.data(), n_}; }

 private:
  std::array<char, kMsgMaxLines * kMsgWidth> buf_;
  std::array<std::string_view, kMsgMaxLines> v_;
  std::size_t n_ = 0;
};

// A NUL-terminated name, empty when missing.
inline std::string_view cname(const char *name) {
  return name ? std::string_view(name, std::strlen(name)) : std::string_view();
}

// A message of fixed severity from the C entries' arguments.
inline void signal_c(Severity s, std::int32_t kdiag, const char *name, std::int32_t code,
                     const char *text) {
  signal(s, kdiag, cname(name), code, SplitText(text).lines());
}

}  // namespace u3

#endif  // U3_BASE_CTEXT_HPP
