// nearest.cpp: what to say of a name that is not known: the one it most
// likely meant, or those there are.
#include "nearest.hpp"

#include <algorithm>
#include <cctype>
#include <cstddef>

namespace u3run {
namespace {

// The cast to unsigned char is needed because toupper is undefined for negative values other than
// EOF, which a plain char can hold.
char folded(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// Levenshtein distance, one row at a time.
std::size_t distance(const std::string &a, const std::string &b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // Keeps the previous row's value at j - 1, which row itself loses once that place is
    // overwritten.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min(
          {row[j] + 1, row[j - 1] + 1, diagonal + (folded(a[i - 1]) == folded(b[j - 1]) ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string nearest(const std::string &word, const std::vector<std::string> &candidates) {
  if (word.empty()) return "";
  // Words of 1 or 2 letters give 0, of 3 or 4 give 1, longer ones 2. At 0 only a candidate that
  // differs in letter case alone can match.
  const std::size_t limit = std::min<std::size_t>(2, (word.size() - 1) / 2);
  std::string best;
  std::size_t best_distance = limit + 1;
  for (const std::string &c : candidates) {
    const std::size_t d = distance(word, c);
    // WORD itself is passed over, but for "water" the candidate "WATER" has distance 0 and is
    // offered.
    if (d < best_distance && c != word) {
      best = c;
      best_distance = d;
    }
  }
  return best;
}

}  // namespace

std::string suggestion(const std::string &word, const std::vector<std::string> &candidates,
                       const std::string &known_as) {
  const std::string n = nearest(word, candidates);
  std::string s = n.empty() ? "" : "did you mean '" + n + "'?";
  if (!known_as.empty() && !candidates.empty() && candidates.size() <= 12) {
    // The space goes in only when a guess stands before the list.
    s += (s.empty() ? "" : " ") + known_as + ": ";
    for (std::size_t k = 0; k < candidates.size(); ++k) s += (k ? ", " : "") + candidates[k];
  }
  return s.empty() ? "" : " (" + s + ")";
}

}  // namespace u3run
