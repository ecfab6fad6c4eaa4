// U3_ISTRM_PTYPE: the variable type code of an information stream's
// variable: 13 for a heat stream, 19 for any other.
#include "istrm.hpp"
#include "stream_layout.hpp"
#include "u3util.h"

extern "C" void U3_ISTRM_PTYPE(const int64_t desc[16], int64_t vattr[]) {
  const u3::fint code = u3::istrm_kind(desc, "!! u3_istrm_is_heat: ") == u3::sclass::heat
                            ? u3::kHeatTypeCode
                            : u3::kInfoTypeCode;
  U3VPPT(&u3::farray<int64_t>{vattr}(u3::istrm_kf(desc)), &code);
}
