// sdesc_build.hpp: the build sequence shared by U3SDESC, U3SDESC1, U3SDESC2, and the core of the
// last two.
#ifndef U3_STREAMS_SDESC_BUILD_HPP
#define U3_STREAMS_SDESC_BUILD_HPP

#include "u3frame.hpp"

namespace u3 {

// A block's streams: counts, IDs (2 words each) and descriptor arrays (16
// words each), in the four groups of the build's numbering.
struct StreamSet {
  fint nmin, nqin, nmout, nqout;
  const fint *idmin, *idqin, *idmout, *idqout;
  fint *descmin, *descqin, *descmout, *descqout;
};

// The component subset of a build: every component, or the caller's list.
struct Subset {
  bool all;
  fint nz;
  const fint *list;
};

// A build whose descriptors are written but whose subset was not
// registered, an allocation having been refused.
constexpr fint kBuildUnregistered = -2;

// Tests the stream class, registers the subset in the MSIDX bead and
// numbers the streams from 1: inlet material, inlet information, outlet
// material, outlet information.  With BLKID (not null) the block ID goes
// into every descriptor.  Returns 0, or -1 with no descriptor written; -1
// also when the positions of the set's variables would not fit into an
// INTEGER, so that no descriptor gets a wrapped KF.
//
// Every descriptor is written before the build's first allocation (the
// arrays, like the IDs, may lie in the plex, where an allocation moves
// them).  So when the registration has an allocation refused, the
// descriptors are already written: kBuildUnregistered, and the slot they
// name does not resolve, so that every routine taking them writes its
// "!! " line and does nothing.
fint sdesc_build(const StreamSet &s, fint nsubst, const fint *subtype, const Subset &subset,
                 const fint *blkid);

// The build over the caller's subset of NZSUB components at IZSUB, with the
// block ID when BLKID is not null (U3SDESC1, U3SDESC2): IERR 0, or -1 when
// the build fails (sdesc_build), a refused allocation included.
void sdesc_subset(fint nmin, fint nqin, fint nmout, fint nqout, fint nsubst, const fint *subtype,
                  fint nzsub, const fint *izsub, const fint *idmin, const fint *idqin,
                  const fint *idmout, const fint *idqout, const fint *blkid, fint *descmin,
                  fint *descqin, fint *descmout, fint *descqout, fint &ierr);

}  // namespace u3

#endif  // U3_STREAMS_SDESC_BUILD_HPP
