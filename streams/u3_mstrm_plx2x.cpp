// U3_MSTRM_PLX2X: a material stream's vector in the engine's storage into its variables in x.
#include <algorithm>
#include <string>
#include <vector>

#include "component_id.hpp"
#include "equations/message.hpp"
#include "msidx.hpp"
#include "mstrm.hpp"
#include "stream_report.hpp"
#include "u3util.h"

namespace u3 {

namespace {

// Flows of components outside the subset up to this are taken as zero.
constexpr double kZeroFlow = 1.0e-12;

// The stream carries flow of component C, which is not in the subset.
void warn_outside_subset(const fint *desc, fint c) {
  const std::string comp = name8(component_id_words(ComponentList::conventional, c).data());
  const std::string sid = name8(dpair(desc, mdesc::kID).data());
  const std::string l2 = "      The molar flow of component " + comp + " in stream " + sid +
                         " is not zero,";
  const std::string l3 = "      but " + comp + " is not a non-zero component.";
  stream_message(3, 1, {"      WARNING in USER3 stream utilities (U3_MSTRM_PLX2X):", l2, l3});
}

}  // namespace

void mstrm_plx2x(const fint *desc, const double *svec_, const fint *subpos, double *x_) {
  const farray<const double> svec{svec_};
  const farray<double> x{x_};
  const fint ncomp = cword(DMS_NCOMP, 1);

  // The position map, copied out of the plex: issuing a warning calls the
  // engine, which may move the plex.  Components beyond the map's own
  // count are outside the subset.
  std::vector<fint> map;
  if (!msidx::copy_map(msidx::descriptor_slot(desc), ncomp, map)) {
    inconsistency({"!! u3_mstrm_plx2x: ", "invalid component subset"});
    return;
  }
  // The stream vector's words begin at SUBPOS(1).
  if (subpos[0] < 1) {
    inconsistency({"!! u3_mstrm_plx2x: ", "invalid substream position"});
    return;
  }

  const fint n = subpos[0];
  const fint s = n + ncomp;  // the state's words
  const double ft = svec(s + DMS_SV_FT);
  const double t = svec(s + DMS_SV_T);
  const double p = svec(s + DMS_SV_P);
  const double mw = svec(s + DMS_SV_MW);
  const double h = svec(s + DMS_SV_HMASS) * mw;
  const double rho = svec(s + DMS_SV_RHO);
  const double v = rho != 0.0 ? mw / rho : 0.0;

  // The subset's components take the component variables one after
  // another in the order of the component list, and the layout's count is
  // the number taken: the other variables follow them.
  MstrmLayout l{mstrm_kf(desc), 0, is_fraction_form(desc)};
  for (fint c = 1; c <= ncomp; ++c) {
    const double f = svec(n + c - 1);
    if (map[static_cast<std::size_t>(c - 1)] > 0) {
      ++l.nzc;
      // The stored total flow, not the sum of the flows; an empty stream
      // gives its raw flows.
      x(l.comp(l.nzc)) = l.fraction && ft != 0.0 ? f / ft : f;
    } else if (f > kZeroFlow) {
      warn_outside_subset(desc, c);
    }
  }

  x(l.ft()) = ft;
  x(l.h()) = h;
  x(l.p()) = p;
  if (l.fraction) {
    x(l.t()) = t;
    x(l.v()) = v;
  }
}

}  // namespace u3

extern "C" void U3_MSTRM_PLX2X(const int64_t desc[16], const double svec[], const int64_t *,
                               const int64_t subpos[], const int64_t *, double x[]) {
  u3::mstrm_plx2x(desc, svec, subpos, x);
}
