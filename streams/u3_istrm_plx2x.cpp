// U3_ISTRM_PLX2X: an information stream's value into x at KF.
#include "stream_layout.hpp"
#include "u3util.h"

extern "C" void U3_ISTRM_PLX2X(const int64_t desc[16], const double *value, double x[]) {
  u3::farray<double>{x}(u3::istrm_kf(desc)) = *value;
}
