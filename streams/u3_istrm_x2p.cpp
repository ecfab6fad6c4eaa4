// U3_ISTRM_X2P: a value into the engine's storage of an information stream.
#include "istrm_store.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void istrm_x2p(const int64_t &istrm, const double &value) {
  // A material stream's storage is not an information stream's value.
  if (u3::has_stored_value(istrm)) u3::store_istrm_value(istrm, value);
}

}  // namespace u3

extern "C" void U3_ISTRM_X2P(const int64_t *istrm, const double *value) try {
  u3::istrm_x2p(*istrm, *value);
} catch (...) {
  u3::escaped("U3_ISTRM_X2P");
}
