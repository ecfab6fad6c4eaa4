// U3_MSTRM_PLX2X: a material stream's vector in the engine's storage into its variables in x.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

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

// Whether the N words from A and the M words from B have none in common.
bool lies_apart(const double *a, fint n, const double *b, fint m) {
  const auto pa = reinterpret_cast<std::uintptr_t>(a), pb = reinterpret_cast<std::uintptr_t>(b);
  return pa + static_cast<std::uintptr_t>(n) * sizeof(double) <= pb ||
         pb + static_cast<std::uintptr_t>(m) * sizeof(double) <= pa;
}

// The words of a stream's state that x takes besides the total flow, from
// S, the state's first word; H is the molar enthalpy.
struct StreamState {
  double t = 0.0, p = 0.0, h = 0.0, mw = 0.0, rho = 0.0;
  static StreamState of(const double *s) {
    const double mw = s[DMS_SV_MW];
    return {s[DMS_SV_T], s[DMS_SV_P], s[DMS_SV_HMASS] * mw, mw, s[DMS_SV_RHO]};
  }
};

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
  if (lies_apart(to, ncomp, flow, ncomp)) {
    std::memcpy(to, flow, static_cast<std::size_t>(ncomp) * sizeof(double));
  } else {
    for (fint c = 0; c < ncomp; ++c) to[c] = flow[c];
  }
  return {ncomp, false};
}

// The subset of a stream known to be the whole component list in order.
struct WholeList {};

// The subset's flows into TO, as VALUE makes them: one run for the whole
// component list in order, else component by component as the map says,
// or as FOUND says which it is.
template <class Value>
Taken take(WholeList, const double *svec, fint n, fint ncomp, double *to, Value value) {
  return take_all(svec, n, ncomp, to, value);
}
template <class Value>
Taken take(const msidx::SubsetMap &map, const double *svec, fint n, fint, double *to,
           Value value) {
  return take_flows(svec, n, map, to, value);
}
template <class Value>
Taken take(const SubsetMaps::Found &found, const double *svec, fint n, fint ncomp, double *to,
           Value value) {
  return found.whole ? take_all(svec, n, ncomp, to, value)
                     : take_flows(svec, n, found.map, to, value);
}

// The map of a subset that has components outside it.
const msidx::SubsetMap &map_with_outside(const msidx::SubsetMap &map) { return map; }
const msidx::SubsetMap &map_with_outside(const SubsetMaps::Found &found) { return found.map; }

// The stream's vector SVEC into its variables in x, its subset as SUBSET
// tells it; warnings into WARNINGS.  Inlined into each caller, so that the
// whole list's run has neither a test of the road nor a warning in it.
template <class Subset>
[[gnu::always_inline]] inline void plx2x(const fint *desc, const double *svec_,
                                         const fint *subpos, double *x_, const Subset &subset,
                                         OutsideWarnings &warnings) {
  const farray<double> x{x_};
  const fint ncomp = cword(DMS_NCOMP, 1);
  // The stream vector's words begin at SUBPOS(1).
  if (subpos[0] < 1) {
    inconsistency({"!! u3_mstrm_plx2x: ", "invalid substream position"});
    return;
  }

  const farray<const double> svec{svec_};
  const fint n = subpos[0];
  const fint s = n + ncomp;  // the state's words
  const double ft = svec(s + DMS_SV_FT);
  // The stream's ID for a warning, read now: the descriptor is not read
  // after an engine call.
  const std::array<fint, 2> sid = dpair(desc, mdesc::kID);
  const fint kf = mstrm_kf(desc);
  const bool fraction = is_fraction_form(desc);
  double *const first = &x(MstrmLayout{kf, 0, fraction}.comp(1));

  // The state's other words are read before x is written, unless the
  // flows written lie apart from the vector's words.
  const bool apart = lies_apart(first, ncomp, &svec(n), ncomp + DMS_SV_LEN);
  StreamState st;
  if (!apart) st = StreamState::of(&svec(s));

  // The subset's components take the component variables one after
  // another in the order of the component list, and the layout's count is
  // the number taken: the other variables follow them.  In the fraction
  // form they are the flows over the stored total flow, not over the sum
  // of the flows; an empty stream gives its raw flows.
  const Taken got = fraction && ft != 0.0
                        ? take(subset, svec_, n, ncomp, first, [ft](double f) { return f / ft; })
                        : take(subset, svec_, n, ncomp, first, Unchanged{});
  if (apart) st = StreamState::of(&svec(s));

  const MstrmLayout l{kf, got.taken, fraction};
  x(l.ft()) = ft;
  x(l.h()) = st.h;
  x(l.p()) = st.p;
  if (l.fraction) {
    x(l.t()) = st.t;
    x(l.v()) = st.rho != 0.0 ? st.mw / st.rho : 0.0;
  }
  if constexpr (!std::is_same_v<Subset, WholeList>) {
    if (got.outside) note_outside(sid, svec_, n, map_with_outside(subset), warnings);
  }
}

// One stream over the whole list in the component-flow form, its N-th
// word first, when its variables in x lie apart from every word of its
// vector: the flows in one copy, then the total flow, the molar enthalpy
// and the pressure, the words plx2x writes.  False, and nothing written,
// when they do not lie apart.
bool whole_flows_apart(const fint *desc, const double *svec, fint n, double *x) {
  const fint ncomp = cword(DMS_NCOMP, 1);
  const MstrmLayout l{mstrm_kf(desc), ncomp, false};
  double *const to = x + (l.comp(1) - 1);
  const double *const from = svec + (n - 1);
  if (!lies_apart(to, ncomp + 3, from, ncomp + DMS_SV_LEN)) return false;
  std::memcpy(to, from, static_cast<std::size_t>(ncomp) * sizeof(double));
  const double *const s = from + ncomp;
  const StreamState st = StreamState::of(s);
  x[l.ft() - 1] = s[DMS_SV_FT];
  x[l.h() - 1] = st.h;
  x[l.p() - 1] = st.p;
  return true;
}

// One stream whose subset, LIST, is not the whole list: through its map.
[[gnu::noinline]] void plx2x_by_map(const fint *desc, const double *svec, const fint *subpos,
                                    double *x, const msidx::SubsetList &list) {
  const msidx::SubsetMap map = msidx::map_of(list);
  if (!map.resolves()) {
    inconsistency({"!! u3_mstrm_plx2x: ", "invalid component subset"});
    return;
  }
  OutsideWarnings warnings;
  plx2x(desc, svec, subpos, x, map, warnings);
  if (!warnings.empty()) warnings.issue();
}

}  // namespace

void mstrm_plx2x(const fint *desc, const double *svec, const fint *subpos, double *x,
                 OutsideWarnings &warnings, SubsetMaps &maps) {
  // The position map is read in place in its bead.  Components beyond the
  // map's own count are outside the subset.
  const SubsetMaps::Found &found = maps.of(desc, cword(DMS_NCOMP, 1));
  if (!found.map.resolves()) {
    inconsistency({"!! u3_mstrm_plx2x: ", "invalid component subset"});
    return;
  }
  plx2x(desc, svec, subpos, x, found, warnings);
}

void mstrm_plx2x(const fint *desc, const double *svec, const fint *subpos, double *x) {
  // One stream: its subset is told from its list.  When that is every
  // component the flows move as one run and the map is not needed, else the
  // map is looked up after it (out of line, so that the run's path saves
  // and restores little).
  const msidx::SubsetList list = msidx::descriptor_list(desc);
  if (!list.is_every_component(cword(DMS_NCOMP, 1))) {
    plx2x_by_map(desc, svec, subpos, x, list);
    return;
  }
  if (!is_fraction_form(desc) && subpos[0] >= 1 && whole_flows_apart(desc, svec, subpos[0], x))
    return;
  OutsideWarnings none;
  plx2x(desc, svec, subpos, x, WholeList{}, none);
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
