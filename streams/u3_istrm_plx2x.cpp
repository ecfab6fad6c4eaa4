// U3_ISTRM_PLX2X: an information stream's value into x at KF.
#include "descriptors.hpp"
#include "u3util.h"

extern "C" void U3_ISTRM_PLX2X(const int64_t desc[16], const double *value, double x[]) {
  u3::farray<double>{x}(u3::dword(desc, u3::idesc::kKF)) = *value;
}
