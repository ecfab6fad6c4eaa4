// U3_MSTRM_ATTR_X2P: the EO variables named after catalyst and polymer attributes into the stream's values.
#include "attr_transfer.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_MSTRM_ATTR_X2P(const int64_t *block, const int64_t *stream, const u3_any *,
                                  const u3_any *, const u3_any *, const int64_t *nattr,
                                  const int64_t varidx[], const double values[],
                                  const int64_t *varlist) try {
  u3::mstrm_attr_transfer(u3::AttrDirection::x2p, *block, *stream, *nattr, varidx, values, nullptr,
                          *varlist);
} catch (...) {
  u3::escaped("U3_MSTRM_ATTR_X2P");
}
