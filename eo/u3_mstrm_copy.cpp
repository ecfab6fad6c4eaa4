// U3_MSTRM_COPY: one material stream's variables onto another's in X, fixed target variables kept.
#include "base/message.hpp"
#include "streams/stream_layout.hpp"
#include "substream.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3::eo {

void mstrm_copy(const fint *dfrom, const fint *dto, double *x, const fint *vattr) {
  static constexpr std::string_view kTag = "!! u3_mstrm_copy: Cannot perform copy. ";
  if (dword(dfrom, mdesc::kNCF) != dword(dto, mdesc::kNCF)) {
    inconsistency({kTag, "Streams have different numbers of component flows."});
    return;
  }
  // The source's variables, one for one from the first of each; a target
  // with fewer would have the variables after it overwritten.
  const fint n = mstrm_ny(dfrom);
  if (n > mstrm_ny(dto)) {
    inconsistency({kTag, "The target stream has fewer variables than the source."});
    return;
  }
  const fint from = mstrm_kf(dfrom) - 1, to = mstrm_kf(dto) - 1;
  for (fint i = 0; i < n; ++i)
    if (!is_true(U3VFXD(&vattr[to + i]))) x[to + i] = x[from + i];
}

}  // namespace u3::eo

extern "C" void U3_MSTRM_COPY(const int64_t dfrom[16], const int64_t dto[16], double x[],
                              const int64_t vattr[]) try {
  u3::eo::mstrm_copy(dfrom, dto, x, vattr);
} catch (...) {
  u3::escaped("U3_MSTRM_COPY");
}
