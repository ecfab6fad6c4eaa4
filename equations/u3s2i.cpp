// U3S2I: STR packed into NWORD 4-character words, blanks beyond its end.
#include "base/packtext.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3S2I(const char *str, const int64_t *nword, int64_t iwords[], u3_len str_len) try {
  u3::pack_text(u3::fstr(str, str_len), {iwords, u3::fcount(*nword)});
} catch (...) {
  u3::escaped("U3S2I");
}
