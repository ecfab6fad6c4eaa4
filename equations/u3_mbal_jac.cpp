// U3_MBAL_JAC: the Jacobian values of the mass balances, appended after NJAC.
#include <limits>

#include "balance.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

namespace {

constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

// The component rows as U3_MBAL_JAC sees them: no descriptor and no x, every
// stream in the form a build gives it.  Fraction-form values depend on x and
// are not known: they are written as quiet NaN, so that a model relying on
// them fails loudly.  Both take the counter N and give it back advanced.
fint blind_component_rows(const StreamSet &s, const MassBalances &b, fint n,
                          const farray<double> &v) {
  const bool fraction = is_fraction_form(get_eoform());
  for (fint i = 1; i <= b.ncbal; ++i) {
    for (fint k = 1; k <= s.min.n; ++k) {
      if (fraction) {
        v(++n) = kUnknown;
        v(++n) = kUnknown;
      } else {
        v(++n) = 1.0;
      }
    }
    for (fint k = 1; k <= s.mout.n; ++k) {
      if (fraction) {
        v(++n) = kUnknown;
        v(++n) = kUnknown;
      } else {
        v(++n) = -1.0;
      }
    }
  }
  return n;
}

// The component rows from the descriptors and x.  A component-flow stream's
// entry is +-1 whatever the component, with a position or without one (as
// U3_MBAL_JAC writes it), so ICBAL is not read for it.  A fraction-form
// stream's two entries are the derivatives of its flow FT z at the
// pattern's columns, 0 where the component has no position: the row's
// component is looked up in ICBAL only for these, once per row, at the first
// chunk that holds such a stream.
fint component_rows(const StreamSet &s, const MassBalances &b, const double *x, fint n,
                    const farray<double> &v) {
  const farray<const double> xv{x};
  const ComponentPositions pos(s);
  MaterialLayouts streams(s);
  for (fint i = 1; i <= b.ncbal; ++i) {
    fint p = -1;  // not yet looked up
    streams.each_chunk([&](const MaterialChunk &c) {
      if (c.flow_only) {
        double *out = &v(n + 1);
        for (fint k = 0; k < c.inlets; ++k) out[k] = 1.0;
        for (fint k = c.inlets; k < c.n; ++k) out[k] = -1.0;
        n += c.n;
        return;
      }
      if (p < 0) p = pos.of(component(b, i));
      for (fint k = 0; k < c.n; ++k) {
        const MstrmLayout l = c.layout(k);
        const bool inlet = k < c.inlets;
        if (!l.fraction) {
          v(++n) = inlet ? 1.0 : -1.0;
          continue;
        }
        // d(FT z)/dFT = z, d(FT z)/dz = FT.
        const fint ps = stream_position(l, p);
        const double z = ps == 0 ? 0.0 : xv(l.comp(ps)), ft = ps == 0 ? 0.0 : xv(l.ft());
        v(++n) = inlet ? z : -z;
        v(++n) = inlet ? ft : -ft;
      }
    });
  }
  return n;
}

}  // namespace

void mbal_jac(StreamSet s, MassBalances b, const double *x, fint &njac,
              double *vjac) {
  if (mbal_nf(b) == 0) return;
  const fint m = count_add(s.min.n, s.mout.n);
  const fint per_row = x == nullptr ? component_row_entries_by_eoform(m) : component_row_entries(s);
  if (!may_append(njac, mass_entry_count(m, per_row, b))) return;
  const farray<double> v{vjac};
  fint n = njac;
  if (b.overall) {
    for (fint k = 1; k <= s.min.n; ++k) v(++n) = 1.0;
    for (fint k = 1; k <= s.mout.n; ++k) v(++n) = -1.0;
  }
  if (b.ncbal > 0) {
    if (x == nullptr) {
      n = blind_component_rows(s, b, n, v);
    } else {
      n = component_rows(s, b, x, n, v);
    }
  }
  njac = n;
}

}  // namespace u3

extern "C" void U3_MBAL_JAC(const int64_t *nmin, const int64_t *nmout, const int64_t *ncbal,
                            const u3_logical *lovbal, int64_t *njac, double vjac[]) try {
  u3::mbal_jac(u3::stream_set(*nmin, 0, *nmout, 0, nullptr, nullptr, nullptr, nullptr),
               u3::mass_balances(u3::is_true(*lovbal), *ncbal, nullptr), nullptr, *njac, vjac);
} catch (...) {
  u3::escaped("U3_MBAL_JAC");
}
