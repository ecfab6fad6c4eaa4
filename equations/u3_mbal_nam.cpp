// U3_MBAL_NAM: the names of the mass balances, appended after NEQ.
#include "balance.hpp"
#include "names.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void mbal_nam(const fint blkid[2], MassBalances b, fint nword, fint &neq, fint *enames) {
  const fint rows = mbal_nf(b);
  // All of them or none: the names line up with the other facets.
  if (rows == 0 || !may_append(neq, rows)) return;
  append_mass_balance_names(blkid, std::span<const fint>(b.icbal, static_cast<std::size_t>(b.ncbal)),
                            b.overall, nword, neq, enames);
}

}  // namespace u3

extern "C" void U3_MBAL_NAM(const int64_t * /*notused1*/, const int64_t * /*notused2*/,
                            const int64_t blkid[2], const int64_t *ncbal, const int64_t icbal[],
                            const u3_logical *lovbal, const int64_t *nword, int64_t *neq,
                            int64_t enames[]) try {
  u3::mbal_nam(blkid, u3::mass_balances(u3::is_true(*lovbal), *ncbal, icbal), *nword, *neq,
               enames);
} catch (...) {
  u3::escaped("U3_MBAL_NAM");
}
