// U3_MSTRM_NAM: the names of a material stream's variables, at their positions in a list of names.
#include <algorithm>
#include <array>

#include "base/message.hpp"
#include "component_id.hpp"
#include "names.hpp"
#include "streams/msidx.hpp"
#include "streams/mstrm.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

namespace {

// Components of the subset list copied out of the plex at a time.
constexpr fint kBatch = 256;

}  // namespace

void mstrm_nam(const fint *desc, StreamVarNamer &names, fint nword, fint *vnames) {
  const fint form = mstrm_form(desc);
  // Form 0 exactly is named in the component-flow layout; any form outside
  // 0..3 gets no names.
  if (!is_stream_form(form)) return;

  const fint slot = msidx::descriptor_slot(desc);
  const fint k = msidx::list_index(slot);
  if (k <= 0) {
    inconsistency({"!! u3_mstrm_nam: ", "invalid component subset"});
    return;
  }
  if (nword <= 0) return;  // no room for any name
  const fint nz = IB(k - 1);

  names.stream(dpair(desc, mdesc::kID).data());
  // The subset list's count is the descriptor's NZC (descriptor_slot).
  const MstrmLayout l{mstrm_kf(desc), nz, is_fraction_form(form)};
  auto name = [&](fint pos, fint kind, bool fraction_name) {
    names.name(kind, fraction_name, nword, vnames + (pos - 1) * nword);
  };
  // The component names, a batch of the subset list at a time: each batch's
  // components and their IDs are copied out of the plex through one view,
  // its list located again, before any of its names reaches the engine.
  auto components = [&](bool fraction_name) {
    std::array<fint, kBatch> comps;
    std::array<std::array<fint, 2>, kBatch> ids;
    for (fint j0 = 1; j0 <= nz; j0 += kBatch) {
      const auto n = static_cast<std::size_t>(std::min(kBatch, nz - j0 + 1));
      const fint at = msidx::list_index(slot);
      if (at <= 0) return;
      const ComponentIdTable table(ComponentList::conventional);
      {
        const PlexView v;
        for (std::size_t i = 0; i < n; ++i) {
          const fint c = v.IB(at + j0 - 1 + static_cast<fint>(i));
          comps[i] = c;
          if (table.has(c)) ids[i] = table.words(v, c);
        }
      }
      for (std::size_t i = 0; i < n; ++i) {
        const fint pos = l.comp(j0 + static_cast<fint>(i));
        if (table.has(comps[i]))
          names.component(ids[i].data(), fraction_name, nword, vnames + (pos - 1) * nword);
        else
          name(pos, comps[i], fraction_name);
      }
    }
  };

  if (!l.fraction) {
    components(false);
    name(l.ft(), svkind::flow, false);
    name(l.h(), svkind::enthalpy, false);
    name(l.p(), svkind::pressure, false);
  } else {
    name(l.ft(), svkind::flow, false);
    name(l.t(), svkind::temperature, false);
    name(l.p(), svkind::pressure, false);
    name(l.h(), svkind::enthalpy, false);
    name(l.v(), svkind::molar_volume, false);
    components(true);
  }
}

}  // namespace u3

extern "C" void U3_MSTRM_NAM(const int64_t desc[16], const int64_t blkid[2],
                             const int64_t *nword, int64_t vnames[]) try {
  u3::name_stream(u3::mstrm_nam, desc, blkid, *nword, vnames);
} catch (...) {
  u3::escaped("U3_MSTRM_NAM");
}
