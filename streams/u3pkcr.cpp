// U3PKCR: the blanks removed from the first N characters of a text, the others moved to the front.
//
// The characters that stay keep their order.
#include "u3frame.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

namespace {

void squeeze_blanks(std::span<char> text) {
  std::size_t out = 0;
  for (char c : text) {
    if (c != ' ') text[out++] = c;
  }
  for (; out < text.size(); ++out) text[out] = ' ';
}

}  // namespace

}  // namespace u3

// The hidden length is not used: the caller's N says how much is packed (a
// missing text, none).
extern "C" void U3PKCR(const int64_t *n, char *text, u3_len /*text_len*/) try {
  u3::squeeze_blanks(u3::fout(text, *n));
} catch (...) {
  u3::escaped("U3PKCR");
}
