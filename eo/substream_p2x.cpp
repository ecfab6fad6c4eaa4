// substream_p2x.cpp: one substream from the engine's storage into a
// material stream's variables, in the flow or the fraction basis.
#include <string>

#include "component_id.hpp"
#include "equations/message.hpp"
#include "plex_arg.hpp"
#include "substream_site.hpp"

namespace u3::eo {

namespace {

// Where the walk over the components reads and writes: the substream's
// word 1, the vector and the map.  Taken again after each engine call.
struct Reach {
  const double *sub;
  double *x;
  const fint *imap;
};

// The warning for component U, which flows but is not carried, from within
// the walk.  The message may move the plex: the substream is located again
// after it, and so are the vector and the map when they lie in the
// stream's data.  False, with an inconsistency reported, when the stream
// is gone.  Kept out of the walk (cold), so that the walk keeps its words
// in registers.
[[gnu::cold, gnu::noinline]] bool warn_in_walk(const Substream &s, const Site &site, fint u,
                                               Reach &r) {
  const PlexRef<double> x = PlexRef<double>::in_stream(r.x, s.stream, site.nwords);
  const PlexRef<const fint> imap = PlexRef<const fint>::in_stream(r.imap, s.stream, site.nwords);
  const std::string cid = name8(component_id_words(ComponentList::conventional, u).data());
  warn_uncarried_flow(block_kdiag(s.block), stream_id(s.stream), block_id(s.block), cid);
  const fint first = relocate_substream(s.stream, site.subpos);
  if (first == 0) {
    inconsistency({inconsistency_tag(Direction::to_vector), "stream not found"});
    return false;
  }
  r.sub = &B(first);
  r.x = x.get();
  r.imap = imap.get();
  return true;
}

// Each carried component's flow into the vector as PLACE puts it; the
// warning for each other component that flows.  False when the walk was
// given up.  A template on PLACE, so that the walk of each basis has no
// test of the basis in it.
template <class Place>
bool walk(const Substream &s, const Site &site, Reach &r, Place place) {
  for (fint u = 1; u <= s.ncomp; ++u) {
    const fint j = r.imap[u - 1];
    const double f = r.sub[u - 1];
    if (j > 0)
      place(r.x, j, f);
    else if (f > kZeroFlow && !warn_in_walk(s, site, u, r))
      return false;
  }
  return true;
}

// The molar enthalpy of mass enthalpy HMASS and molecular weight MW: the
// missing value itself when either is missing.
double molar_enthalpy(double hmass, double mw) {
  const double missing = DMS_RGLOB[0];
  return hmass >= missing || mw >= missing ? missing : hmass * mw;
}

}  // namespace

void substream_p2x(const Substream &s, fint *nfrac, double *x) {
  const Site site = find_substream(s, Direction::to_vector);
  if (!site.ok) return;

  // The state, read before the walk: its values stay what they are when
  // the plex moves.
  const farray<const double> w{&B(site.first)};
  const fint nc = s.ncomp > 0 ? s.ncomp : 0;
  const double ft = w(nc + 1), t = w(nc + 2), p = w(nc + 3);
  const double rho = w(nc + 8), mw = w(nc + 9);
  const double h = molar_enthalpy(w(nc + 4), mw);
  Reach r{w.p, x, s.imap};
  const fint n = site.carried;

  if (s.basis == kFlowBasis) {
    if (!walk(s, site, r, [](double *v, fint j, double f) { v[j - 1] = f; })) return;
    r.x[n] = ft;
    r.x[n + 1] = h;
    r.x[n + 2] = p;
    return;
  }

  x[0] = ft;
  x[1] = t;
  x[2] = p;
  x[3] = h;
  x[4] = rho > 0.0 ? mw / rho : rho;
  *nfrac = n;
  // Fractions over the stored total flow, or 1 each for a stream without
  // flow; then scaled to a sum of 1 over the carried components.
  double sum = 0.0;
  const bool ok =
      ft > kZeroFlow
          ? walk(s, site, r,
                 [ft, &sum](double *v, fint j, double f) {
                   const double z = f / ft;
                   v[j + kFractionHead - 1] = z;
                   sum += z;
                 })
          : walk(s, site, r, [&sum](double *v, fint j, double) {
              v[j + kFractionHead - 1] = 1.0;
              sum += 1.0;
            });
  if (!ok || sum == 1.0 || n == 0) return;
  double *z = r.x + kFractionHead;
  if (sum == 0.0) {
    // Flows that cancel or vanish give no composition: equal fractions, as
    // for a stream without flow, rather than 0 / 0.
    for (fint k = 0; k < n; ++k) z[k] = 1.0 / static_cast<double>(n);
    return;
  }
  for (fint k = 0; k < n; ++k) z[k] /= sum;
}

}  // namespace u3::eo
