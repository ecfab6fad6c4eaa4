// U3_ISTRM_PTYPE: the type code of an information stream's variable: 13 for heat, 19 for any other.
#include "istrm.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void istrm_ptype(const fint *desc, fint *vattr) {
  const fint code =
      istrm_kind(desc, "!! u3_istrm_is_heat: ") == sclass::heat ? kHeatTypeCode : kInfoTypeCode;
  U3VPPT(&farray<fint>{vattr}(istrm_kf(desc)), &code);
}

}  // namespace u3

extern "C" void U3_ISTRM_PTYPE(const int64_t desc[16], int64_t vattr[]) try {
  u3::istrm_ptype(desc, vattr);
} catch (...) {
  u3::escaped("U3_ISTRM_PTYPE");
}
