// U3_ISTRM_IS_HEAT: whether an information stream is a heat stream.
#include "istrm.hpp"
#include "u3util.h"

extern "C" u3_logical U3_ISTRM_IS_HEAT(const int64_t desc[16]) {
  return u3::to_logical(u3::istrm_kind(desc, "!! u3_istrm_is_heat: ") == u3::sclass::heat);
}
