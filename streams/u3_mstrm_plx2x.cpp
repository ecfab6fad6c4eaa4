// U3_MSTRM_PLX2X: a material stream's vector in the engine's storage into its variables in x.
#include <algorithm>
#include <array>
#include <string>

#include "base/message.hpp"
#include "component_id.hpp"
#include "msidx.hpp"
#include "mstrm.hpp"
#include "stream_report.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

namespace {

// Flows of components outside the subset up to this are taken as zero.
constexpr double kZeroFlow = 1.0e-12;

// The components outside the subset that flow, in the order of the
// component list, noted for their warnings.  Nothing here calls the engine:
// the stream vector SVEC (its substream at word N) and the subset's MAP are
// read through one view.
[[gnu::cold, gnu::noinline]] void note_outside(const std::array<fint, 2> &sid, const double *svec,
                                               fint n, const msidx::SubsetMap &map,
                                               OutsideWarnings &warnings) {
  const fint ncomp = cword(DMS_NCOMP, 1);
  const PlexView plex;
  for (fint c = 1; c <= ncomp; ++c) {
    const bool mapped = c <= map.mapped && plex.IB(map.entry1 + c - 1) > 0;
    if (!mapped && svec[n + c - 2] > kZeroFlow) warnings.note(sid, c);
  }
}

struct Taken {
  fint taken;    // the flows taken
  bool outside;  // another component flows: its warning waits until x is written
};

// The flows of the subset's components, in the order of the component
// list, into TO one after another, each as VALUE makes it of the flow.  SVEC
// is the vector (its substream at word N).  Nothing here calls the engine.
// A template on VALUE, so that the loop of each form has no test of the
// form in it.
template <class Value>
Taken take_flows(const double *svec, fint n, const msidx::SubsetMap &map, double *to,
                 Value value) {
  const fint ncomp = cword(DMS_NCOMP, 1);
  const fint mapped = std::min(ncomp, map.mapped);
  fint taken = 0;
  bool outside = false;
  const PlexView plex;
  // Component c's flow at flow[c] and its map entry at pos[c].
  const double *flow = svec + n - 2;
  const fint *pos = &plex.IB(map.entry1 - 1);
  // The map's components, then those beyond its count: no test of the
  // count in either loop.
  for (fint c = 1; c <= mapped; ++c) {
    if (pos[c] > 0) to[taken++] = value(flow[c]);
    else outside |= flow[c] > kZeroFlow;
  }
  for (fint c = std::max<fint>(mapped, 0) + 1; c <= ncomp; ++c) outside |= flow[c] > kZeroFlow;
  return {taken, outside};
}

}  // namespace

void mstrm_plx2x(const fint *desc, const double *svec_, const fint *subpos, double *x_,
                 OutsideWarnings &warnings) {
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
  const Taken got =
      fraction && ft != 0.0
          ? take_flows(svec_, n, map, first, [ft](double f) { return f / ft; })
          : take_flows(svec_, n, map, first, [](double f) { return f; });

  const MstrmLayout l{kf, got.taken, fraction};
  x(l.ft()) = ft;
  x(l.h()) = h;
  x(l.p()) = p;
  if (l.fraction) {
    x(l.t()) = t;
    x(l.v()) = v;
  }
  if (got.outside) note_outside(sid, svec_, n, map, warnings);
}

void mstrm_plx2x(const fint *desc, const double *svec, const fint *subpos, double *x) {
  OutsideWarnings warnings;
  mstrm_plx2x(desc, svec, subpos, x, warnings);
  warnings.issue();
}

void OutsideWarnings::note(const std::array<fint, 2> &sid, fint c) { held_.push_back({sid, c}); }

// Each warning calls the engine, which may move the plex: only the noted
// IDs and the component table (which keeps its place) are read here.
void OutsideWarnings::issue() const {
  for (const Held &h : held_) {
    const std::string comp =
        name8(component_id_words(ComponentList::conventional, h.component).data());
    const std::string l2 = "      The molar flow of component " + comp + " in stream " +
                           name8(h.sid.data()) + " is not zero,";
    const std::string l3 = "      but " + comp + " is not a non-zero component.";
    stream_message(3, 1, {"      WARNING in USER3 stream utilities (U3_MSTRM_PLX2X):", l2, l3});
  }
}

}  // namespace u3

extern "C" void U3_MSTRM_PLX2X(const int64_t desc[16], const double svec[], const int64_t *,
                               const int64_t subpos[], const int64_t *, double x[]) try {
  u3::mstrm_plx2x(desc, svec, subpos, x);
} catch (...) {
  u3::escaped("U3_MSTRM_PLX2X");
}
