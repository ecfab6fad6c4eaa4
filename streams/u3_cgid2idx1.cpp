// U3_CGID2IDX1: a group of a given substream as the ascending list of its components, in the plex.
//
// The list is left in a plex scratch area for the caller.
#include "cgroup.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void cgid2idx1(int64_t cgid[2], const int64_t ssname[2], int64_t &nnzc, int64_t &lidx) {
  const u3::ScratchList s = u3::group_scratch_list(cgid, ssname);
  nnzc = s.n;
  lidx = s.loc;
}

}  // namespace u3

extern "C" void U3_CGID2IDX1(int64_t cgid[2], const int64_t ssname[2], int64_t *nnzc,
                             int64_t *lidx) try {
  u3::cgid2idx1(cgid, ssname, *nnzc, *lidx);
} catch (...) {
  u3::escaped("U3_CGID2IDX1");
}
