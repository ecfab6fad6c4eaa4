// U3__NZCIDX_SUB: a component group as the ascending list of its components' indices, and a status.
#include "cgroup.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void nzcidx_sub(const int64_t cgid[2], const int64_t ssname[2], const int64_t &maxn,
                int64_t &nnzc, int64_t idx[], int64_t &ierr) {
  const u3::GroupList g = u3::convert_group(cgid, ssname, maxn);
  nnzc = g.entries;
  // What was converted before a failure is passed on as well; it never
  // exceeds the room.
  for (std::size_t i = 0; i < g.list.size(); ++i) idx[i] = g.list[i];
  ierr = static_cast<int64_t>(g.status);
}

}  // namespace u3

extern "C" void U3__NZCIDX_SUB(const int64_t cgid[2], const int64_t ssname[2],
                               const int64_t *maxn, int64_t *nnzc, int64_t idx[],
                               int64_t *ierr) try {
  u3::nzcidx_sub(cgid, ssname, *maxn, *nnzc, idx, *ierr);
} catch (...) {
  u3::escaped("U3__NZCIDX_SUB", ierr, 3);
}
