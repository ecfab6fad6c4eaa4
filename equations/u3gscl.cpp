// U3GSCL: the library's seven default scale factors, whatever UU_SCLBLK holds.
#include "scaling.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

// Copies the table of defaults through the seven pointers in argument order, so SCL1 receives
// element 0 and SCL7 element 6. Each pointer is written without a test and must be valid.
void gscl(double *scl1, double *scl2, double *scl3, double *scl4, double *scl5, double *scl6,
          double *scl7) {
  double *const out[u3::kScaleFactors] = {scl1, scl2, scl3, scl4, scl5, scl6, scl7};
  for (int i = 0; i < u3::kScaleFactors; ++i) *out[i] = u3::kDefaultScaleFactors[i];
}

}  // namespace u3

extern "C" void U3GSCL(double *scl1, double *scl2, double *scl3, double *scl4, double *scl5,
                       double *scl6, double *scl7) try {
  u3::gscl(scl1, scl2, scl3, scl4, scl5, scl6, scl7);
} catch (...) {
  u3::escaped("U3GSCL");
}
