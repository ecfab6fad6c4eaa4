// U3GIDX_BLK: the block's component group, kept in the MSIDX bead, as an ascending list of indices.
#include "base/message.hpp"
#include "cgroup.hpp"
#include "msidx.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

namespace {

constexpr std::string_view kName = "U3GIDX_BLK";

// IERR of U3GIDX_BLK.
constexpr fint kOk = 0, kTooShort = 1, kFailed = 2;

void gidx_blk(fint maxn, fint &nnzc, fint *idx, fint &ierr) {
  nnzc = 0;
  fint cgid[2] = {0, 0};
  if (!msidx::group(cgid)) {
    // No MSIDX bead, or a number that names none.  IERR before the message,
    // which may move the plex that IERR may lie in.
    ierr = kFailed;
    signal(Severity::severe, cword(PPEXEC_USER, 7), kName, 1,
           {"INTERNAL ERROR: INVALID BEAD NUMBER."});
    return;
  }
  // IERR 0 from here on, written before the list's allocation: a list that
  // is made leaves it standing.
  ierr = kOk;
  const bool was_missing = is_missing(cgid);

  const fint mixed[2] = {pack4("MIXE"), pack4("D")};
  const ScratchList s = group_scratch_list(cgid, mixed);

  // A group the engine does not know is kept as MISSING from now on.
  if (!was_missing && is_missing(cgid)) msidx::set_group(cgid);
  if (s.loc == 0) {
    ierr = kFailed;
    return;
  }

  if (s.n > maxn) {
    ierr = kTooShort;
    signal(Severity::severe, cword(PPEXEC_USER, 7), kName, 1,
           {"U3GIDX_BLK IS UNABLE TO FILL IN THE COMPONENT INDEX VECTOR BECAUSE",
            "THE NUMBER OF NON-ZERO COMPONENTS EXCEEDS THE MAXIMUM DIMENSION",
            "OF THE COMPONENT INDEX VECTOR PROVIDED."});
  } else {
    nnzc = s.n;
    for (fint i = 0; i < s.n; ++i) idx[i] = IB(s.loc + i);
  }
  fint area = s.loc;
  RTO_IFREE(&area);
}

}  // namespace

}  // namespace u3

extern "C" void U3GIDX_BLK(const int64_t *maxn, int64_t *nnzc, int64_t idx[], int64_t *ierr) try {
  u3::gidx_blk(*maxn, *nnzc, idx, *ierr);
} catch (...) {
  u3::escaped("U3GIDX_BLK", ierr, 2);
}
