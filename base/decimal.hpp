// decimal.hpp: short texts held in place, and a number in decimal for the
// text of a message or a name.
#ifndef U3_BASE_DECIMAL_HPP
#define U3_BASE_DECIMAL_HPP

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "u3frame.hpp"

namespace u3 {

// A short text held in place: a compacted identifier (at most 8
// characters) or a decimal number (at most 20).
template <std::size_t N>
class ShortText {
 public:
  std::string_view view() const { return std::string_view(c_.data(), n_); }
  operator std::string_view() const { return view(); }

 protected:
  std::array<char, N> c_{};
  std::size_t n_ = 0;
};

// N in decimal, without blanks or leading zeros.  A number is never cut or
// starred: all its digits are written, however many there are.
class Decimal : public ShortText<20> {
 public:
  explicit Decimal(fint n) {
    // Digits from the right, in an unsigned magnitude so that the most
    // negative number has one too.
    std::array<char, 20> b;
    std::size_t at = b.size();
    auto m = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    do {
      b[--at] = static_cast<char>('0' + m % 10);
      m /= 10;
    } while (m != 0);
    if (n < 0) b[--at] = '-';
    n_ = b.size() - at;
    std::copy(b.begin() + static_cast<std::ptrdiff_t>(at), b.end(), c_.begin());
  }
};

inline std::string decimal(fint n) { return std::string(Decimal(n).view()); }

}  // namespace u3

#endif  // U3_BASE_DECIMAL_HPP
