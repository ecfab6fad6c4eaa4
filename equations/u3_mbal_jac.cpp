// U3_MBAL_JAC: the Jacobian values of the mass balances, appended after NJAC.
#include <limits>

#include "balance.hpp"
#include "u3util.h"

namespace u3 {

namespace {

constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

// The component rows as U3_MBAL_JAC sees them: no descriptor and no x, every
// stream in the form a build gives it.  Fraction-form values depend on x and
// are not known: they are written as quiet NaN, so that a model relying on
// them fails loudly.
void blind_component_rows(const StreamSet &s, const MassBalances &b, fint &njac,
                          const farray<double> &v) {
  const bool fraction = is_fraction_form(get_eoform());
  for (fint i = 1; i <= b.ncbal; ++i) {
    for (fint k = 1; k <= s.min.n; ++k) {
      if (fraction) {
        v(++njac) = kUnknown;
        v(++njac) = kUnknown;
      } else {
        v(++njac) = 1.0;
      }
    }
    for (fint k = 1; k <= s.mout.n; ++k) {
      if (fraction) {
        v(++njac) = kUnknown;
        v(++njac) = kUnknown;
      } else {
        v(++njac) = -1.0;
      }
    }
  }
}

// The component rows from the descriptors and x: per stream the
// derivatives of its flow FI at the pattern's columns, 0 where the
// component has no position.
void component_rows(const StreamSet &s, const MassBalances &b, const double *x, fint &njac,
                    const farray<double> &v) {
  const farray<const double> xv{x};
  const ComponentPositions pos(s);
  for (fint i = 1; i <= b.ncbal; ++i) {
    const fint p = pos.of(b.icbal[i - 1]);
    each_material(s, [&](const fint *d, bool inlet) {
      const MstrmLayout l = mstrm_layout(d);
      const fint ps = stream_position(l, p);
      if (!l.fraction) {
        v(++njac) = ps == 0 ? 0.0 : inlet ? 1.0 : -1.0;
        return;
      }
      // d(FT z)/dFT = z, d(FT z)/dz = FT.
      const double z = ps == 0 ? 0.0 : xv(l.comp(ps)), ft = ps == 0 ? 0.0 : xv(l.ft());
      v(++njac) = inlet ? z : -z;
      v(++njac) = inlet ? ft : -ft;
    });
  }
}

}  // namespace

void mbal_jac(const StreamSet &s, const MassBalances &b, const double *x, fint &njac,
              double *vjac) {
  if (mbal_nf(b) == 0) return;
  const fint m = count_add(s.min.n, s.mout.n);
  const fint per_row = x == nullptr ? component_row_entries_by_eoform(m) : component_row_entries(s);
  if (!may_append(njac, mass_entry_count(m, per_row, b))) return;
  const farray<double> v{vjac};
  if (b.overall) {
    for (fint k = 1; k <= s.min.n; ++k) v(++njac) = 1.0;
    for (fint k = 1; k <= s.mout.n; ++k) v(++njac) = -1.0;
  }
  if (b.ncbal == 0) return;
  if (x == nullptr) {
    blind_component_rows(s, b, njac, v);
  } else {
    component_rows(s, b, x, njac, v);
  }
}

}  // namespace u3

extern "C" void U3_MBAL_JAC(const int64_t *nmin, const int64_t *nmout, const int64_t *ncbal,
                            const u3_logical *lovbal, int64_t *njac, double vjac[]) {
  u3::mbal_jac(u3::stream_set(*nmin, 0, *nmout, 0, nullptr, nullptr, nullptr, nullptr),
               u3::mass_balances(u3::is_true(*lovbal), *ncbal, nullptr), nullptr, *njac, vjac);
}
