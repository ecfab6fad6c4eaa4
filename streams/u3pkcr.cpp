// U3PKCR: the blanks removed from the first N characters of a text, the others moved to the front.
//
// The characters that stay keep their order.
#include "u3frame.hpp"
#include "u3util.h"

namespace u3 {

namespace {

void squeeze_blanks(fint n, char *text) {
  fint out = 0;
  for (fint k = 0; k < n; ++k) {
    if (text[k] != ' ') text[out++] = text[k];
  }
  for (; out < n; ++out) text[out] = ' ';
}

}  // namespace

}  // namespace u3

// The hidden length is not used: the caller's N says how much is packed.
extern "C" void U3PKCR(const int64_t *n, char *text, u3_len /*text_len*/) {
  u3::squeeze_blanks(*n, text);
}
