// U3SNNZ: the number of Jacobian entries of the stream-set equations.
#include "count.hpp"
#include "u3frame.hpp"
#include "u3util.h"

extern "C" void U3SNNZ(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout,
                       const int64_t *nqout, const int64_t *ncbal, const u3_logical *lovbal,
                       int64_t *nzset) {
  // One entry per material stream in the overall balance and in each
  // component balance; in the energy balance two per material stream
  // (total flow and enthalpy) and one per information stream.  A negative
  // count counts as 0, as in the build.
  using u3::count_add, u3::count_mul, u3::nonneg;
  const int64_t m = count_add(nonneg(*nmin), nonneg(*nmout));
  *nzset = count_add(count_add(count_add(u3::is_true(*lovbal) ? m : 0,
                                         count_mul(nonneg(*ncbal), m)),
                               count_mul(2, m)),
                     count_add(nonneg(*nqin), nonneg(*nqout)));
}
