// u3i2s.cpp: NWORD 4-character words unpacked into STR, which is blanked
// first and receives only as much of the text as it holds.
#include "packtext.hpp"
#include "u3util.h"

extern "C" void U3I2S(const int64_t *nword, const int64_t iwords[], char *str, u3_len str_len) {
  if (!str) return;
  std::size_t nw = nword && *nword > 0 && iwords ? static_cast<std::size_t>(*nword) : 0;
  u3::unpack_text({iwords, nw}, {str, u3::clen(str_len)});
}
