// U3SXTP: a block's streams from x back into the engine's storage, each material stream flashed.
//
// Inlet streams are written back as well as outlet streams.
#include "descriptors.hpp"
#include "istrm.hpp"
#include "mstrm.hpp"
#include "plex_arg.hpp"
#include "u3util.h"

namespace u3 {

namespace {

// The stream of descriptor DESC whose ID is at word WORD, 0 when none.
fint stream_of(const fint *desc, fint word) {
  const fint id[2] = {dword(desc, word), dword(desc, word + 1)};
  return DMS_FISTRM(id);
}

// Each flash allocates: the one-substream arguments are copied first, and
// the vectors, which may be the engine's own storage of the group's first
// stream, are reached again for each stream.  The descriptors go on as
// given: a block's streams are handed to the engine's transfer with them.
void material_from_x(fint n, const fint *descs, double *sv_, fint lsvec, const fint *nsubst,
                     const fint *subpos, const fint *subtype, const double *x,
                     const fint *flopt) {
  if (n <= 0) return;
  const fint ns = *nsubst, pos = subpos[0], type = subtype[0], fl = *flopt;
  const PlexRef<double> sv =
      PlexRef<double>::in_stream(sv_, stream_of(descs, mdesc::kID), lsvec);
  for (fint k = 0; k < n; ++k)
    mstrm_x2plx(descs + k * kDescWords, sv.get() + k * lsvec, &ns, &pos, &type, x, &fl);
}

void information_from_x(fint n, const fint *descs, double *qv_, const double *x) {
  if (n <= 0) return;
  const PlexRef<double> qv = PlexRef<double>::in_stream(qv_, stream_of(descs, idesc::kID), n);
  for (fint k = 0; k < n; ++k) istrm_x2plx(descs + k * kDescWords, qv.get()[k], x);
}

}  // namespace

}  // namespace u3

extern "C" void U3SXTP(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout,
                       const int64_t *nqout, const int64_t descmin[], const int64_t descqin[],
                       const int64_t descmout[], const int64_t descqout[], const int64_t *nsubst,
                       const int64_t subpos[], const int64_t subtype[], const int64_t *lsvec,
                       const int64_t *flopt, const double x[], double svmin[], double qvin[],
                       double svmout[], double qvout[]) {
  using namespace u3;
  material_from_x(*nmin, descmin, svmin, *lsvec, nsubst, subpos, subtype, x, flopt);
  information_from_x(*nqin, descqin, qvin, x);
  material_from_x(*nmout, descmout, svmout, *lsvec, nsubst, subpos, subtype, x, flopt);
  information_from_x(*nqout, descqout, qvout, x);
}
