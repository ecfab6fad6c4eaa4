// U3_MSTRM_NAM: the names of a material stream's variables, at their positions in a list of names.
#include <vector>

#include "equations/message.hpp"
#include "equations/names.hpp"
#include "msidx.hpp"
#include "mstrm.hpp"
#include "u3util.h"

namespace u3 {

void mstrm_nam(const fint *desc, const fint blkid[2], fint nword, fint *vnames) {
  const fint form = mstrm_form(desc);
  // Form 0 exactly is named in the component-flow layout; any form outside
  // 0..3 gets no names.
  if (!is_stream_form(form)) return;

  // The stream's component subset, copied out of the plex before any name
  // is built.
  const fint k = msidx::list_index(msidx::descriptor_slot(desc));
  if (k <= 0) {
    inconsistency({"!! u3_mstrm_nam: ", "invalid component subset"});
    return;
  }
  if (nword <= 0) return;  // no room for any name
  const fint nz = IB(k - 1);
  std::vector<fint> comps;
  comps.reserve(nz > 0 ? static_cast<std::size_t>(nz) : 0);
  for (fint j = 0; j < nz; ++j) comps.push_back(IB(k + j));

  const auto id = dpair(desc, mdesc::kID);
  // The subset list's count is the descriptor's NZC (descriptor_slot).
  const MstrmLayout l{mstrm_kf(desc), nz, is_fraction_form(form)};
  auto name = [&](fint pos, fint kind, bool fraction_name) {
    stream_var_name(blkid, id.data(), kind, fraction_name, nword, vnames + (pos - 1) * nword);
  };

  if (!l.fraction) {
    for (fint j = 1; j <= nz; ++j) name(l.comp(j), comps[j - 1], false);
    name(l.ft(), svkind::flow, false);
    name(l.h(), svkind::enthalpy, false);
    name(l.p(), svkind::pressure, false);
  } else {
    name(l.ft(), svkind::flow, false);
    name(l.t(), svkind::temperature, false);
    name(l.p(), svkind::pressure, false);
    name(l.h(), svkind::enthalpy, false);
    name(l.v(), svkind::molar_volume, false);
    for (fint i = 1; i <= nz; ++i) name(l.comp(i), comps[i - 1], true);
  }
}

}  // namespace u3

extern "C" void U3_MSTRM_NAM(const int64_t desc[16], const int64_t blkid[2],
                             const int64_t *nword, int64_t vnames[]) {
  u3::mstrm_nam(desc, blkid, *nword, vnames);
}
