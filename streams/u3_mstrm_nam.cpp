// U3_MSTRM_NAM: the names of a material stream's variables, at their
// positions in the caller's list of names.
#include <vector>

#include "equations/message.hpp"
#include "equations/names.hpp"
#include "msidx.hpp"
#include "mstrm.hpp"
#include "u3util.h"

namespace u3 {

namespace {

void mstrm_nam(const fint *desc, const fint blkid[2], fint nword, fint *vnames) {
  const fint form = mstrm_form(desc);
  // Form 0 exactly is named in the component-flow layout; any form outside
  // 0..3 gets no names.
  if (form < 0 || form > 3) return;
  const bool fraction = form != 0;

  // The stream's component subset, copied out of the plex before any name
  // is built.
  const fint k = msidx::list_index(dword(desc, mdesc::kIMSIDX));
  if (k <= 0) {
    inconsistency({"!! u3_mstrm_nam: ", "invalid component subset"});
    return;
  }
  if (nword <= 0) return;  // no room for any name
  const fint nz = IB(k - 1);
  std::vector<fint> comps;
  comps.reserve(nz > 0 ? static_cast<std::size_t>(nz) : 0);
  for (fint j = 0; j < nz; ++j) comps.push_back(IB(k + j));

  const fint id[2] = {dword(desc, mdesc::kID), dword(desc, mdesc::kID + 1)};
  const fint kf = mstrm_kf(desc);
  auto name = [&](fint pos, fint kind, bool fraction_name) {
    stream_var_name(blkid, id, kind, fraction_name, nword, vnames + (pos - 1) * nword);
  };

  if (!fraction) {
    for (fint j = 1; j <= nz; ++j) name(kf + j - 1, comps[j - 1], false);
    name(kf + nz, svkind::flow, false);
    name(kf + nz + 1, svkind::enthalpy, false);
    name(kf + nz + 2, svkind::pressure, false);
  } else {
    name(kf, svkind::flow, false);
    name(kf + 1, svkind::temperature, false);
    name(kf + 2, svkind::pressure, false);
    name(kf + 3, svkind::enthalpy, false);
    name(kf + 4, svkind::molar_volume, false);
    for (fint i = 1; i <= nz; ++i) name(kf + 4 + i, comps[i - 1], true);
  }
}

}  // namespace

}  // namespace u3

extern "C" void U3_MSTRM_NAM(const int64_t desc[16], const int64_t blkid[2],
                             const int64_t *nword, int64_t vnames[]) {
  u3::mstrm_nam(desc, blkid, *nword, vnames);
}
