// mstrm.hpp: positions and values of a material stream's variables in x,
// from its descriptor, for the stream accessors, the stream-set operations
// and the balances built on them.
//
// Component-flow form (any STRMFORM but 1, 2, 3), offsets from KF:
//   i-1 flow of component i (i = 1..NZC), NZC total flow, NZC+1 molar
//   enthalpy, NZC+2 pressure.
// Fraction form (STRMFORM 1, 2, 3):
//   0 total flow, 1 temperature, 2 pressure, 3 molar enthalpy, 4 molar
//   volume, i+4 mole fraction of component i.
//
// Nothing here checks I against NZC or a position against the length of x:
// the caller keeps both in range.
#ifndef U3_STREAMS_MSTRM_HPP
#define U3_STREAMS_MSTRM_HPP

#include "descriptors.hpp"

namespace u3 {

// Variable type codes of a material stream's variables (EO framework).
namespace vtype {
inline constexpr fint molar_flow = 11;
inline constexpr fint molar_enthalpy = 6;
inline constexpr fint pressure = 20;
inline constexpr fint temperature = 22;
inline constexpr fint molar_volume = 43;
inline constexpr fint mole_fraction = 85;
}  // namespace vtype

inline fint mstrm_kf(const fint *desc) { return dword(desc, mdesc::kKF); }
inline fint mstrm_nzc(const fint *desc) { return dword(desc, mdesc::kNZC); }
inline fint mstrm_form(const fint *desc) { return dword(desc, mdesc::kSTRMFORM); }

// True in the fraction form (STRMFORM 1, 2 or 3).
inline bool is_fraction_form(const fint *desc) {
  const fint f = mstrm_form(desc);
  return f >= 1 && f <= 3;
}

// Position of the I-th component flow in the component-flow form: KF + I - 1
// in either form (in the fraction form it does not point at a component
// variable; use mstrm_kzi there).
inline fint mstrm_kfi(const fint *desc, fint i) { return mstrm_kf(desc) + i - 1; }

// Position of the total flow.
inline fint mstrm_kft(const fint *desc) {
  return is_fraction_form(desc) ? mstrm_kf(desc) : mstrm_kf(desc) + mstrm_nzc(desc);
}

// Position of the molar enthalpy.
inline fint mstrm_kh(const fint *desc) {
  return is_fraction_form(desc) ? mstrm_kf(desc) + 3 : mstrm_kf(desc) + mstrm_nzc(desc) + 1;
}

// Position of the pressure.
inline fint mstrm_kp(const fint *desc) {
  return is_fraction_form(desc) ? mstrm_kf(desc) + 2 : mstrm_kf(desc) + mstrm_nzc(desc) + 2;
}

// The missing-position marker MISSI (word 2 of PPEXEC_USER).
inline fint missing_position() { return cword(PPEXEC_USER, 2); }

// Position of the I-th mole fraction in the fraction form (KF + I + 4);
// MISSI in the component-flow form, which has no fraction variables.
inline fint mstrm_kzi(const fint *desc, fint i) {
  return is_fraction_form(desc) ? mstrm_kf(desc) + i + 4 : missing_position();
}

// Values in x (1-based).
inline double mstrm_ft(const fint *desc, const double *x) { return x[mstrm_kft(desc) - 1]; }
inline double mstrm_h(const fint *desc, const double *x) { return x[mstrm_kh(desc) - 1]; }
inline double mstrm_p(const fint *desc, const double *x) { return x[mstrm_kp(desc) - 1]; }

// Molar flow of the I-th component: total flow times the fraction in the
// fraction form, the component's flow variable otherwise.
inline double mstrm_fi(const fint *desc, const double *x, fint i) {
  if (is_fraction_form(desc)) return x[mstrm_kf(desc) - 1] * x[mstrm_kzi(desc, i) - 1];
  return x[mstrm_kfi(desc, i) - 1];
}

// Number of component flows of a stream class of NSUBST substreams:
// NCOMP for each substream of type 1 or 2, the second list's count for
// type 3.  A substream of any other type adds nothing and is reported as
// an inconsistency on standard output.
fint class_ncf(fint nsubst, const fint *subtype);

}  // namespace u3

#endif  // U3_STREAMS_MSTRM_HPP
