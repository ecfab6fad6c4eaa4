// text.cpp: the engine's text services: trimmed length, upper case, and
// texts to and from packed words of four characters and four blanks.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "u3host.hpp"

namespace {

int64_t count(const int64_t *n) { return n && *n > 0 ? *n : 0; }
int64_t length(int64_t len) { return len > 0 ? len : 0; }

}  // namespace

namespace u3host {

// The words full of text first, then the one the text ends in, then the blank ones.
void pack_text(std::string_view text, std::int64_t *words, std::int64_t nword) {
  const auto len = static_cast<std::int64_t>(text.size());
  const std::int64_t nw = nword > 0 ? nword : 0;
  const std::int64_t full = len / 4 < nw ? len / 4 : nw;
  for (std::int64_t w = 0; w < full; ++w) {
    std::int64_t word = kBlankWord;
    std::memcpy(&word, text.data() + 4 * w, 4);
    words[w] = word;
  }
  std::int64_t w = full;
  if (w < nw && 4 * w < len) {
    std::int64_t word = kBlankWord;
    std::memcpy(&word, text.data() + 4 * w, static_cast<std::size_t>(len - 4 * w));
    words[w++] = word;
  }
  for (; w < nw; ++w) words[w] = kBlankWord;
}

std::vector<std::int64_t> packed_text(std::string_view text, std::int64_t nword) {
  std::vector<std::int64_t> w(static_cast<std::size_t>(nword > 0 ? nword : 0));
  pack_text(text, w.data(), nword);
  return w;
}

std::string unpacked_text(const std::int64_t *words, std::int64_t nword) {
  std::string s(static_cast<std::size_t>(4 * (nword > 0 ? nword : 0)), ' ');
  for (std::int64_t i = 0; words != nullptr && i < nword; ++i)
    std::memcpy(s.data() + 4 * i, &words[i], 4);
  return s;
}

}  // namespace u3host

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
  // Characters past NCHAR are blanks even where the text goes on.
  if (!str) len = 0;
  u3host::pack_text(std::string_view(str, static_cast<std::size_t>(len < nc ? len : nc)), iwords,
                    nc / 4 + (nc % 4 != 0));
}

void IU_STR2I4(const char *str, int64_t *iwords, const int64_t *nword, int64_t str_len) {
  if (!iwords) return;
  const int64_t len = str ? length(str_len) : 0;
  u3host::pack_text(std::string_view(str, static_cast<std::size_t>(len)), iwords, count(nword));
}

// The first min(NCHAR, length) characters from the words' first four bytes;
// the rest of STR blank.
void IU_I42STR(const int64_t *iwords, char *str, const int64_t *nchar, int64_t str_len) {
  int64_t len = str ? length(str_len) : 0;
  int64_t nc = count(nchar);
  if (nc > len) nc = len;
  if (!iwords) nc = 0;
  for (int64_t i = 0; i < nc; i += 4) {
    const int64_t n = nc - i < 4 ? nc - i : 4;
    std::memcpy(str + i, &iwords[i / 4], static_cast<std::size_t>(n));
  }
  if (len > nc) std::memset(str + nc, ' ', static_cast<std::size_t>(len - nc));
}

}  // extern "C"

