// U3_MSTRM_SBND: the step bounds of a material stream's variables, at their positions.
#include "mstrm.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void mstrm_sbnd(const fint *desc, double fsb, double hsb, double psb, double *sbnd) {
  put_settings(desc, fsb, hsb, psb, 2.0e20, sbnd);
}

}  // namespace u3

extern "C" void U3_MSTRM_SBND(const int64_t desc[16], const double *fsb, const double *hsb,
                              const double *psb, double sbnd[]) try {
  u3::mstrm_sbnd(desc, *fsb, *hsb, *psb, sbnd);
} catch (...) {
  u3::escaped("U3_MSTRM_SBND");
}
