// substream_x2p.cpp: a material stream's variables back into one substream
// of the engine's storage, in the flow or the fraction basis.
//
// The component flows go back with their sum as the total flow and, unless
// the substream's type has a molecular weight of 1, the mean molecular
// weight over the components' own (word 306 of DMS_IPOFF1 places them).
// In the fraction basis a total flow within the flow tolerance of zero,
// and fractions and flows within it, are taken as zero where the stored
// values say the stream or component was empty.
#include <cmath>

#include "base/message.hpp"
#include "substream_site.hpp"

namespace u3::eo {

namespace {

// Words of the substream from its word 1, as the engine numbers them.
struct Words {
  double *w;
  fint nc;
  double &flow(fint u) const { return w[u - 1]; }
  double &state(fint k) const { return w[nc + k - 1]; }  // word NCOMP + K
};

// Component flows in the flow basis.
template <bool kAverage>
void put_flows(const Words &sub, const double *mw, const fint *imap, fint n, const double *x) {
  double total = 0.0, mass = 0.0;
  for (fint u = 1; u <= sub.nc; ++u) {
    const fint j = imap[u - 1];
    const double f = j > 0 ? x[j - 1] : 0.0;
    sub.flow(u) = f;
    total += f;
    if constexpr (kAverage) mass += mw[u] * f;
  }
  const double mean = kAverage && total > 0.0 ? mass / total : 1.0;
  sub.state(1) = total;
  sub.state(4) = x[n + 1] / mean;
  sub.state(3) = x[n + 2];
  sub.state(9) = mean;
}

// Total flow and fractions in the fraction basis.
template <bool kAverage>
void put_fractions(const Words &sub, const double *mw, const fint *imap, const double *x,
                   bool tp_at_zero_flow) {
  const double missing = DMS_RGLOB[0], tol = DMS_RGLOB[1];
  const double f = x[0];
  if ((std::fabs(f) <= tol && sub.state(1) == 0.0) || (-tol < f && f < 0.0)) {
    for (fint u = 1; u <= sub.nc; ++u) sub.flow(u) = 0.0;
    sub.state(1) = 0.0;
    for (fint k = 2; k <= 9; ++k) sub.state(k) = missing;
    if (tp_at_zero_flow) {
      sub.state(2) = x[1];
      sub.state(3) = x[2];
    }
    return;
  }
  double sum = 0.0, mass = 0.0;
  for (fint u = 1; u <= sub.nc; ++u) {
    const fint j = imap[u - 1];
    double fu = 0.0;
    if (j > 0) {
      double z = x[j + kFractionHead - 1];
      if (-tol < z && z < 0.0) z = 0.0;
      fu = f * z;
      if (std::fabs(fu) <= tol && sub.flow(u) == 0.0) fu = 0.0;
      sum += z;
      if constexpr (kAverage) mass += mw[u] * z;
    }
    sub.flow(u) = fu;
  }
  const double mean = kAverage && sum > 0.0 ? mass / sum : 1.0;
  sub.state(1) = f * sum;
  sub.state(2) = x[1];
  sub.state(3) = x[2];
  sub.state(4) = x[3] / mean;
  sub.state(8) = x[4] > 0.0 ? mean / x[4] : mean;
  sub.state(9) = mean;
  // A negligible mass flow leaves the three further properties missing.
  if (x[0] * mean < tol)
    for (fint k = 5; k <= 7; ++k) sub.state(k) = missing;
}

}  // namespace

void substream_x2p(const Substream &s, const double *x, bool tp_at_zero_flow) {
  const Site site = find_substream(s, Direction::to_plex);
  if (!site.ok) return;
  const bool average = s.subtype[s.isub - 1] != kUnitWeightType;
  const fint nc = s.ncomp > 0 ? s.ncomp : 0;
  if (average && nc > cword(DMS_NCOMP, 1)) {
    inconsistency({inconsistency_tag(Direction::to_plex),
                   "more components than the engine has molecular weights for"});
    return;
  }

  // Nothing below calls the engine: one view of the plex.
  const PlexView plex;
  const Words sub{&plex.B(site.first), nc};
  const double *mw = &plex.B(cword(DMS_IPOFF1, 306));  // MW(u) = mw[u]
  if (s.basis == kFlowBasis) {
    if (average)
      put_flows<true>(sub, mw, s.imap, site.carried, x);
    else
      put_flows<false>(sub, mw, s.imap, site.carried, x);
  } else if (average) {
    put_fractions<true>(sub, mw, s.imap, x, tp_at_zero_flow);
  } else {
    put_fractions<false>(sub, mw, s.imap, x, tp_at_zero_flow);
  }
}

}  // namespace u3::eo
