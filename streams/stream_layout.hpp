// stream_layout.hpp: where the variables of a material or information
// stream lie in x, from its descriptor: the stream forms, every position of
// both material layouts, and the number of variables of each kind of stream.
//
// A material stream's NY variables lie at KF .. KF + NY - 1.
// Component-flow form (any STRMFORM but 1, 2, 3), offsets from KF:
//   i-1 flow of component i (i = 1..NZC), NZC total flow, NZC+1 molar
//   enthalpy, NZC+2 pressure; NY = NZC + 3.
// Fraction form (STRMFORM 1, 2, 3):
//   0 total flow, 1 temperature, 2 pressure, 3 molar enthalpy, 4 molar
//   volume, i+4 mole fraction of component i; NY = NZC + 5.
// An information stream has one variable, at its KF.
//
// Nothing here checks I against NZC or a position against the length of x:
// the caller keeps both in range.
#ifndef U3_STREAMS_STREAM_LAYOUT_HPP
#define U3_STREAMS_STREAM_LAYOUT_HPP

#include "count.hpp"
#include "descriptors.hpp"

namespace u3 {

// True for the four stream forms, 0..3.
inline bool is_stream_form(fint form) { return form >= 0 && form <= 3; }

// True for the forms of the fraction layout, 1, 2 and 3; every other form
// has the component-flow layout.
inline bool is_fraction_form(fint form) { return form >= 1 && form <= 3; }

// The missing-position marker MISSI (word 2 of PPEXEC_USER).
inline fint missing_position() { return cword(PPEXEC_USER, 2); }

// The positions of one material stream's variables, from its first position
// KF, its number of components NZC and whether it has the fraction layout.
struct MstrmLayout {
  fint kf;
  fint nzc;
  bool fraction;

  // Number of variables; kNoFit when it does not fit.
  fint ny() const { return count_add(nzc, fraction ? 5 : 3); }
  // Position of the last variable (the first is KF).
  fint last() const { return kf + ny() - 1; }
  // Position of the I-th component's variable: its flow in the
  // component-flow form, its mole fraction in the fraction form.
  fint comp(fint i) const { return fraction ? kf + i + 4 : kf + i - 1; }
  fint ft() const { return fraction ? kf : kf + nzc; }
  fint h() const { return fraction ? kf + 3 : kf + nzc + 1; }
  fint p() const { return fraction ? kf + 2 : kf + nzc + 2; }
  // Temperature and molar volume: fraction form only, MISSI otherwise.
  fint t() const { return fraction ? kf + 1 : missing_position(); }
  fint v() const { return fraction ? kf + 4 : missing_position(); }
};

inline fint mstrm_kf(const fint *desc) { return dword(desc, mdesc::kKF); }
inline fint mstrm_nzc(const fint *desc) { return dword(desc, mdesc::kNZC); }
inline fint mstrm_form(const fint *desc) { return dword(desc, mdesc::kSTRMFORM); }

// True in the fraction form (STRMFORM 1, 2 or 3).
inline bool is_fraction_form(const fint *desc) { return is_fraction_form(mstrm_form(desc)); }

// The layout of the stream of material stream descriptor DESC.
inline MstrmLayout mstrm_layout(const fint *desc) {
  return {mstrm_kf(desc), mstrm_nzc(desc), is_fraction_form(desc)};
}

// Number of variables of a material stream: NZC + 5 in the fraction form,
// NZC + 3 otherwise (kNoFit when that does not fit).
inline fint mstrm_ny(const fint *desc) { return mstrm_layout(desc).ny(); }

// Position of the I-th component flow in the component-flow form, KF + I - 1,
// whatever the stream's form (in the fraction form it does not point at a
// component variable; use mstrm_kzi there).
inline fint mstrm_kfi(const fint *desc, fint i) {
  return MstrmLayout{mstrm_kf(desc), mstrm_nzc(desc), false}.comp(i);
}

// Positions of the total flow, the molar enthalpy and the pressure.
inline fint mstrm_kft(const fint *desc) { return mstrm_layout(desc).ft(); }
inline fint mstrm_kh(const fint *desc) { return mstrm_layout(desc).h(); }
inline fint mstrm_kp(const fint *desc) { return mstrm_layout(desc).p(); }

// Position of the I-th mole fraction in the fraction form (KF + I + 4);
// MISSI in the component-flow form, which has no fraction variables.
inline fint mstrm_kzi(const fint *desc, fint i) {
  const MstrmLayout l = mstrm_layout(desc);
  return l.fraction ? l.comp(i) : missing_position();
}

// The position of an information stream's only variable, and their number.
inline fint istrm_kf(const fint *desc) { return dword(desc, idesc::kKF); }
constexpr fint kIstrmNy = 1;

}  // namespace u3

#endif  // U3_STREAMS_STREAM_LAYOUT_HPP
