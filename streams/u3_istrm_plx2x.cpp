// U3_ISTRM_PLX2X: an information stream's value into x at KF.
#include "istrm.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void istrm_plx2x(const fint *desc, double value, double *x) {
  farray<double>{x}(istrm_kf(desc)) = value;
}

}  // namespace u3

extern "C" void U3_ISTRM_PLX2X(const int64_t desc[16], const double *value, double x[]) try {
  u3::istrm_plx2x(desc, *value, x);
} catch (...) {
  u3::escaped("U3_ISTRM_PLX2X");
}
