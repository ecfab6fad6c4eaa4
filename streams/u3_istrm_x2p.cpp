// U3_ISTRM_X2P: a value into the engine's storage of an information stream.
#include "istrm_store.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_ISTRM_X2P(const int64_t *istrm, const double *value) try {
  // A material stream's storage is not an information stream's value.
  if (u3::has_stored_value(*istrm)) u3::store_istrm_value(*istrm, *value);
} catch (...) {
  u3::escaped("U3_ISTRM_X2P");
}
