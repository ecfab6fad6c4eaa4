// text.cpp: the engine's text services: trimmed length, upper case, and
// texts to and from packed words of four characters and four blanks.
#include <cstdint>
#include <cstring>

#include "u3host.h"

namespace {


int64_t count(const int64_t *n) { return n && *n > 0 ? *n : 0; }
int64_t length(int64_t len) { return len > 0 ? len : 0; }

// Word holding characters FROM..FROM+3 of STR (blank beyond LEN), then four blanks.
int64_t pack(const char *str, int64_t len, int64_t from) {
  char b[8];
  std::memset(b, ' ', 8);
  for (int64_t k = 0; k < 4; ++k)
    if (str && from + k < len) b[k] = str[from + k];
  int64_t w;
  std::memcpy(&w, b, 8);
  return w;
}

}  // namespace

extern "C" {

int64_t DMS_STRLEN(const char *str, int64_t str_len) {
  int64_t n = str ? length(str_len) : 0;
  while (n > 0 && str[n - 1] == ' ') --n;
  return n;
}

void DMS_STRUPR(char *str, int64_t str_len) {
  int64_t n = str ? length(str_len) : 0;
  for (int64_t i = 0; i < n; ++i)
    if (str[i] >= 'a' && str[i] <= 'z') str[i] = static_cast<char>(str[i] - 'a' + 'A');
}

// NCHAR characters (blank beyond the text's end) into (NCHAR+3)/4 words.
void DMS_CS2INT(const char *str, int64_t *iwords, const int64_t *nchar, int64_t str_len) {
  int64_t nc = count(nchar);
  if (!iwords) return;
  int64_t len = length(str_len);
  for (int64_t w = 0; w < (nc + 3) / 4; ++w) {
    // Characters past NCHAR are blanks even where the text goes on.
    int64_t word = pack(str, len < nc ? len : nc, 4 * w);
    iwords[w] = word;
  }
}

void IU_STR2I4(const char *str, int64_t *iwords, const int64_t *nword, int64_t str_len) {
  int64_t nw = count(nword);
  if (!iwords) return;
  for (int64_t w = 0; w < nw; ++w) iwords[w] = pack(str, length(str_len), 4 * w);
}

// The first min(NCHAR, length) characters from the words' first four bytes;
// the rest of STR blank.
void IU_I42STR(const int64_t *iwords, char *str, const int64_t *nchar, int64_t str_len) {
  int64_t len = str ? length(str_len) : 0;
  int64_t nc = count(nchar);
  if (nc > len) nc = len;
  if (!iwords) nc = 0;
  for (int64_t i = 0; i < nc; ++i) {
    char b[8];
    std::memcpy(b, &iwords[i / 4], 8);
    str[i] = b[i % 4];
  }
  if (len > nc) std::memset(str + nc, ' ', static_cast<std::size_t>(len - nc));
}

}  // extern "C"

