// U3_ISTRM_LB, _UB, _SBND, _SCL: a bound, step bound or scale of an
// information stream's variable, into the caller's array at KF.
#include "stream_layout.hpp"
#include "u3util.h"

namespace {

void set_at_kf(const int64_t *desc, const double *v, double *a) {
  u3::farray<double>{a}(u3::istrm_kf(desc)) = *v;
}

}  // namespace

extern "C" void U3_ISTRM_LB(const int64_t desc[16], const double *v, double lb[]) {
  set_at_kf(desc, v, lb);
}

extern "C" void U3_ISTRM_UB(const int64_t desc[16], const double *v, double ub[]) {
  set_at_kf(desc, v, ub);
}

extern "C" void U3_ISTRM_SBND(const int64_t desc[16], const double *v, double sbnd[]) {
  set_at_kf(desc, v, sbnd);
}

extern "C" void U3_ISTRM_SCL(const int64_t desc[16], const double *v, double scl[]) {
  set_at_kf(desc, v, scl);
}
