// U3_MBAL_RES: the residuals of the mass balances, appended after NEQ.
#include <algorithm>

#include "balance.hpp"
#include "streams/mstrm.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

namespace {

// Component rows are summed kRows at a time: each row's sums run over the
// streams in their order, the rows side by side, so that one row's
// additions need not wait for another's.
constexpr fint kRows = 4;  // as the four sums of the plain case below

// Adds the flows of the component at position P (0: none) in the streams of
// chunk C to IN and OUT.
void add_flows(const MaterialChunk &c, const double *x, fint p, double &in, double &out) {
  for (fint k = 0; k < c.n; ++k) {
    const MstrmLayout l = c.layout(k);
    const fint ps = stream_position(l, p);
    if (ps > 0) (k < c.inlets ? in : out) += mstrm_fi(l, x, ps);
  }
}

}  // namespace

void mbal_res(StreamSet s, MassBalances b, const double *x, fint &neq, double *resid) {
  const fint rows = mbal_nf(b);
  if (rows == 0 || !may_append(neq, rows)) return;
  const farray<const double> v{x};
  const farray<double> r{resid};
  fint row = neq;
  if (b.overall) {
    double in = 0.0, out = 0.0;
    each_material(s, [&](const fint *d, bool inlet) {
      (inlet ? in : out) += v(mstrm_kft(d));
    });
    r(++row) = in - out;
  }
  if (b.ncbal > 0) {
    const ComponentPositions pos(s);
    MaterialLayouts streams(s);
    for (fint i0 = 1; i0 <= b.ncbal; i0 += kRows) {
      const fint g = std::min(kRows, b.ncbal - i0 + 1);
      fint p[kRows] = {};
      double in[kRows] = {}, out[kRows] = {};
      for (fint j = 0; j < g; ++j) p[j] = pos.of(component(b, i0 + j));
      streams.each_chunk([&](const MaterialChunk &c) {
        const bool plain = g == kRows && std::all_of(p, p + kRows, [&](fint q) { return c.plain(q); });
        if (!plain) {
          for (fint j = 0; j < g; ++j) add_flows(c, x, p[j], in[j], out[j]);
          return;
        }
        // Four sums kept in registers, each over the streams in order.
        const auto sum4 = [&](fint from, fint to, double *acc) {
          double a0 = acc[0], a1 = acc[1], a2 = acc[2], a3 = acc[3];
          for (fint k = from; k < to; ++k) {
            a0 += v(c.flow_column(k, p[0]));
            a1 += v(c.flow_column(k, p[1]));
            a2 += v(c.flow_column(k, p[2]));
            a3 += v(c.flow_column(k, p[3]));
          }
          acc[0] = a0, acc[1] = a1, acc[2] = a2, acc[3] = a3;
        };
        sum4(0, c.inlets, in);
        sum4(c.inlets, c.n, out);
      });
      for (fint j = 0; j < g; ++j) r(++row) = in[j] - out[j];
    }
  }
  neq = row;
}

}  // namespace u3

extern "C" void U3_MBAL_RES(const int64_t *nmin, const int64_t *nmout, const int64_t descmin[],
                            const int64_t descmout[], const int64_t *ncbal, const int64_t icbal[],
                            const u3_logical *lovbal, const double x[], int64_t *neq,
                            double resid[]) try {
  u3::mbal_res(u3::stream_set(*nmin, 0, *nmout, 0, descmin, nullptr, descmout, nullptr),
               u3::mass_balances(u3::is_true(*lovbal), *ncbal, icbal), x, *neq, resid);
} catch (...) {
  u3::escaped("U3_MBAL_RES");
}
