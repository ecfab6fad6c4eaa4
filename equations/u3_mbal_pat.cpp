// U3_MBAL_PAT: the sparsity pattern of the mass balances, appended after NEQ and NJAC.
#include "balance.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

// Appends one row per mass balance, the overall balance first and then the components in list
// order, the same order in which mbal_res appends residuals. The number of entries is worked out
// and checked with may_append before any write, so that count has to agree with what the loops
// below produce.
void mbal_pat(StreamSet s, MassBalances b, fint &neq, fint &njac, fint *irow,
              fint *icol) {
  const fint rows = mbal_nf(b);
  if (rows == 0) return;
  // Each stream's form is its descriptor's.
  const fint m = count_add(s.min.n, s.mout.n);
  if (!may_append(neq, rows, njac, mass_entry_count(m, component_row_entries(s), b))) return;
  // The counters are kept in locals, which the caller's arrays cannot alias.
  fint row = neq, n = njac;
  const farray<fint> ir{irow}, ic{icol};
  const auto entry = [&](fint column) {
    // N is the last position used, so it advances before the write: with NJAC 5 on entry, the
    // first pair goes to position 6.
    ++n;
    ir(n) = row;
    ic(n) = column;
  };
  if (b.overall) {
    ++row;
    each_material(s, [&](const fint *d, bool) { entry(mstrm_kft(d)); });
  }
  if (b.ncbal > 0) {
    const ComponentPositions pos(s);
    MaterialLayouts streams(s);
    for (fint i = 1; i <= b.ncbal; ++i) {
      ++row;
      const fint p = pos.of(component(b, i));
      streams.each_chunk([&](const MaterialChunk &c) {
        if (c.plain(p)) {
          // One entry per stream, written through plain pointers.
          fint *rows_out = &ir(n + 1), *cols_out = &ic(n + 1);
          for (fint k = 0; k < c.n; ++k) {
            rows_out[k] = row;
            cols_out[k] = c.flow_column(k, p);
          }
          // The pointers above started at N + 1, so N moves past the whole chunk at once.
          n += c.n;
          return;
        }
        for (fint k = 0; k < c.n; ++k) {
          const MstrmLayout l = c.layout(k);
          const ComponentColumns cc = component_columns(l, stream_position(l, p));
          entry(cc.first);
          // A stream in fraction form takes two entries in a component row, any other stream one.
          if (l.fraction) entry(cc.second);
        }
      });
    }
  }
  neq = row;
  njac = n;
}

}  // namespace u3

extern "C" void U3_MBAL_PAT(const int64_t *nmin, const int64_t *nmout, const int64_t descmin[],
                            const int64_t descmout[], const int64_t *ncbal, const int64_t icbal[],
                            const u3_logical *lovbal, int64_t *neq, int64_t *njac,
                            int64_t irow[], int64_t icol[]) try {
  u3::mbal_pat(u3::stream_set(*nmin, 0, *nmout, 0, descmin, nullptr, descmout, nullptr),
               u3::mass_balances(u3::is_true(*lovbal), *ncbal, icbal), *neq, *njac, irow, icol);
} catch (...) {
  u3::escaped("U3_MBAL_PAT");
}
