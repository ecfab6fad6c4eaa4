// U3_ISTRM_SCL: the scale of an information stream's variable, at its position.
#include "istrm.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void istrm_scl(const fint *desc, double v, double *scl) { put_at_kf(desc, v, scl); }

}  // namespace u3

extern "C" void U3_ISTRM_SCL(const int64_t desc[16], const double *v, double scl[]) try {
  u3::istrm_scl(desc, *v, scl);
} catch (...) {
  u3::escaped("U3_ISTRM_SCL");
}
