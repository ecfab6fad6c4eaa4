// U3_MSTRM_LB: the lower bounds of a material stream's variables, at their positions.
#include "mstrm.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void mstrm_lb(const fint *desc, double flb, double hlb, double plb, double *lb) {
  put_settings(desc, flb, hlb, plb, -1.0e20, lb);
}

}  // namespace u3

extern "C" void U3_MSTRM_LB(const int64_t desc[16], const double *flb, const double *hlb,
                            const double *plb, double lb[]) try {
  u3::mstrm_lb(desc, *flb, *hlb, *plb, lb);
} catch (...) {
  u3::escaped("U3_MSTRM_LB");
}
