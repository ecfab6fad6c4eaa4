// U3SXTP: a block's streams from x back into the engine's storage, each material stream flashed.
//
// Inlet streams are written back as well as outlet streams.
#include <new>
#include <vector>

#include "descriptors.hpp"
#include "istrm.hpp"
#include "mstrm.hpp"
#include "plex_arg.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

namespace {

// The stream of descriptor DESC whose ID is at word WORD, 0 when none.
fint stream_of(const fint *desc, fint word) {
  const fint id[2] = {dword(desc, word), dword(desc, word + 1)};
  return DMS_FISTRM(id);
}

// A group's vectors, which may be the engine's own storage of its first
// stream: held from the call's start, since every flash allocates.
PlexRef<double> vectors(fint n, const fint *descs, fint word, double *v, fint nwords) {
  return n > 0 ? PlexRef<double>::in_stream(v, stream_of(descs, word), nwords)
               : PlexRef<double>(v);
}

// A flash left by a transfer, of a vector found again as its stream's own
// data (OWN) when it is that, else OFFSET words from the group's first.
struct Pending {
  StreamFlash flash;
  PlexRef<double> own;
  const PlexRef<double> *group;
  fint offset;
};

void flash_now(const Pending &f) {
  mstrm_flash(f.flash, f.own.in_plex() ? f.own : PlexRef<double>(f.group->get() + f.offset));
}

// The group's streams from x, without their flashes, which go to FLASHES.
// A subset that the streams share is looked up, and tested for the whole
// component list, once while no engine service is called between them.
void material_from_x(fint n, const fint *descs, const PlexRef<double> &sv, fint lsvec,
                     const fint *nsubst, const fint *subpos, const fint *subtype,
                     const double *x, const fint *flopt, std::vector<Pending> &flashes) {
  SubsetMaps maps;
  for (fint k = 0; k < n; ++k) {
    if (sv.in_plex()) maps.forget();  // the vectors are found again: a lookup
    double *v = sv.get() + k * lsvec;
    const StreamFlash f =
        mstrm_x2plx_transfer(descs + k * kDescWords, v, nsubst, subpos, subtype, x, flopt, maps);
    if (f.kode <= 0) continue;
    const Pending pending{f, PlexRef<double>::in_stream(v, f.istrm, f.nwords), &sv, k * lsvec};
    try {
      flashes.push_back(pending);
    } catch (const std::bad_alloc &) {
      flash_now(pending);  // no room to hold it: flashed at once, as a lone stream is
    }
  }
}

void information_from_x(fint n, const fint *descs, const PlexRef<double> &qv, const double *x) {
  for (fint k = 0; k < n; ++k) istrm_x2plx(descs + k * kDescWords, qv.get()[k], x);
}

}  // namespace

void sxtp(const int64_t &nmin, const int64_t &nqin, const int64_t &nmout, const int64_t &nqout,
          const int64_t descmin[], const int64_t descqin[], const int64_t descmout[],
          const int64_t descqout[], const int64_t *nsubst, const int64_t subpos[],
          const int64_t subtype[], const int64_t &lsvec, const int64_t *flopt, const double x[],
          double svmin[], double qvin[], double svmout[], double qvout[]) {
  const PlexRef<double> min = vectors(nmin, descmin, mdesc::kID, svmin, lsvec);
  const PlexRef<double> qin = vectors(nqin, descqin, idesc::kID, qvin, nqin);
  const PlexRef<double> mout = vectors(nmout, descmout, mdesc::kID, svmout, lsvec);
  const PlexRef<double> qout = vectors(nqout, descqout, idesc::kID, qvout, nqout);
  // Every stream from x first, then the flashes, in the streams' order: each
  // flash allocates, and the descriptors and x may lie in the plex.
  // The list is kept across calls, so that its room is taken once.
  static std::vector<Pending> flashes;
  flashes.clear();
  material_from_x(nmin, descmin, min, lsvec, nsubst, subpos, subtype, x, flopt, flashes);
  information_from_x(nqin, descqin, qin, x);
  material_from_x(nmout, descmout, mout, lsvec, nsubst, subpos, subtype, x, flopt, flashes);
  information_from_x(nqout, descqout, qout, x);
  for (const Pending &f : flashes) flash_now(f);
}

}  // namespace u3

extern "C" void U3SXTP(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout,
                       const int64_t *nqout, const int64_t descmin[], const int64_t descqin[],
                       const int64_t descmout[], const int64_t descqout[], const int64_t *nsubst,
                       const int64_t subpos[], const int64_t subtype[], const int64_t *lsvec,
                       const int64_t *flopt, const double x[], double svmin[], double qvin[],
                       double svmout[], double qvout[]) try {
  u3::sxtp(*nmin, *nqin, *nmout, *nqout, descmin, descqin, descmout, descqout, nsubst, subpos,
           subtype, *lsvec, flopt, x, svmin, qvin, svmout, qvout);
} catch (...) {
  u3::escaped("U3SXTP");
}
