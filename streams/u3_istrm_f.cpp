// U3_ISTRM_F: the value of an information stream's variable, X(KF).
#include "stream_layout.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

double istrm_f(const int64_t desc[16], const double x[]) {
  return u3::farray<const double>{x}(u3::istrm_kf(desc));
}

}  // namespace u3

extern "C" double U3_ISTRM_F(const int64_t desc[16], const double x[]) try {
  return u3::istrm_f(desc, x);
} catch (...) {
  return u3::escaped("U3_ISTRM_F", 0.0);
}
