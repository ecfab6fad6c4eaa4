// U3_MSTRM_X2P_INFO: the value of a heat stream, or the two of a work stream, from X into the engine's storage.
#include <cstring>

#include "info_stream.hpp"
#include "substream.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3::eo {

void info_x2p(fint stream, const double *x) {
  fint l = 0;
  const fint n = info_values(stream, l);
  // Word for word; memmove, since X may be the stored values themselves.
  if (n > 0) std::memmove(&IB(l), x, static_cast<std::size_t>(n) * sizeof(fint));
}

}  // namespace u3::eo

extern "C" void U3_MSTRM_X2P_INFO(const u3_any *, const int64_t *stream, const double x[2]) try {
  u3::eo::info_x2p(*stream, x);
} catch (...) {
  u3::escaped("U3_MSTRM_X2P_INFO");
}
