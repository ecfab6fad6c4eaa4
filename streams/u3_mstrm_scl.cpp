// U3_MSTRM_SCL: the scales of a material stream's variables, at their positions.
#include "mstrm.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void mstrm_scl(const fint *desc, double fscl, double hscl, double pscl, double *scl) {
  put_settings(desc, fscl, hscl, pscl, 1.0, scl);
}

}  // namespace u3

extern "C" void U3_MSTRM_SCL(const int64_t desc[16], const double *fscl, const double *hscl,
                             const double *pscl, double scl[]) try {
  u3::mstrm_scl(desc, *fscl, *hscl, *pscl, scl);
} catch (...) {
  u3::escaped("U3_MSTRM_SCL");
}
