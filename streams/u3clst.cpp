// U3CLST: sets a text to blanks over its whole length.
#include "u3frame.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3CLST(char *text, u3_len text_len) try {
  u3::fassign(text, text_len, {});
} catch (...) {
  u3::escaped("U3CLST");
}
