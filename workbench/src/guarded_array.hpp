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
#include <optional>
#include <vector>

namespace u3run {

template <class T>
class GuardedArray {
  static_assert(sizeof(T) == sizeof(std::uint64_t), "the model's words are 8 bytes");

 public:
  // Each guard zone is as long as the array, and at least this many words.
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

  T *data() { return store_.data() + guard_; }
  const T *begin() const { return store_.data() + guard_; }
  const T *end() const { return begin() + n_; }
  std::size_t size() const { return n_; }

  // The first word that the model wrote outside its N, numbered as the
  // model numbers its own 1 to N: N+1 and on past the end (the one nearest
  // the end), 0 and below before the start (the one nearest the start);
  // none when both zones are intact.  The zones are laid again, so that the
  // array serves another call.
  std::optional<std::int64_t> breach() {
    std::optional<std::int64_t> word;
    const auto n = static_cast<std::int64_t>(n_), g = static_cast<std::int64_t>(guard_);
    for (std::int64_t k = 0; k < g && !word; ++k)
      if (written(guard_ + n_ + static_cast<std::size_t>(k))) word = n + 1 + k;
    for (std::int64_t k = 0; k < g && !word; ++k)
      if (written(guard_ - 1 - static_cast<std::size_t>(k))) word = -k;
    if (word) lay_guards();
    return word;
  }

 private:
  // A signalling NaN's bits with a payload that no arithmetic yields.
  static constexpr std::uint64_t kSentinel = 0x7ff4a5c35a3cc35aULL;

  bool written(std::size_t at) const { return std::bit_cast<std::uint64_t>(store_[at]) != kSentinel; }

  void shape(std::size_t n) {
    if (n == n_ && !store_.empty()) return;
    n_ = n;
    guard_ = std::max(n, kMinGuard);
    store_.assign(n_ + 2 * guard_, T{});
    lay_guards();
  }
  void lay_guards() {
    const T s = std::bit_cast<T>(kSentinel);
    std::fill(store_.begin(), store_.begin() + static_cast<std::ptrdiff_t>(guard_), s);
    std::fill(store_.end() - static_cast<std::ptrdiff_t>(guard_), store_.end(), s);
  }

  std::vector<T> store_;
  std::size_t n_ = 0, guard_ = 0;
};

}  // namespace u3run

#endif
