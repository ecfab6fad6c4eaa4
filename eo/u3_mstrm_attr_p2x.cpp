// U3_MSTRM_ATTR_P2X: a stream's catalyst and polymer attribute values into the EO variables named after them.
#include "attr_transfer.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_MSTRM_ATTR_P2X(const int64_t *block, const int64_t *stream, const u3_any *,
                                  const u3_any *, const u3_any *, const int64_t *nattr,
                                  const int64_t varidx[], double values[], const int64_t *varlist) try {
  u3::mstrm_attr_transfer(u3::AttrDirection::p2x, *block, *stream, *nattr, varidx, nullptr, values,
                          *varlist);
} catch (...) {
  u3::escaped("U3_MSTRM_ATTR_P2X");
}
