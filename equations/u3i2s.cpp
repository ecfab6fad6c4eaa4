// U3I2S: NWORD 4-character words unpacked into STR, blanked first, as much of them as it holds.
#include "base/packtext.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3I2S(const int64_t *nword, const int64_t iwords[], char *str, u3_len str_len) try {
  u3::unpack_text({iwords, u3::fcount(*nword)}, u3::fout(str, str_len));
} catch (...) {
  u3::escaped("U3I2S");
}
