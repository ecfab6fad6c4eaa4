// u3relutl.hpp: the fields of an EO equation's attribute word.
//
// One 64-bit word per equation, bit 0 the least significant:
//   bit  0      exclusion bit: 0 included, 1 excluded
//   bits 1-3    math type 0..5
//   bits 4-5    residual sign: 0 zero or not set, 1 negative, 2 positive (3 reads as zero)
//   bits 6-9    precondition 1, specification + 1 (0: not set)
//   bits 10-13  precondition 2, specification + 1
//   bits 14-16  precondition 1, connection state
//   bits 17-19  precondition 2, connection state
//   bit 20, 21, 22  the TF, PF and LN flags
// Bits 23-63 are not these routines' and are kept by every setter.  A word
// of zeros is an included equation of math type 0 with nothing else set.
//
// Values come in as 64-bit integers whichever twin the caller uses, so that
// a range check sees the value as given, never one cut to 32 bits.
#ifndef U3_EO_U3RELUTL_HPP
#define U3_EO_U3RELUTL_HPP

#include "u3frame.hpp"

namespace u3::eqattr {

// A field of the word: its lowest bit and its width.
struct Field {
  int shift;
  int width;
  constexpr std::uint64_t mask() const { return ((std::uint64_t{1} << width) - 1) << shift; }
};

inline constexpr Field kExcluded{0, 1};
inline constexpr Field kMathType{1, 3};
inline constexpr Field kSign{4, 2};
inline constexpr Field kTF{20, 1};
inline constexpr Field kPF{21, 1};
inline constexpr Field kLN{22, 1};

// The two preconditions: specification and connection fields of each.
struct Precondition {
  Field spec;
  Field conn;
  const char *name;  // the setter's name in its assertion lines
};
inline constexpr Precondition kPrecon1{{6, 4}, {14, 3}, "u3r_set_precon1"};
inline constexpr Precondition kPrecon2{{10, 4}, {17, 3}, "u3r_set_precon2"};

// The ends of the framework's ranges.
inline constexpr fint kVarCalc = 0, kVarInitial = 7;                 // specifications
inline constexpr fint kVarNotConnected = 0, kVarConnectedParam = 4;  // connection states
inline constexpr fint kMaxMathType = 5;
// Math type of the equations that a compressed equation set leaves out.
inline constexpr fint kMathTypeLeftOut = 5;

// Sign codes of bits 4-5.
inline constexpr fint kSignNegative = 1, kSignPositive = 2;

inline fint get(fint word, Field f) {
  return static_cast<fint>((static_cast<std::uint64_t>(word) & f.mask()) >> f.shift);
}
// VALUE's low bits (the field's width) into the field; every other bit kept.
inline void put(fint &word, Field f, fint value) {
  const std::uint64_t w = static_cast<std::uint64_t>(word);
  const std::uint64_t v = (static_cast<std::uint64_t>(value) << f.shift) & f.mask();
  word = static_cast<fint>((w & ~f.mask()) | v);
}

inline bool included(fint word) { return get(word, kExcluded) == 0; }
inline void include(fint &word) { put(word, kExcluded, 0); }
inline void exclude(fint &word) { put(word, kExcluded, 1); }
inline fint math_type(fint word) { return get(word, kMathType); }

// Whether a compressed equation set keeps the equation: included, and of a
// math type other than 5.
inline bool kept_in_compressed_set(fint word) {
  return included(word) && math_type(word) != kMathTypeLeftOut;
}

// Math type MT into bits 1-3; one outside 0..5 (taken as unsigned, so that a
// negative one is outside too) is refused with the message on the history
// device, the word unchanged.
void set_math_type(fint &word, fint mt);

// -1.0, +1.0 or 0.0 from the sign field.
inline double sign(fint word) {
  const fint s = get(word, kSign);
  return s == kSignNegative ? -1.0 : s == kSignPositive ? 1.0 : 0.0;
}
// The sign of VALUE: 0 for zero, either signed zero and a value that is not
// a number.
inline void set_sign(fint &word, double value) {
  put(word, kSign, value < 0.0 ? kSignNegative : value > 0.0 ? kSignPositive : 0);
}

inline fint flag(fint word, Field f) { return get(word, f); }
inline void set_flag(fint &word, Field f, fint on) { put(word, f, on != 0 ? 1 : 0); }

// The specification (-1 when none was set) and the connection state.
struct PreconditionValue {
  fint spec;
  fint conn;
};
inline PreconditionValue precondition(fint word, const Precondition &p) {
  return {get(word, p.spec) - 1, get(word, p.conn)};
}
// SPEC and CONN into precondition P.  A value outside its range writes its
// assertion line on standard error and the call goes on: the field then
// gets the value's low bits, so that the word's other fields stay as they were.
void set_precondition(fint &word, const Precondition &p, fint spec, fint conn);

// sqrt of the sum of R(i)^2 over the N equations that are included and of
// math type 0; 0.0 for N <= 0.  Residuals whose squares would overflow are
// summed scaled by the largest of them, so that a finite norm stays finite.
double residual_norm(fint n, const double *r, const fint *a);

}  // namespace u3::eqattr

#endif  // U3_EO_U3RELUTL_HPP
