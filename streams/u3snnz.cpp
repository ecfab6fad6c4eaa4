// U3SNNZ: the number of Jacobian entries of the stream-set equations.
#include "u3frame.hpp"
#include "u3util.h"

extern "C" void U3SNNZ(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout,
                       const int64_t *nqout, const int64_t *ncbal, const u3_logical *lovbal,
                       int64_t *nzset) {
  // One entry per material stream in the overall balance and in each
  // component balance; in the energy balance two per material stream
  // (total flow and enthalpy) and one per information stream.
  const int64_t m = *nmin + *nmout;
  *nzset = (u3::is_true(*lovbal) ? m : 0) + (*ncbal > 0 ? *ncbal * m : 0) + 2 * m + *nqin +
           *nqout;
}
