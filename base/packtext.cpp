// packtext.cpp: packing text into 4-character words, unpacking it, and
// cutting a packed text after a marker character.
#include "packtext.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace u3 {

void pack_text(std::string_view str, std::span<fint> words) {
  for (std::size_t i = 0; i < words.size(); ++i)
    words[i] = pack4(4 * i < str.size() ? str.substr(4 * i, 4) : std::string_view("    "));
}

void unpack_text(std::span<const fint> words, std::span<char> str) {
  std::fill(str.begin(), str.end(), ' ');
  for (std::size_t i = 0; i < words.size() && 4 * i < str.size(); ++i) {
    auto c = unpack4(words[i]);
    std::copy_n(c.begin(), std::min<std::size_t>(4, str.size() - 4 * i), str.begin() + 4 * i);
  }
}

namespace {

// Word and character (both 0-based) of the chosen occurrence of MARKER.
struct Position {
  std::size_t word;
  std::size_t ch;
};

// DST <- SRC, as many words as both have: their number.
std::size_t copy_words(std::span<const fint> src, std::span<fint> dst) {
  const std::size_t n = std::min(src.size(), dst.size());
  if (n > 0) std::memmove(dst.data(), src.data(), n * sizeof(fint));
  return n;
}

std::optional<Position> find_marker(char marker, Marker which, std::span<const fint> w) {
  const std::size_t n = w.size();
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t i = which == Marker::first ? k : n - 1 - k;
    auto c = unpack4(w[i]);
    for (std::size_t l = 0; l < 4; ++l) {
      std::size_t j = which == Marker::first ? l : 3 - l;
      if (c[j] == marker) return Position{i, j};
    }
  }
  return std::nullopt;
}

}  // namespace

void cut_after_marker(char marker, Marker which, std::span<const fint> src, std::span<fint> dst) {
  const std::size_t n = copy_words(src, dst);
  if (n == 0) return;
  auto at = find_marker(marker, which, dst.first(n));
  if (!at) return;

  // Output word k takes what follows the marker's character j in word m and
  // the first j characters of word m+1 (blank words beyond the end).  Word k
  // is written only after words m >= k have been read.
  const std::size_t j = at->ch + 1;  // characters of a word up to the marker
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t m = at->word + k;
    auto a = m < n ? unpack4(dst[m]) : unpack4(kBlankWord);
    auto b = m + 1 < n ? unpack4(dst[m + 1]) : unpack4(kBlankWord);
    std::array<char, 4> out;
    std::copy(a.begin() + j, a.end(), out.begin());
    std::copy_n(b.begin(), j, out.begin() + (4 - j));
    dst[k] = pack4(chars4(out));
  }
}

void unpack_after_marker(char marker, Marker which, std::span<const fint> words,
                         std::span<char> str) {
  std::fill(str.begin(), str.end(), ' ');
  auto at = find_marker(marker, which, words);
  // Characters of the text from (word m, character j) on, four from each word.
  std::size_t m = at ? at->word : 0, j = at ? at->ch + 1 : 0, out = 0;
  for (; m < words.size() && out < str.size(); ++m, j = 0) {
    auto c = unpack4(words[m]);
    for (; j < 4 && out < str.size(); ++j) str[out++] = c[j];
  }
}

void cut_after_marker(std::string_view ch, Marker which, std::span<const fint> src,
                      std::span<fint> dst) {
  if (ch.empty()) {
    copy_words(src, dst);
    return;
  }
  cut_after_marker(ch[0], which, src, dst);
}

}  // namespace u3
