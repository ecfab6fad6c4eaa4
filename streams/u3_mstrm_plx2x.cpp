// U3_MSTRM_PLX2X: a material stream's vector in the engine's storage into its variables in x.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/message.hpp"
#include "component_id.hpp"
#include "msidx.hpp"
#include "mstrm.hpp"
#include "stream_report.hpp"
#include "subset_maps.hpp"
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

// The flow as it is, in the component-flow form or without a total flow.
struct Unchanged {
  double operator()(double f) const { return f; }
};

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

// The whole component list in order: every component's flow, as VALUE
// makes it, into TO one after another; none flows outside the subset.  The
// same words, in the same order, as take_flows with such a map.
template <class Value>
Taken take_all(const double *svec, fint n, fint ncomp, double *to, Value value) {
  const double *flow = svec + n - 1;
  for (fint c = 0; c < ncomp; ++c) to[c] = value(flow[c]);
  return {ncomp, false};
}

// The flows as they are: in one block copy when the vector's flows and x's
// variables do not overlap, else word by word in the component loop's order.
Taken take_all(const double *svec, fint n, fint ncomp, double *to, Unchanged) {
  const double *flow = svec + n - 1;
  const auto from = reinterpret_cast<std::uintptr_t>(flow);
  const auto at = reinterpret_cast<std::uintptr_t>(to);
  const auto bytes = static_cast<std::uintptr_t>(ncomp) * sizeof(double);
  if (at + bytes <= from || from + bytes <= at) {
    std::memcpy(to, flow, bytes);
  } else {
    for (fint c = 0; c < ncomp; ++c) to[c] = flow[c];
  }
  return {ncomp, false};
}

// The subset's flows into TO, as VALUE makes them: one run when the map is
// the whole component list in order, else component by component.
template <class Value>
Taken take(const SubsetMaps::Found &found, const double *svec, fint n, fint ncomp, double *to,
           Value value) {
  return found.whole ? take_all(svec, n, ncomp, to, value)
                     : take_flows(svec, n, found.map, to, value);
}

}  // namespace

void mstrm_plx2x(const fint *desc, const double *svec_, const fint *subpos, double *x_,
                 OutsideWarnings &warnings, SubsetMaps &maps) {
  const farray<double> x{x_};
  const fint ncomp = cword(DMS_NCOMP, 1);

  // The position map is read in place in its bead.  Components beyond the
  // map's own count are outside the subset.
  const SubsetMaps::Found &found = maps.of(desc, ncomp);
  const msidx::SubsetMap &map = found.map;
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
  const Taken got = fraction && ft != 0.0
                        ? take(found, svec_, n, ncomp, first, [ft](double f) { return f / ft; })
                        : take(found, svec_, n, ncomp, first, Unchanged{});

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
  SubsetMaps maps;
  mstrm_plx2x(desc, svec, subpos, x, warnings, maps);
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
