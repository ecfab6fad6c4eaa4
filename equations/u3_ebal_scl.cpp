// U3_EBAL_SCL: the scale factor of the energy balance, appended after NEQ.
#include "balance.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void ebal_scl(StreamSet s, double fscl, double hscl, fint &neq, double *escl) {
  // The flow scale times the enthalpy scale.
  if (ebal_nf(s) == 0 || !may_append(neq, 1)) return;
  farray<double>{escl}(++neq) = hscl * fscl;
}

}  // namespace u3

extern "C" void U3_EBAL_SCL(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout,
                            const int64_t *nqout, const double *fscl, const double *hscl,
                            int64_t *neq, double escl[]) try {
  u3::ebal_scl(u3::stream_set(*nmin, *nqin, *nmout, *nqout, nullptr, nullptr, nullptr, nullptr),
               *fscl, *hscl, *neq, escl);
} catch (...) {
  u3::escaped("U3_EBAL_SCL");
}
