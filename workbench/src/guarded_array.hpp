// guarded_array.hpp: an array that u3run hands a model, laid between two
// guard zones of a sentinel, so that a model that writes past its end (or
// before its start) writes into u3run's own allocation, and the first word it
// wrote there is found after the call.
#ifndef U3RUN_GUARDED_ARRAY_HPP
#define U3RUN_GUARDED_ARRAY_HPP

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace u3run {

template <class T>
class GuardedArray {
  static_assert(sizeof(T) == sizeof(std::uint64_t), "the model's words are 8 bytes");

 public:
  // The zone after the array is as long as the array, and at least this
  // many words; the one before it this many (an index gone below 1).
  static constexpr std::size_t kMinGuard = 64;

  // The model's N words, copied from FROM.
  void hold(const T *from, std::size_t n) {
    shape(n);
    std::copy(from, from + n, data());
  }
  // The model's N words, each VALUE.
  void fill(std::size_t n, T value) {
    shape(n);
    std::fill(data(), data() + n, value);
  }

  T *data() { return store_.data() + kMinGuard; }
  const T *begin() const { return store_.data() + kMinGuard; }
  const T *end() const { return begin() + n_; }
  std::size_t size() const { return n_; }

  // The first word that the model wrote outside its N, numbered as the
  // model numbers its own 1 to N: N+1 and on past the end (the one nearest
  // the end), 0 and below before the start (the one nearest the start);
  // none when both zones are intact.  The zones are laid again, so that the
  // array serves another call.
  std::optional<std::int64_t> breach() {
    if (intact()) return std::nullopt;
    std::optional<std::int64_t> word;
    const T *first = begin();
    for (std::size_t k = 0; k < after() && !word; ++k)
      if (written(first[n_ + k])) word = static_cast<std::int64_t>(n_ + 1 + k);
    for (std::size_t k = 1; k <= kMinGuard && !word; ++k)
      if (written(*(first - k))) word = 1 - static_cast<std::int64_t>(k);
    lay_guards();
    return word;
  }

 private:
  // A signalling NaN's bits with a payload that no arithmetic yields.
  static constexpr std::uint64_t kSentinel = 0x7ff4a5c35a3cc35aULL;

  static bool written(T w) { return std::bit_cast<std::uint64_t>(w) != kSentinel; }
  std::size_t after() const { return std::max(n_, kMinGuard); }

  // Both zones as laid: each zone's first word the sentinel, and every
  // word the same as the next (one comparison of the zone with itself one
  // word on: the residuals' array is checked after every call).
  bool intact() const {
    auto same = [](const T *from, std::size_t n) {
      return !written(*from) && std::memcmp(from, from + 1, (n - 1) * sizeof(T)) == 0;
    };
    return same(store_.data(), kMinGuard) && same(begin() + n_, after());
  }

  void shape(std::size_t n) {
    if (n == n_ && !store_.empty()) return;
    // The zones and the array in one allocation: a size whose sum cannot be
    // had is refused, never wrapped round to a short allocation.
    if (n > (store_.max_size() - kMinGuard) / 2 - kMinGuard)
      throw std::length_error("an array of " + std::to_string(n) + " words cannot be allocated");
    n_ = n;
    store_.assign(kMinGuard + n_ + after(), T{});
    lay_guards();
  }
  void lay_guards() {
    const T s = std::bit_cast<T>(kSentinel);
    std::fill(store_.begin(), store_.begin() + static_cast<std::ptrdiff_t>(kMinGuard), s);
    std::fill(store_.begin() + static_cast<std::ptrdiff_t>(kMinGuard + n_), store_.end(), s);
  }

  std::vector<T> store_;
  std::size_t n_ = 0;
};

}  // namespace u3run

#endif
