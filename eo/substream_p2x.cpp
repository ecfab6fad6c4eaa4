// substream_p2x.cpp: one substream from the engine's storage into a
// material stream's variables, in the flow or the fraction basis.
//
// The vector is written in full before any component is warned of: the
// warnings are messages, which may move the plex and with it any argument
// that lies there (the vector, the map, the stream's data), so nothing is
// written after the first of them.
#include <exception>
#include <string>
#include <vector>

#include "base/message.hpp"
#include "component_id.hpp"
#include "substream_site.hpp"

namespace u3::eo {

namespace {

// Each carried component's flow into X as PLACE puts it.  The first
// uncarried component that flows, or 0 when none does.  A template on
// PLACE, so that the walk of each basis has no test of the basis in it.
template <class Place>
fint walk(const double *sub, const fint *imap, fint ncomp, double *x, Place place) {
  fint first_uncarried = 0;
  for (fint u = 1; u <= ncomp; ++u) {
    const fint j = imap[u - 1];
    const double f = sub[u - 1];
    if (j > 0)
      place(x, j, f);
    else if (f > kZeroFlow && first_uncarried == 0)
      first_uncarried = u;
  }
  return first_uncarried;
}

// The warnings for the uncarried components that flow, from component
// FIRST on.  The map is copied before the first message; the substream is
// located again after each.  Kept out of the transfer (cold).
[[gnu::cold, gnu::noinline]] void warn_uncarried(const Substream &s, const Site &site,
                                                 fint first) {
  const std::string_view tag = inconsistency_tag(Direction::to_vector);
  std::vector<fint> imap;
  try {
    imap.assign(s.imap, s.imap + s.ncomp);
  } catch (const std::exception &) {
    inconsistency({tag, "no room to hold the component map"});
    return;
  }
  const std::string sid = stream_id(s.stream), blk = block_id(s.block);
  const fint kdiag = block_kdiag(s.block);
  for (fint u = first, at = site.first; u <= s.ncomp; ++u) {
    if (imap[static_cast<std::size_t>(u - 1)] > 0 || !(B(at + u - 1) > kZeroFlow)) continue;
    warn_uncarried_flow(kdiag, sid, blk,
                        name8(component_id_words(ComponentList::conventional, u).data()));
    if ((at = relocate_substream(s.stream, site.subpos)) == 0) {
      inconsistency({tag, "stream not found"});
      return;
    }
  }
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

  // Nothing from here to the warnings calls the engine: one view of the plex.
  const PlexView plex;
  const double *sub = &plex.B(site.first);
  const farray<const double> w{sub};
  const fint nc = s.ncomp > 0 ? s.ncomp : 0;
  const double ft = w(nc + 1), t = w(nc + 2), p = w(nc + 3);
  const double rho = w(nc + 8), mw = w(nc + 9);
  const double h = molar_enthalpy(w(nc + 4), mw);
  const fint n = site.carried;
  fint first_uncarried = 0;

  if (s.basis == kFlowBasis) {
    first_uncarried = walk(sub, s.imap, nc, x, [](double *v, fint j, double f) { v[j - 1] = f; });
    x[n] = ft;
    x[n + 1] = h;
    x[n + 2] = p;
  } else {
    x[0] = ft;
    x[1] = t;
    x[2] = p;
    x[3] = h;
    x[4] = rho > 0.0 ? mw / rho : rho;
    *nfrac = n;
    // Fractions over the stored total flow, or 1 each for a stream without
    // flow; then scaled to a sum of 1 over the carried components.
    double sum = 0.0;
    first_uncarried =
        ft > kZeroFlow
            ? walk(sub, s.imap, nc, x,
                   [ft, &sum](double *v, fint j, double f) {
                     const double z = f / ft;
                     v[j + kFractionHead - 1] = z;
                     sum += z;
                   })
            : walk(sub, s.imap, nc, x, [&sum](double *v, fint j, double) {
                v[j + kFractionHead - 1] = 1.0;
                sum += 1.0;
              });
    double *z = x + kFractionHead;
    if (sum == 0.0) {
      // Flows that vanish or cancel give no composition: equal fractions, as
      // for a stream without flow, rather than 0 / 0.
      for (fint k = 0; k < n; ++k) z[k] = 1.0 / static_cast<double>(n);
    } else if (sum != 1.0) {
      for (fint k = 0; k < n; ++k) z[k] /= sum;
    }
  }
  if (first_uncarried != 0) warn_uncarried(s, site, first_uncarried);
}

}  // namespace u3::eo
