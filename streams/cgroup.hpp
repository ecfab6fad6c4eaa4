// cgroup.hpp: component groups turned into ascending lists of component
// indices, for the component index maps.
//
// A group is found by the engine (SHS_LOGRP) from its ID and a substream
// name; its entries are signed indices into the engine's component tables
// (DMS_PPCTBL): e > 0 entry e of the conventional table, e < 0 entry -e of
// the second list's table.  Each entry's ID is looked up for the
// component's index (DMS_NSQCC, DMS_NSQNCC) and the indices are sorted,
// each component once.
// The group ID MISSING means no group: all components.
#ifndef U3_STREAMS_CGROUP_HPP
#define U3_STREAMS_CGROUP_HPP

#include <vector>

#include "u3frame.hpp"

namespace u3 {

enum class GroupStatus : fint {
  ok = 0,
  empty = -1,      // the single entry 0: the list is the one element 0
  unknown = 1,     // no such group
  too_long = 2,    // more entries than the room given
  bad_entry = 3,   // entry 0 among others, wrong sign, table absent, component not found
};

// The words of MISSING and of the substream MIXED.
inline fint missing_word1() { return pack4("MISS"); }
inline fint missing_word2() { return pack4("ING"); }
inline bool is_missing(const fint cgid[2]) {
  return cgid[0] == missing_word1() && cgid[1] == missing_word2();
}
inline void set_missing(fint cgid[2]) {
  cgid[0] = missing_word1();
  cgid[1] = missing_word2();
}

struct GroupList {
  GroupStatus status = GroupStatus::unknown;
  fint entries = 0;        // the group's number of entries, as the lookup gives it;
                           // when ok, the list's length
  std::vector<fint> list;  // the indices converted (when ok: sorted, each component once)
};

// Converts group CGID of substream SSNAME, with room for ROOM entries.
GroupList convert_group(const fint cgid[2], const fint ssname[2], fint room);

// Whether the engine knows group CGID for substream SSNAME.
bool group_exists(const fint cgid[2], const fint ssname[2]);

// The list of the group routines that allocate, in an INTEGER scratch area
// of the plex.  CGID is the group (MISSING for all components) and is set
// to MISSING when the engine does not know it; messages for an unknown
// entry list and for a bad group go out under the name U3_CGID2IDX.
//
// Takes an area of NCOMP words, fills it and shrinks it to the list's
// length.  On success returns the area's index (the caller releases it)
// and the list's length; on any failure, and for an empty list, releases
// what it took and returns index 0 and length 0.
struct ScratchList {
  fint loc = 0;
  fint n = 0;
};
ScratchList group_scratch_list(fint cgid[2], const fint ssname[2]);

}  // namespace u3

#endif  // U3_STREAMS_CGROUP_HPP
