// U3_MSTRM_PLX2X: a material stream's vector in the engine's storage into its variables in x.
#include <algorithm>
#include <array>
#include <string>

#include "component_id.hpp"
#include "equations/message.hpp"
#include "msidx.hpp"
#include "mstrm.hpp"
#include "plex_arg.hpp"
#include "stream_report.hpp"
#include "u3util.h"

namespace u3 {

namespace {

// Flows of components outside the subset up to this are taken as zero.
constexpr double kZeroFlow = 1.0e-12;

// The stream SID carries flow of component C, which is not in the subset.
void warn_outside_subset(const std::array<fint, 2> &sid, fint c) {
  const std::string comp = name8(component_id_words(ComponentList::conventional, c).data());
  const std::string l2 = "      The molar flow of component " + comp + " in stream " +
                         name8(sid.data()) + " is not zero,";
  const std::string l3 = "      but " + comp + " is not a non-zero component.";
  stream_message(3, 1, {"      WARNING in USER3 stream utilities (U3_MSTRM_PLX2X):", l2, l3});
}

// The warning for component C from within the transfer's loop.  It calls
// the engine, which may move the plex: the stream vector SVEC (NWORDS words,
// when it is the stream's own data) and the subset's MAP are found again
// after it.  The vector's address now, or nullptr, with an inconsistency
// reported, when the map is gone.  Kept out of the loop (cold), so that the
// loop keeps its words in registers.
[[gnu::cold, gnu::noinline]] const double *warn_in_loop(const std::array<fint, 2> &sid, fint c,
                                                        const double *svec, fint nwords,
                                                        msidx::SubsetMap &map) {
  const PlexRef<const double> held =
      PlexRef<const double>::in_stream(svec, DMS_FISTRM(sid.data()), nwords);
  warn_outside_subset(sid, c);
  if (!map.relocate()) {
    inconsistency({"!! u3_mstrm_plx2x: ", "invalid component subset"});
    return nullptr;
  }
  return held.get();
}

// The flows of the subset's components, in the order of the component
// list, into TO one after another, each as VALUE makes it of the flow; the
// warning for each other component that flows.  SVEC is the vector (its
// substream at word N, NWORDS words up to the state's end), SID the
// stream's ID.  The number taken, or -1 when the map is gone after a
// warning.  A template on VALUE, so that the loop of each form has no test
// of the form in it.
template <class Value>
fint take_flows(const double *svec, fint n, fint nwords, const std::array<fint, 2> &sid,
                msidx::SubsetMap &map, double *to, Value value) {
  const fint ncomp = cword(DMS_NCOMP, 1);
  const fint mapped = std::min(ncomp, map.mapped);
  fint taken = 0;
  farray<const double> sv{svec};
  PlexView plex;
  // Component c's flow at flow[c] and its map entry at pos[c]; the entries'
  // address is the view's, and is taken again with it.
  const double *flow = sv.p + n - 2;
  const fint *pos = &plex.IB(map.entry1 - 1);
  // The map's components, then those beyond its count: no test of the
  // count in either loop.
  for (fint c = 1; c <= mapped; ++c) {
    if (pos[c] > 0) {
      to[taken++] = value(flow[c]);
    } else if (flow[c] > kZeroFlow) {
      // After the engine call: the vector, the map and the view again.
      sv.p = warn_in_loop(sid, c, sv.p, nwords, map);
      if (sv.p == nullptr) return -1;
      flow = sv.p + n - 2;
      plex.renew();
      pos = &plex.IB(map.entry1 - 1);
    }
  }
  // The map is not read beyond its count: only the vector is found again.
  for (fint c = std::max<fint>(mapped, 0) + 1; c <= ncomp; ++c)
    if (sv(n + c - 1) > kZeroFlow && (sv.p = warn_in_loop(sid, c, sv.p, nwords, map)) == nullptr)
      return -1;
  return taken;
}

}  // namespace

void mstrm_plx2x(const fint *desc, const double *svec_, const fint *subpos, double *x_) {
  const farray<double> x{x_};
  const fint ncomp = cword(DMS_NCOMP, 1);

  // The position map is read in place in its bead.  Components beyond the
  // map's own count are outside the subset.
  msidx::SubsetMap map = msidx::descriptor_map(desc);
  if (!map.resolves()) {
    inconsistency({"!! u3_mstrm_plx2x: ", "invalid component subset"});
    return;
  }
  // The stream vector's words begin at SUBPOS(1).
  if (subpos[0] < 1) {
    inconsistency({"!! u3_mstrm_plx2x: ", "invalid substream position"});
    return;
  }

  const farray<const double> svec{svec_};
  const fint n = subpos[0];
  const fint s = n + ncomp;  // the state's words
  const double ft = svec(s + DMS_SV_FT);
  const double t = svec(s + DMS_SV_T);
  const double p = svec(s + DMS_SV_P);
  const double mw = svec(s + DMS_SV_MW);
  const double h = svec(s + DMS_SV_HMASS) * mw;
  const double rho = svec(s + DMS_SV_RHO);
  const double v = rho != 0.0 ? mw / rho : 0.0;
  // The stream's ID for a warning, read now: the descriptor is not read
  // after an engine call.
  const std::array<fint, 2> sid = dpair(desc, mdesc::kID);

  // The subset's components take the component variables one after
  // another in the order of the component list, and the layout's count is
  // the number taken: the other variables follow them.  In the fraction
  // form they are the flows over the stored total flow, not over the sum
  // of the flows; an empty stream gives its raw flows.
  const fint kf = mstrm_kf(desc);
  const bool fraction = is_fraction_form(desc);
  double *const first = &x(MstrmLayout{kf, 0, fraction}.comp(1));
  const fint nwords = s + DMS_SV_LEN - 1;
  const fint taken =
      fraction && ft != 0.0
          ? take_flows(svec_, n, nwords, sid, map, first, [ft](double f) { return f / ft; })
          : take_flows(svec_, n, nwords, sid, map, first, [](double f) { return f; });
  if (taken < 0) return;

  const MstrmLayout l{kf, taken, fraction};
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
