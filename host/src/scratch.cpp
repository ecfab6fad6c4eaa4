// scratch.cpp: the engine's plex allocator for scratch areas and the
// conversion of addresses to plex indices.
#include <cstdint>

#include "plex.hpp"

using u3host::detail::plex;

namespace {

// Word offset of an address from IB(0); the address may lie outside the
// store (vectors of the EO framework), so it is computed on integers.
int64_t offset_of(const void *p) {
  if (p == nullptr) return 0;
  auto a = reinterpret_cast<std::uintptr_t>(p);
  auto b = reinterpret_cast<std::uintptr_t>(plex().base());
  return static_cast<int64_t>(a - b) / static_cast<int64_t>(sizeof(int64_t));
}

}  // namespace

extern "C" {

int64_t RTO_IMALLOC(const int64_t *n) { return n ? plex().alloc_scratch(*n, false) : 0; }
int64_t RTO_DMALLOC(const int64_t *n) { return n ? plex().alloc_scratch(*n, true) : 0; }

int64_t RTO_IREALLOC(const int64_t *loc, const int64_t *n) {
  return loc && n ? plex().realloc_scratch(*loc, *n) : 0;
}

void RTO_IFREE(const int64_t *loc) {
  if (loc) plex().free_scratch(*loc, false, "RTO_IFREE");
}

void RTO_DFREE(const int64_t *loc) {
  if (loc) plex().free_scratch(*loc, true, "RTO_DFREE");
}

int64_t rto_iptr2plex_c(const int64_t *ptr) { return offset_of(ptr); }
int64_t rto_dptr2plex_c(const double *ptr) { return offset_of(ptr); }

}  // extern "C"
