// U3_EBAL_NAM: the name of the energy balance, appended after NEQ.
#include "balance.hpp"
#include "names.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void ebal_nam(StreamSet s, const fint blkid[2], fint nword, fint &neq, fint *enames) {
  // Without a stream there is no energy balance, so NEQ and ENAMES stay untouched; otherwise
  // append_eqn_name itself advances NEQ.
  if (ebal_nf(s) == 1) append_eqn_name(blkid, eqkind::energy, nword, neq, enames);
}

}  // namespace u3

extern "C" void U3_EBAL_NAM(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout,
                            const int64_t *nqout, const int64_t blkid[2], const int64_t *nword,
                            int64_t *neq, int64_t enames[]) try {
  // Whether there is a name depends on the stream counts alone, so null is passed for the four
  // descriptor arrays.
  u3::ebal_nam(u3::stream_set(*nmin, *nqin, *nmout, *nqout, nullptr, nullptr, nullptr, nullptr),
               blkid, *nword, *neq, enames);
} catch (...) {
  u3::escaped("U3_EBAL_NAM");
}
