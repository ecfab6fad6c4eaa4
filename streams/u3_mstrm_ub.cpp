// U3_MSTRM_UB: the upper bounds of a material stream's variables, at their positions.
#include "mstrm.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void mstrm_ub(const fint *desc, double fub, double hub, double pub, double *ub) {
  put_settings(desc, fub, hub, pub, 1.0e20, ub);
}

}  // namespace u3

extern "C" void U3_MSTRM_UB(const int64_t desc[16], const double *fub, const double *hub,
                            const double *pub, double ub[]) try {
  u3::mstrm_ub(desc, *fub, *hub, *pub, ub);
} catch (...) {
  u3::escaped("U3_MSTRM_UB");
}
