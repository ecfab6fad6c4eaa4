// U3PSCL: a model's seven scale factors stored in words 1 to 7 of UU_SCLBLK, bit for bit.
#include <cstring>

#include "scaling.hpp"
#include "u3host.h"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {
namespace {

// Words 1 to 7 of the engine's scale block <- the factors, as bytes, so that
// a NaN's payload and a signed zero reach the engine as the model gave them.
// All seven are read before any is written: a factor given from the block
// itself is the value it held at the call.  The only writer of UU_SCLBLK in
// the library.
void store_scale_factors(const double *const (&scl)[kScaleFactors]) {
  unsigned char bytes[kScaleFactors][sizeof(double)];
  for (int i = 0; i < kScaleFactors; ++i) std::memcpy(bytes[i], scl[i], sizeof(double));
  std::memcpy(UU_SCLBLK, bytes, sizeof bytes);
}

}  // namespace
void pscl(const double *scl1, const double *scl2, const double *scl3, const double *scl4,
          const double *scl5, const double *scl6, const double *scl7) {
  const double *const scl[u3::kScaleFactors] = {scl1, scl2, scl3, scl4, scl5, scl6, scl7};
  u3::store_scale_factors(scl);
}

}  // namespace u3

extern "C" void U3PSCL(const double *scl1, const double *scl2, const double *scl3,
                       const double *scl4, const double *scl5, const double *scl6,
                       const double *scl7) try {
  u3::pscl(scl1, scl2, scl3, scl4, scl5, scl6, scl7);
} catch (...) {
  u3::escaped("U3PSCL");
}
