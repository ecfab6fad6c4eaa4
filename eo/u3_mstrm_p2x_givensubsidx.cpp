// U3_MSTRM_P2X_GIVENSUBSIDX: substream ISUB of a stream in the engine's storage into a material stream's variables.
#include "substream.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_MSTRM_P2X_GIVENSUBSIDX(const int64_t *block, const int64_t *stream,
                                          const u3_any *, const int64_t subpos[], const u3_any *,
                                          const int64_t *basis, const int64_t *ncomp,
                                          int64_t *nfrac, const int64_t imap[], double x[],
                                          const int64_t *isub) try {
  u3::eo::substream_p2x({*block, *stream, subpos, nullptr, *isub, *basis, *ncomp, imap}, nfrac,
                        x);
} catch (...) {
  u3::escaped("U3_MSTRM_P2X_GIVENSUBSIDX");
}
