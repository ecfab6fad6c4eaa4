// ZQ_U3PERM_JAC_CREATE: the permutation record that moves the dropped Jacobian entries to the back.
#include "eo_perm.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

// Passes the Jacobian's row and column indices, with the equation and variable attribute arrays,
// to for_jacobian and hands back both parts of its result. The outputs are assigned only after
// that call returns, so an exception leaves LPERM and NC as they were.
void zq_u3perm_jac_create(const int64_t eattr[], const int64_t vattr[], const int64_t irow[],
                          const int64_t icol[], const int64_t &njac, int64_t &lperm, int64_t &nc) {
  const auto c = u3::eoperm::for_jacobian(eattr, vattr, irow, icol, njac);
  lperm = c.lperm;
  nc = c.nc;
}

}  // namespace u3

extern "C" void ZQ_U3PERM_JAC_CREATE(const int64_t eattr[], const int64_t vattr[],
                                     const int64_t irow[], const int64_t icol[],
                                     const int64_t *njac, int64_t *lperm, int64_t *nc) try {
  u3::zq_u3perm_jac_create(eattr, vattr, irow, icol, *njac, *lperm, *nc);
} catch (...) {
  u3::escaped("ZQ_U3PERM_JAC_CREATE");
}
