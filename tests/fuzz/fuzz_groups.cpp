// fuzz_groups: component groups with entries as the bytes say, turned into
// lists by U3GIDX_BLK (the group kept in the MSIDX bead), U3_CGID2IDX,
// U3_CGID2IDX1 and U3__NZCIDX_SUB, with the room each is given.
#include <algorithm>
#include <cstdint>

#include "fuzz_support.hpp"
#include "u3host.hpp"
#include "u3host_problem.hpp"
#include "u3util.h"

using namespace u3fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  Bytes b(data, size);
  fresh_engine(b);
  Words entries(static_cast<std::size_t>(b.in(0, 8)));
  for (auto &e : entries) e = b.in(-4, 6);
  const std::string ss = b.flag() ? "MIXED" : "CISOLID";
  u3host::add_group("GF", entries, ss);
  const Words cgid0 = b.byte() < 200 ? id2(b.flag() ? "GF" : "G3") : id2(b.text(8));

  if (b.byte() < 40) u3host::fail_allocation_at(b.in(1, 6));
  U3_MSIDX_MB_CREATE(cgid0.data());
  const std::int64_t maxn = b.in(-1, 10);
  Words idx(static_cast<std::size_t>(std::max<std::int64_t>(maxn, 1)), 0);
  std::int64_t nnzc = 0, ierr = 0;
  U3GIDX_BLK(&maxn, &nnzc, idx.data(), &ierr);

  Words cgid = cgid0;
  std::int64_t lidx = 0;
  if (b.flag()) {
    U3_CGID2IDX(cgid.data(), &nnzc, &lidx);
  } else {
    const Words ssname = id2(b.flag() ? "MIXED" : ss);
    U3_CGID2IDX1(cgid.data(), ssname.data(), &nnzc, &lidx);
  }
  if (lidx != 0) RTO_IFREE(&lidx);

  const Words ssname = id2(ss);
  U3__NZCIDX_SUB(cgid0.data(), ssname.data(), &maxn, &nnzc, idx.data(), &ierr);
  check_clean("fuzz_groups");
  return 0;
}
