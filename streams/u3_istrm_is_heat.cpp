// U3_ISTRM_IS_HEAT: whether an information stream is a heat stream.
#include "istrm.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

bool istrm_is_heat(const fint *desc) {
  return istrm_kind(desc, "!! u3_istrm_is_heat: ") == sclass::heat;
}

}  // namespace u3

extern "C" u3_logical U3_ISTRM_IS_HEAT(const int64_t desc[16]) try {
  return u3::to_logical(u3::istrm_is_heat(desc));
} catch (...) {
  return u3::escaped("U3_ISTRM_IS_HEAT", u3_logical{0});
}
