// U3_ISTRM_SBND: the step bound of an information stream's variable, at its position.
#include "istrm.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void istrm_sbnd(const fint *desc, double v, double *sbnd) { put_at_kf(desc, v, sbnd); }

}  // namespace u3

extern "C" void U3_ISTRM_SBND(const int64_t desc[16], const double *v, double sbnd[]) try {
  u3::istrm_sbnd(desc, *v, sbnd);
} catch (...) {
  u3::escaped("U3_ISTRM_SBND");
}
