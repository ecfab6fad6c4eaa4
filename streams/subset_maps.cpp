// subset_maps.cpp: the test of a subset's position map for the whole
// component list in order.
#include "subset_maps.hpp"

#include <array>
#include <cstring>

namespace u3 {

namespace {

// 1, 2, ..., kRun: the entries of the whole list's map, for one comparison
// of the map's words with them (the C library's, in the widest words the
// processor has).
constexpr fint kRun = 1024;
constexpr std::array<fint, kRun> kCounting = [] {
  std::array<fint, kRun> a{};
  for (fint c = 0; c < kRun; ++c) a[static_cast<std::size_t>(c)] = c + 1;
  return a;
}();

}  // namespace

bool is_whole_list(const msidx::SubsetMap &map, fint nzc, fint ncomp) {
  if (!map.resolves() || ncomp < 1 || nzc != ncomp || map.mapped < ncomp) return false;
  const PlexView plex;
  const fint *pos = &plex.IB(map.entry1);
  const fint head = std::min(ncomp, kRun);
  if (std::memcmp(pos, kCounting.data(), static_cast<std::size_t>(head) * sizeof(fint)) != 0)
    return false;
  // Components beyond the table: one pass without a branch.
  fint off = 0;
  for (fint c = head; c < ncomp; ++c) off |= pos[c] ^ (c + 1);
  return off == 0;
}

}  // namespace u3
