// beads.cpp: the engine's bead services: allocate, locate, measure and
// release beads by number, and the simulation-bead brackets.
#include <string>

#include "plex.hpp"

using u3host::detail::plex;

extern "C" {

int64_t *ib0(void) { return plex().base(); }

}  // extern "C"

namespace {

// A new bead of N words: its number into IBEAD and its index into LOC.
// Either may lie in the plex (a word of a caller's bead), and the
// allocation may move the store and every bead: they are held as the words
// of their area and reached again to be written.  One that lies in the
// store in no live area is not written.
void alloc_bead(const int64_t *n, int64_t *ibead, int64_t *loc, bool real, const char *who) {
  auto &p = plex();
  const auto hb = p.hold(ibead), hl = p.hold(loc);
  int64_t l = 0;
  const int64_t b = n ? p.alloc_bead(*n, real, &l, true) : 0;
  auto put = [&](const u3host::detail::Plex::Held &h, int64_t v, const char *what) {
    if (auto *at = static_cast<int64_t *>(p.reach(h))) *at = v;
    else if (h.lost) p.misuse(std::string(who) + ": " + what + " lies in plex words of no area");
  };
  put(hb, b, "IBEAD");
  put(hl, l, "LOC");
}

}  // namespace

extern "C" {

void DMS_ALLOCI(const int64_t *n, int64_t *ibead, int64_t *loc) {
  alloc_bead(n, ibead, loc, false, "DMS_ALLOCI");
}

void DMS_ALLOCR(const int64_t *n, int64_t *ibead, int64_t *loc) {
  alloc_bead(n, ibead, loc, true, "DMS_ALLOCR");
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
