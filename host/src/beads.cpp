// beads.cpp: the engine's bead services: allocate, locate, measure and
// release beads by number, and the simulation-bead brackets.
#include "plex.hpp"

using u3host::detail::plex;

extern "C" {

int64_t *ib0(void) { return plex().base(); }

void DMS_ALLOCI(const int64_t *n, int64_t *ibead, int64_t *loc) {
  int64_t l = 0;
  int64_t b = n ? plex().alloc_bead(*n, false, &l, true) : 0;
  if (ibead) *ibead = b;
  if (loc) *loc = l;
}

void DMS_ALLOCR(const int64_t *n, int64_t *ibead, int64_t *loc) {
  int64_t l = 0;
  int64_t b = n ? plex().alloc_bead(*n, true, &l, true) : 0;
  if (ibead) *ibead = b;
  if (loc) *loc = l;
}

// Both views share the store, so a bead is located whatever its kind.
int64_t DMS_LOCATI(const int64_t *ibead) { return ibead ? plex().locate(*ibead) : 0; }
int64_t DMS_LOCATR(const int64_t *ibead) { return ibead ? plex().locate(*ibead) : 0; }

void DMS_LENTHM(const int64_t *ibead, int64_t *len) {
  if (len) *len = ibead ? plex().length(*ibead) : 0;
}

void DMS_FREEBD(const int64_t *ibead) { plex().free_bead(ibead ? *ibead : 0, "DMS_FREEBD"); }

void DMS_SIMBEAD(const int64_t *flag) {
  if (flag) plex().sim_bracket(*flag);
}

}  // extern "C"
