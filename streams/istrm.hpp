// istrm.hpp: the information stream accessors in the library's core: the
// class of a stream as the engine keeps it, the kind test of an information
// stream descriptor, and the routines behind the U3_ISTRM_ exports that the
// stream-set operations call, each defined beside its export in the file
// named after it.
//
// A stream's class lies in two engine beads: the stream's own bead, whose
// word 9 is the number of its class bead, and the class bead, whose word 8
// says whether its name counts (> 0) and whose word 3 is the name, packed
// ("HEAT", "WORK").
#ifndef U3_STREAMS_ISTRM_HPP
#define U3_STREAMS_ISTRM_HPP

#include <string_view>

#include "stream_layout.hpp"

namespace u3 {

// Stream classes, as U3_GETSCL answers.  `unknown` is never an answer of
// the lookup: the kind test uses it for an ID the engine does not know.
namespace sclass {
inline constexpr fint unknown = 0;
inline constexpr fint material = 1;  // also: no class information
inline constexpr fint heat = 2;
inline constexpr fint work = 3;
inline constexpr fint other = 4;
}  // namespace sclass

// Variable type codes of an information stream's variable.
inline constexpr fint kHeatTypeCode = 13;
inline constexpr fint kInfoTypeCode = 19;

// The class of the stream whose bead number is ISTRM.
fint stream_class(fint istrm);

// The class of the stream named in information stream descriptor DESC.
// When the engine does not know its ID, writes TAG and "unable to determine
// info stream class" as one line on standard output and answers unknown.
fint istrm_kind(const fint *desc, std::string_view tag);

// Whether the stream of information stream descriptor DESC is a heat
// stream (U3_ISTRM_IS_HEAT); a stream the engine does not know is not, and
// is reported as the kind test reports it.
bool istrm_is_heat(const fint *desc);

// The text after the tag of the kind test's line.
inline constexpr std::string_view kNoInfoClass = "unable to determine info stream class";

// V into the caller's array A at the position of the stream's only variable:
// the one rule of its bounds, step bound and scale.
inline void put_at_kf(const fint *desc, double v, double *a) {
  farray<double>{a}(istrm_kf(desc)) = v;
}

// Lower bound, upper bound, step bound and scale of the stream's variable
// (U3_ISTRM_LB, _UB, _SBND, _SCL).
void istrm_lb(const fint *desc, double v, double *lb);
void istrm_ub(const fint *desc, double v, double *ub);
void istrm_sbnd(const fint *desc, double v, double *sbnd);
void istrm_scl(const fint *desc, double v, double *scl);

// The variable type code of the stream's variable, 13 for a heat stream and
// 19 for any other (U3_ISTRM_PTYPE); the variable marked fixed (U3_ISTRM_FIX).
void istrm_ptype(const fint *desc, fint *vattr);
void istrm_fix(const fint *desc, fint *vattr);

// The stream's value into x at KF (U3_ISTRM_PLX2X); from x at KF into VALUE
// and, for a stream of a block, into the engine's storage (U3_ISTRM_X2PLX).
void istrm_plx2x(const fint *desc, double value, double *x);
void istrm_x2plx(const fint *desc, double &value, const double *x);

}  // namespace u3

#endif  // U3_STREAMS_ISTRM_HPP
