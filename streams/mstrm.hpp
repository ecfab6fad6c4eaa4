// mstrm.hpp: the values of a material stream's variables in x and their
// variable type codes, for the stream accessors, the stream-set operations
// and the balances built on them.  Where the variables lie is the stream
// layout's (stream_layout.hpp).
//
// Nothing here checks I against NZC or a position against the length of x:
// the caller keeps both in range.
#ifndef U3_STREAMS_MSTRM_HPP
#define U3_STREAMS_MSTRM_HPP

#include "stream_layout.hpp"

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

// Values in x (1-based).
inline double mstrm_ft(const fint *desc, const double *x) { return x[mstrm_kft(desc) - 1]; }
inline double mstrm_h(const fint *desc, const double *x) { return x[mstrm_kh(desc) - 1]; }
inline double mstrm_p(const fint *desc, const double *x) { return x[mstrm_kp(desc) - 1]; }

// Molar flow of the I-th component: total flow times the fraction in the
// fraction form, the component's flow variable otherwise.
inline double mstrm_fi(const fint *desc, const double *x, fint i) {
  const MstrmLayout l = mstrm_layout(desc);
  if (l.fraction) return x[l.ft() - 1] * x[l.comp(i) - 1];
  return x[l.comp(i) - 1];
}

// Number of component flows of a stream class of NSUBST substreams:
// NCOMP for each substream of type 1 or 2, the second list's count for
// type 3.  A substream of any other type adds nothing and is reported as
// an inconsistency on standard output.
fint class_ncf(fint nsubst, const fint *subtype);

}  // namespace u3

#endif  // U3_STREAMS_MSTRM_HPP
