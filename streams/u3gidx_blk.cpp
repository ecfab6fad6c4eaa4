// U3GIDX_BLK: the block's component group, kept in the MSIDX bead, as the
// ascending list of its components' indices.
#include "cgroup.hpp"
#include "equations/message.hpp"
#include "msidx.hpp"
#include "u3util.h"

namespace u3 {

namespace {

constexpr std::string_view kName = "U3GIDX_BLK";

// Plex index of word 1 of the MSIDX bead, 0 when there is none.
fint msidx_loc() {
  const fint ibead = cword(U3_MSIDX_MIDXBD, 1);
  if (ibead == 0) return 0;
  const fint loc = DMS_LOCATI(&ibead);
  return loc > 0 ? loc : 0;
}

// IERR of U3GIDX_BLK.
constexpr fint kOk = 0, kTooShort = 1, kFailed = 2;

fint gidx_blk(fint maxn, fint &nnzc, fint *idx) {
  nnzc = 0;
  fint loc = msidx_loc();
  if (loc == 0) {
    // No MSIDX bead, or a number that names none.
    signal(Severity::severe, cword(PPEXEC_USER, 7), kName, 1,
           {"INTERNAL ERROR: INVALID BEAD NUMBER."});
    return kFailed;
  }
  fint cgid[2] = {IB(loc + msidx::kCgid - 1), IB(loc + msidx::kCgid)};
  const bool was_missing = is_missing(cgid);

  const fint mixed[2] = {pack4("MIXE"), pack4("D")};
  const ScratchList s = group_scratch_list(cgid, mixed);

  // A group the engine does not know is kept as MISSING from now on.  The
  // bead is located again: the scratch area may have moved it.
  if (!was_missing && is_missing(cgid) && (loc = msidx_loc()) != 0) {
    IB(loc + msidx::kCgid - 1) = cgid[0];
    IB(loc + msidx::kCgid) = cgid[1];
  }
  if (s.loc == 0) return kFailed;

  fint ierr = kOk;
  if (s.n > maxn) {
    signal(Severity::severe, cword(PPEXEC_USER, 7), kName, 1,
           {"U3GIDX_BLK IS UNABLE TO FILL IN THE COMPONENT INDEX VECTOR BECAUSE",
            "THE NUMBER OF NON-ZERO COMPONENTS EXCEEDS THE MAXIMUM DIMENSION",
            "OF THE COMPONENT INDEX VECTOR PROVIDED."});
    ierr = kTooShort;
  } else {
    nnzc = s.n;
    for (fint i = 0; i < s.n; ++i) idx[i] = IB(s.loc + i);
  }
  fint area = s.loc;
  RTO_IFREE(&area);
  return ierr;
}

}  // namespace

}  // namespace u3

extern "C" void U3GIDX_BLK(const int64_t *maxn, int64_t *nnzc, int64_t idx[], int64_t *ierr) {
  *ierr = u3::gidx_blk(*maxn, *nnzc, idx);
}
