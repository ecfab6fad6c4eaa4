// count.hpp: counts summed and multiplied without overflow.
//
// A count that does not fit into an INTEGER is given as the largest INTEGER,
// kNoFit.  A caller that sizes an array with it has the allocation refused,
// loudly, instead of getting a small array that a wrapped count would give.
// The helpers take counts of 0 or more; a sum or product that passes the
// largest INTEGER is kNoFit, and kNoFit stays kNoFit when more is added.
#ifndef U3_FRAME_COUNT_HPP
#define U3_FRAME_COUNT_HPP

#include <cstdint>
#include <limits>

namespace u3 {

using fint = std::int64_t;

// The count that does not fit.
inline constexpr fint kNoFit = std::numeric_limits<fint>::max();

// A count as given, one below 0 counting as 0.
inline constexpr fint nonneg(fint n) { return n > 0 ? n : 0; }

// A + B, or kNoFit when the sum does not fit.
inline fint count_add(fint a, fint b) {
  fint s = 0;
  return __builtin_add_overflow(a, b, &s) ? kNoFit : s;
}

// A * B, or kNoFit when the product does not fit.
inline fint count_mul(fint a, fint b) {
  fint p = 0;
  return __builtin_mul_overflow(a, b, &p) ? kNoFit : p;
}

// Whether A + B + C + D, summed exactly (whatever their signs), is above 0.
inline bool sum_positive(fint a, fint b, fint c, fint d) {
  __extension__ typedef __int128 wide;
  return wide{a} + wide{b} + wide{c} + wide{d} > 0;
}

}  // namespace u3

#endif  // U3_FRAME_COUNT_HPP
