// U3_MSTRM_X2P_GIVENSUBSIDX: a material stream's variables back into substream ISUB of a stream in the engine's storage.
#include "substream.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_MSTRM_X2P_GIVENSUBSIDX(const int64_t *block, const int64_t *stream,
                                          const u3_any *, const int64_t subpos[],
                                          const int64_t subtype[], const int64_t *basis,
                                          const int64_t *ncomp, const u3_any *,
                                          const int64_t imap[], const double x[],
                                          const int64_t *isub, const int64_t *ktpzero) try {
  u3::eo::substream_x2p({*block, *stream, subpos, subtype, *isub, *basis, *ncomp, imap}, x,
                        *ktpzero > 0);
} catch (...) {
  u3::escaped("U3_MSTRM_X2P_GIVENSUBSIDX");
}
