// U3_MSTRM_PLX2X: a material stream's vector into its variables in x.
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
  const fint id[2] = {dword(desc, mdesc::kID), dword(desc, mdesc::kID + 1)};
  const std::string sid = name8(id);
  const std::string l2 = "      The molar flow of component " + comp + " in stream " + sid +
                         " is not zero,";
  const std::string l3 = "      but " + comp + " is not a non-zero component.";
  stream_message(3, 1, {"      WARNING in USER3 stream utilities (U3_MSTRM_PLX2X):", l2, l3});
}

void mstrm_plx2x(const fint *desc, const double *svec_, const fint *subpos, double *x_) {
  const farray<const double> svec{svec_};
  const farray<double> x{x_};
  const fint ncomp = cword(DMS_NCOMP, 1);

  // The position map, copied out of the plex: issuing a warning calls the
  // engine, which may move the plex.  Components beyond the map's own
  // count are outside the subset.
  std::vector<fint> map;
  if (!msidx::copy_map(dword(desc, mdesc::kIMSIDX), ncomp, map)) {
    inconsistency({"!! u3_mstrm_plx2x: ", "invalid component subset"});
    return;
  }

  const fint n = subpos[0];
  const double ft = svec(n + ncomp);
  const double t = svec(n + ncomp + 1);
  const double p = svec(n + ncomp + 2);
  const double h = svec(n + ncomp + 3) * svec(n + ncomp + 8);
  const double rho = svec(n + ncomp + 7);
  const double v = rho != 0.0 ? svec(n + ncomp + 8) / rho : 0.0;

  const bool fraction = is_fraction_form(desc);
  const fint kf = mstrm_kf(desc);
  fint k = fraction ? kf + 4 : kf - 1;
  for (fint c = 1; c <= ncomp; ++c) {
    const double f = svec(n + c - 1);
    if (map[static_cast<std::size_t>(c - 1)] > 0) {
      ++k;
      // The stored total flow, not the sum of the flows; an empty stream
      // gives its raw flows.
      x(k) = fraction && ft != 0.0 ? f / ft : f;
    } else if (f > kZeroFlow) {
      warn_outside_subset(desc, c);
    }
  }

  if (fraction) {
    x(kf) = ft;
    x(kf + 1) = t;
    x(kf + 2) = p;
    x(kf + 3) = h;
    x(kf + 4) = v;
  } else {
    x(k + 1) = ft;
    x(k + 2) = h;
    x(k + 3) = p;
  }
}

}  // namespace

}  // namespace u3

extern "C" void U3_MSTRM_PLX2X(const int64_t desc[16], const double svec[], const int64_t *,
                               const int64_t subpos[], const int64_t *, double x[]) {
  u3::mstrm_plx2x(desc, svec, subpos, x);
}
