// ZQ_U3PERM_EQN_CREATE: the permutation record that moves the left-out equations to the back.
#include "eo_perm.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void zq_u3perm_eqn_create(const int64_t eattr[], const int64_t &n, int64_t &lperm, int64_t &nc) {
  const auto c = u3::eoperm::for_equations(eattr, n);
  lperm = c.lperm;
  nc = c.nc;
}

}  // namespace u3

extern "C" void ZQ_U3PERM_EQN_CREATE(const int64_t eattr[], const int64_t *n, int64_t *lperm,
                                     int64_t *nc) try {
  u3::zq_u3perm_eqn_create(eattr, *n, *lperm, *nc);
} catch (...) {
  u3::escaped("ZQ_U3PERM_EQN_CREATE");
}
