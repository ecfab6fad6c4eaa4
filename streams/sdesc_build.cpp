// sdesc_build.cpp: the descriptor build of a block's stream set, shared by the three entries.
#include "sdesc_build.hpp"

#include <algorithm>
#include <exception>
#include <vector>

#include "bead.hpp"
#include "count.hpp"
#include "descriptors.hpp"
#include "msidx.hpp"
#include "plex_arg.hpp"
#include "stream_layout.hpp"

namespace u3 {
namespace {

// More streams than any block has: a build with a larger count is refused.
constexpr fint kMaxStreams = fint{1} << 24;

// Registers every component 1..NCOMP, listed in a temporary bead that is
// released before return.
msidx::Registration register_all(fint ncomp) {
  msidx::Registration r;
  const fint tmp = bead::make(ncomp);
  if (tmp == 0) return r;
  const fint loc = bead::locate(tmp);
  for (fint c = 1; c <= ncomp; ++c) IB(loc + c - 1) = c;
  // The list is read before registration allocates anything.
  r = msidx::register_subset(ncomp, &IB(loc));
  bead::release(tmp);
  return r;
}

// Descriptors of one group of material streams from position KF on.
fint material_group(fint n, const fint *ids, fint *descs, fint slot, fint nzc, fint kf) {
  for (fint k = 1; k <= n; ++k) {
    fint *d = descs + (k - 1) * kDescWords;
    mstrm_create_desc(kf, ids + 2 * (k - 1), slot, nzc, d);
    kf = count_add(kf, mstrm_ny(d));
  }
  return kf;
}

fint information_group(fint n, const fint *ids, fint *descs, fint kf) {
  for (fint k = 1; k <= n; ++k) {
    istrm_create_desc(kf, ids + 2 * (k - 1), descs + (k - 1) * kDescWords);
    kf = count_add(kf, kIstrmNy);
  }
  return kf;
}

void store_blkid(fint n, fint *descs, fint word, const fint blk[2]) {
  for (fint k = 1; k <= n; ++k) {
    fint *d = descs + (k - 1) * kDescWords;
    dword(d, word) = blk[0];
    dword(d, word + 1) = blk[1];
  }
}

// Whether the running position after the last stream, the number of the
// set's variables plus 1, fits into an INTEGER, every material stream having
// the variables of a descriptor of SLOT, over NZC components.
bool positions_fit(const StreamSet &s, fint slot, fint nzc) {
  fint probe[kDescWords] = {};
  const fint noid[2] = {0, 0};
  mstrm_create_desc(1, noid, slot, nzc, probe);
  const fint mny = mstrm_ny(probe);
  const fint ny = count_add(count_add(count_mul(nonneg(s.nmin), mny), nonneg(s.nqin)),
                            count_add(count_mul(nonneg(s.nmout), mny), nonneg(s.nqout)));
  return count_add(ny, 1) != kNoFit;
}

}  // namespace

fint sdesc_build(const StreamSet &s, fint nsubst, const fint *subtype, const Subset &subset,
                 const fint *blkid) {
  if (!mstrm_is_conven(nsubst, subtype)) return -1;

  // The IDs, the block ID and (by the checks below) the subset are read
  // before registration allocates: they may lie in the plex.
  if (std::max({s.nmin, s.nqin, s.nmout, s.nqout}) > kMaxStreams) return -1;
  std::vector<fint> idmin, idqin, idmout, idqout;
  try {
    idmin = copied(s.idmin, 2 * s.nmin);
    idqin = copied(s.idqin, 2 * s.nqin);
    idmout = copied(s.idmout, 2 * s.nmout);
    idqout = copied(s.idqout, 2 * s.nqout);
  } catch (const std::exception &) {
    return -1;
  }
  const fint blk[2] = {blkid ? blkid[0] : 0, blkid ? blkid[1] : 0};
  const fint ncomp = cword(DMS_NCOMP, 1);
  const fint nz = subset.all ? ncomp : subset.nz;
  std::vector<fint> all, list;
  try {
    for (fint c = 1; subset.all && c <= ncomp; ++c) all.push_back(c);
  } catch (const std::exception &) {
    return -1;
  }

  // Every check of the registration comes before anything is allocated, and
  // so does every descriptor: the descriptor arrays may lie in the plex too,
  // and an allocation may move them.  The reset only releases.
  msidx::reset();
  const msidx::Registration check =
      msidx::check_subset(nz, subset.all ? all.data() : subset.list, list);
  if (check.ierr != 0) return -1;
  if (!positions_fit(s, check.slot, nz)) return -1;

  fint kf = 1;
  kf = material_group(s.nmin, idmin.data(), s.descmin, check.slot, nz, kf);
  kf = information_group(s.nqin, idqin.data(), s.descqin, kf);
  kf = material_group(s.nmout, idmout.data(), s.descmout, check.slot, nz, kf);
  information_group(s.nqout, idqout.data(), s.descqout, kf);

  if (blkid) {
    store_blkid(s.nmin, s.descmin, mdesc::kBLKID, blk);
    store_blkid(s.nqin, s.descqin, idesc::kBLKID, blk);
    store_blkid(s.nmout, s.descmout, mdesc::kBLKID, blk);
    store_blkid(s.nqout, s.descqout, idesc::kBLKID, blk);
  }

  // Only now does the build allocate; the descriptor arrays are not touched
  // again.  A refused allocation leaves the slot unregistered, and the
  // descriptors name a slot that does not resolve.
  const msidx::Registration r =
      subset.all ? register_all(ncomp) : msidx::register_subset(nz, list.data());
  if (r.ierr != 0 || r.slot != check.slot) return kBuildUnregistered;
  return 0;
}

void sdesc_subset(fint nmin, fint nqin, fint nmout, fint nqout, fint nsubst, const fint *subtype,
                  fint nzsub, const fint *izsub, const fint *idmin, const fint *idqin,
                  const fint *idmout, const fint *idqout, const fint *blkid, fint *descmin,
                  fint *descqin, fint *descmout, fint *descqout, fint &ierr) {
  ierr = 0;
  const StreamSet s{nmin, nqin, nmout, nqout, idmin, idqin, idmout, idqout,
                    descmin, descqin, descmout, descqout};
  // IERR -1 also after a refused allocation, the descriptors written but
  // naming a slot that does not resolve.  IERR 0 stands from the start: a
  // build that succeeds does not write it again after its allocation, which
  // may have moved the plex that IERR may lie in.
  const fint built = sdesc_build(s, nsubst, subtype, Subset{false, nzsub, izsub}, blkid);
  if (built != 0) ierr = -1;
}

}  // namespace u3
