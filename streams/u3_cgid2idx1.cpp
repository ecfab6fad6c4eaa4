// U3_CGID2IDX1: a group of a given substream as the ascending list of its components, in the plex.
//
// The list is left in a plex scratch area for the caller.
#include "cgroup.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_CGID2IDX1(int64_t cgid[2], const int64_t ssname[2], int64_t *nnzc,
                             int64_t *lidx) try {
  const u3::ScratchList s = u3::group_scratch_list(cgid, ssname);
  *nnzc = s.n;
  *lidx = s.loc;
} catch (...) {
  u3::escaped("U3_CGID2IDX1");
}
