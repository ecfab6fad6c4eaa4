// U3_CGID2IDX: a group of substream MIXED as the ascending list of its components, in the plex.
//
// The list is left in a plex scratch area for the caller.
#include "cgroup.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void cgid2idx(int64_t cgid[2], int64_t &nnzc, int64_t &lidx) {
  const int64_t mixed[2] = {u3::pack4("MIXE"), u3::pack4("D")};
  const u3::ScratchList s = u3::group_scratch_list(cgid, mixed);
  nnzc = s.n;
  lidx = s.loc;
}

}  // namespace u3

extern "C" void U3_CGID2IDX(int64_t cgid[2], int64_t *nnzc, int64_t *lidx) try {
  u3::cgid2idx(cgid, *nnzc, *lidx);
} catch (...) {
  u3::escaped("U3_CGID2IDX");
}
