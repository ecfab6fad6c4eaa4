// U3_ISTRM_LB: the lower bound of an information stream's variable, at its position.
#include "istrm.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void istrm_lb(const fint *desc, double v, double *lb) { put_at_kf(desc, v, lb); }

}  // namespace u3

extern "C" void U3_ISTRM_LB(const int64_t desc[16], const double *v, double lb[]) try {
  u3::istrm_lb(desc, *v, lb);
} catch (...) {
  u3::escaped("U3_ISTRM_LB");
}
