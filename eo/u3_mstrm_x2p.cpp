// U3_MSTRM_X2P: a material stream's variables back into one substream of a stream in the engine's storage.
#include "substream.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_MSTRM_X2P(const int64_t *block, const int64_t *stream, const u3_any *,
                             const int64_t *subpos, const int64_t *subtype, const int64_t *basis,
                             const int64_t *ncomp, const u3_any *, const int64_t imap[],
                             const double x[]) try {
  // An empty stream keeps the vector's temperature and pressure.
  u3::eo::substream_x2p({*block, *stream, subpos, subtype, 1, *basis, *ncomp, imap}, x, true);
} catch (...) {
  u3::escaped("U3_MSTRM_X2P");
}
