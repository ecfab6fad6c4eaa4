// U3_ISTRM_P2X: the stored value of an information stream from the engine's storage.
#include "istrm_store.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void istrm_p2x(const int64_t &istrm, double *value) {
  // A stream without storage, or of the material class, leaves VALUE as it was.
  if (!u3::has_stored_value(istrm)) return;
  const u3::fint ldat = u3::istrm_value_index(istrm);
  if (ldat > 0) *value = u3::B(ldat);
}

}  // namespace u3

extern "C" void U3_ISTRM_P2X(const int64_t *istrm, double *value) try {
  u3::istrm_p2x(*istrm, value);
} catch (...) {
  u3::escaped("U3_ISTRM_P2X");
}
