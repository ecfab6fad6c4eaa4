// U3SNNZ: the number of Jacobian entries of the stream-set equations.
#include "balance.hpp"
#include "count.hpp"
#include "u3frame.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void snnz(const int64_t &nmin, const int64_t &nqin, const int64_t &nmout, const int64_t &nqout,
          const int64_t &ncbal, const u3_logical &lovbal, int64_t &nzset) {
  // The mass balances' entries as a build gives every stream the form
  // U3_GET_EOFORM (two per material stream in a fraction form's component
  // rows), then the energy balance's: two per material stream (total flow
  // and enthalpy) and one per information stream.  A negative count counts
  // as 0, as in the build.
  const u3::StreamSet s =
      u3::stream_set(nmin, nqin, nmout, nqout, nullptr, nullptr, nullptr, nullptr);
  nzset = u3::count_add(
      u3::mbal_nz(nmin, nmout, u3::mass_balances(u3::is_true(lovbal), ncbal, nullptr)),
      u3::ebal_nz(s));
}

}  // namespace u3

extern "C" void U3SNNZ(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout,
                       const int64_t *nqout, const int64_t *ncbal, const u3_logical *lovbal,
                       int64_t *nzset) try {
  u3::snnz(*nmin, *nqin, *nmout, *nqout, *ncbal, *lovbal, *nzset);
} catch (...) {
  u3::escaped("U3SNNZ");
}
