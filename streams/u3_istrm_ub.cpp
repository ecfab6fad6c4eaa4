// U3_ISTRM_UB: the upper bound of an information stream's variable, at its position.
#include "istrm.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void istrm_ub(const fint *desc, double v, double *ub) { put_at_kf(desc, v, ub); }

}  // namespace u3

extern "C" void U3_ISTRM_UB(const int64_t desc[16], const double *v, double ub[]) try {
  u3::istrm_ub(desc, *v, ub);
} catch (...) {
  u3::escaped("U3_ISTRM_UB");
}
