// subset_maps.hpp: the position maps that the material descriptors of one
// transfer call name, each looked up once, with whether it is the whole
// component list in order.  (U3_MSTRM_PLX2X of one stream, which reads the
// map only for the subset's membership, tells the whole list from the
// subset list instead, and looks the map up only for another subset: see
// msidx::descriptor_list.)
//
// A map is the whole list when it has an entry for every component and
// component c stands at position c: the subset's flows are then the stream
// vector's flows word for word, and the transfers move them as one run
// instead of testing the map per component.  What they write is the same,
// word for word, as what the per-component loops write.
//
// A map found here carries the plex index of its entries as located at the
// lookup: it stays valid only while no engine service is called (an
// allocation, a message, a lookup of any kind).  A transfer that calls one
// calls forget() after it, and the next stream's map is looked up again.
#ifndef U3_STREAMS_SUBSET_MAPS_HPP
#define U3_STREAMS_SUBSET_MAPS_HPP

#include "descriptors.hpp"
#include "msidx.hpp"
#include "u3frame.hpp"

namespace u3 {

// Whether MAP has an entry for each of the NCOMP components, and component
// c's is c, for a descriptor of NZC components: NZC must be NCOMP as well
// (any other subset is told by its count, without reading its map).  Reads
// the map through one view: no engine call.
bool is_whole_list(const msidx::SubsetMap &map, fint nzc, fint ncomp);

class SubsetMaps {
 public:
  // TEST_WHOLE false: every map counts as not the whole list, and none is
  // compared with it (for a call of one stream whose per-component loop
  // costs no more than the comparison).
  explicit SubsetMaps(bool test_whole = true) : test_whole_(test_whole) {}

  struct Found {
    msidx::SubsetMap map;  // does not resolve when the descriptor's slot does not
    bool whole = false;    // the whole component list in order
  };

  // The map of DESC's subset, for a problem of NCOMP components: the one
  // found last when DESC names the same slot and count as the last
  // descriptor did and no engine call came between, else looked up now.
  const Found &of(const fint *desc, fint ncomp) {
    const fint slot = dword(desc, mdesc::kIMSIDX), nzc = dword(desc, mdesc::kNZC);
    if (!held_ || slot != slot_ || nzc != nzc_ || ncomp != ncomp_) {
      found_.map = msidx::descriptor_map(desc);
      found_.whole = test_whole_ && is_whole_list(found_.map, nzc, ncomp);
      slot_ = slot;
      nzc_ = nzc;
      ncomp_ = ncomp;
      held_ = true;
    }
    return found_;
  }

  // An engine service was called: the next map is looked up again.
  void forget() { held_ = false; }

 private:
  bool test_whole_;
  bool held_ = false;
  fint slot_ = 0, nzc_ = 0, ncomp_ = 0;
  Found found_;
};

}  // namespace u3

#endif  // U3_STREAMS_SUBSET_MAPS_HPP
