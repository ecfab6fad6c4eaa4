// U3_MBAL_NZ: the number of Jacobian entries of the mass balances.
#include "balance.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

fint component_row_entries_by_eoform(fint m) {
  // No descriptor is seen: every stream has the form a build gives it.
  return count_mul(component_entries(is_fraction_form(get_eoform())), m);
}

}  // namespace u3

extern "C" void U3_MBAL_NZ(const int64_t *nmin, const int64_t *nmout, const int64_t *ncbal,
                           const u3_logical *lovbal, int64_t *nz) try {
  *nz = u3::mbal_nz(*nmin, *nmout, u3::mass_balances(u3::is_true(*lovbal), *ncbal, nullptr));
} catch (...) {
  u3::escaped("U3_MBAL_NZ");
}
