// balance.hpp: the mass and energy balances over a block's streams, one
// implementation of each facet (counts, residuals, pattern, Jacobian values,
// names, scale factors) that both the balance families (U3_MBAL_, U3_EBAL_)
// and the stream-set routines (U3SRES, U3SPAT, U3SJAC) call.
//
// The mass balances are, in this order, the overall balance (when asked
// for) and one balance per component of ICBAL; the energy balance is the
// block's one row after them, when the block has a stream of any kind.
// Every row is inlets minus outlets.  Entries of a row: inlet material
// streams in their order, then outlets; in the energy row each material
// stream gives (KFT, KH), then each inlet and each outlet information
// stream its only variable.
//
// Component rows, per material stream, at the component's position p in
// the subset:
//   component-flow form: one entry, the flow column KF + p - 1, value +-1;
//   fraction form (STRMFORM 1, 2, 3): the term is FT * z, so two entries,
//     the total-flow column KFT with the value z, then the fraction column
//     KF + p + 4 with the value FT, both negated for an outlet.
// A component without a position (not in the subset of the first inlet
// material stream, beyond a stream's own NZC, or no position map to look it
// up in) adds 0 to the row's residual, and its entries keep their number
// and order at columns of the stream: its total-flow column, and in the
// fraction form then its molar-volume column KF + 4.  Their values: +-1 in
// the component-flow form, as for any component (those values never depend
// on the component, and ICBAL is not read for them), 0 in the fraction form.
//
// Running counters: an equation increases NEQ and is written at the new
// NEQ; an entry increases NJAC likewise.  A negative counter, which would
// place items before the caller's array, appends nothing; when the last
// item's position would not fit into an INTEGER, nothing is written and the
// counter becomes the largest INTEGER.
//
// Nothing here allocates in the plex: the position map located at the
// start of a call stays where it is for the call.
#ifndef U3_EQUATIONS_BALANCE_HPP
#define U3_EQUATIONS_BALANCE_HPP

#include <algorithm>
#include <cstddef>
#include <span>

#include "count.hpp"
#include "streams/istrm.hpp"
#include "streams/msidx.hpp"
#include "streams/stream_layout.hpp"
#include "u3frame.hpp"

namespace u3 {

// One group of streams: their number (0 or more) and descriptors.  The
// descriptors are not read when there are none (they may be null then).
struct StreamGroup {
  fint n = 0;
  const fint *desc = nullptr;
  const fint *at(fint k) const { return desc + (k - 1) * kDescWords; }
};

inline StreamGroup stream_group(fint n, const fint *desc) { return {nonneg(n), desc}; }

// A block's four groups of streams.  ANY: the block has a stream, the four
// counts summed as they are given (as U3SNF counts the energy balance).
struct StreamSet {
  StreamGroup min, qin, mout, qout;
  bool any = false;
};

inline StreamSet stream_set(fint nmin, fint nqin, fint nmout, fint nqout, const fint *dmin,
                            const fint *dqin, const fint *dmout, const fint *dqout) {
  return {stream_group(nmin, dmin), stream_group(nqin, dqin), stream_group(nmout, dmout),
          stream_group(nqout, dqout), sum_positive(nmin, nqin, nmout, nqout)};
}

// F(descriptor, inlet) for every material stream: the inlets in order, then
// the outlets.
template <class F>
inline void each_material(const StreamSet &s, F &&f) {
  for (fint k = 1; k <= s.min.n; ++k) f(s.min.at(k), true);
  for (fint k = 1; k <= s.mout.n; ++k) f(s.mout.at(k), false);
}

// The layouts of up to kChunk material streams, read from their
// descriptors into plain arrays on the stack, for the facets that visit
// every stream once per row.  The first INLETS streams of a chunk are
// inlets, the others outlets.
struct MaterialChunk {
  static constexpr fint kChunk = 256;
  fint n = 0, inlets = 0;
  bool flow_only = true;  // no stream of the chunk in the fraction form
  fint min_nzc = 0;       // the fewest components of a stream of the chunk
  fint kf[kChunk], nzc[kChunk];
  bool fraction[kChunk];

  MstrmLayout layout(fint k) const { return {kf[k], nzc[k], fraction[k]}; }
  // Whether every stream of the chunk has the component at position P and
  // the component-flow form: its columns are then KF + P - 1, its values +-1.
  bool plain(fint p) const { return flow_only && p >= 1 && p <= min_nzc; }
  // Stream K's column of the component at P, in a chunk plain for P.
  fint flow_column(fint k, fint p) const { return MstrmLayout{kf[k], nzc[k], false}.comp(p); }
};

// A block's material streams, chunk by chunk: a block whose streams fit into
// one chunk has them read once per call, a larger one once per row and chunk.
class MaterialLayouts {
 public:
  explicit MaterialLayouts(const StreamSet &s) : s_(s), total_(count_add(s.min.n, s.mout.n)) {}

  // F(chunk) for the chunks in order: the inlets in order, then the outlets.
  template <class F>
  void each_chunk(F &&f) {
    for (fint first = 0; first < total_; first += MaterialChunk::kChunk) f(load(first));
  }

  // F(layout, inlet) for every material stream, in the same order.
  template <class F>
  void each(F &&f) {
    each_chunk([&](const MaterialChunk &c) {
      for (fint k = 0; k < c.inlets; ++k) f(c.layout(k), true);
      for (fint k = c.inlets; k < c.n; ++k) f(c.layout(k), false);
    });
  }

 private:
  // The chunk from stream FIRST (0-based) on, read unless it is the one held.
  const MaterialChunk &load(fint first) {
    if (first == loaded_) return c_;
    c_.n = std::min(MaterialChunk::kChunk, total_ - first);
    c_.inlets = std::min(c_.n, std::max<fint>(0, s_.min.n - first));
    c_.flow_only = true;
    c_.min_nzc = kNoFit;
    for (fint k = 0; k < c_.n; ++k) {
      const fint j = first + k;
      const MstrmLayout l =
          mstrm_layout(j < s_.min.n ? s_.min.at(j + 1) : s_.mout.at(j - s_.min.n + 1));
      c_.kf[k] = l.kf;
      c_.nzc[k] = l.nzc;
      c_.fraction[k] = l.fraction;
      c_.flow_only = c_.flow_only && !l.fraction;
      c_.min_nzc = std::min(c_.min_nzc, l.nzc);
    }
    loaded_ = first;
    return c_;
  }

  StreamSet s_;
  fint total_;
  fint loaded_ = -1;
  MaterialChunk c_;
};

// The mass balances asked for: the overall balance when OVERALL, and the
// components of ICBAL (none when NCBAL <= 0).
struct MassBalances {
  bool overall = false;
  fint ncbal = 0;
  const fint *icbal = nullptr;  // NCBAL component indices; may be null when not read
};

inline MassBalances mass_balances(bool overall, fint ncbal, const fint *icbal) {
  return {overall, nonneg(ncbal), icbal};
}

// The component of balance I (1..NCBAL): ICBAL(I), or 0, which has no
// position, when ICBAL is null.
inline fint component(const MassBalances &b, fint i) {
  return b.icbal == nullptr ? 0 : b.icbal[i - 1];
}

// ---- running counters ----------------------------------------------------

// Whether N items may be appended after COUNTER (see the header comment).
inline bool may_append(fint &counter, fint n) {
  if (counter < 0) return false;
  if (count_add(counter, n) == kNoFit) {
    counter = kNoFit;
    return false;
  }
  return true;
}

// The same for NROWS equations and NENTRIES entries, both or neither.
inline bool may_append(fint &neq, fint nrows, fint &njac, fint nentries) {
  if (neq < 0 || njac < 0) return false;
  const bool rows = may_append(neq, nrows), entries = may_append(njac, nentries);
  return rows && entries;
}

// ---- component positions ---------------------------------------------------

// The positions of components in the subset of the block's first inlet
// material stream, from the position map of its MSIDX slot, located once.
class ComponentPositions {
 public:
  explicit ComponentPositions(const StreamSet &s) {
    if (s.min.n < 1) return;
    const fint *first = s.min.at(1);
    map_ = msidx::map_index(msidx::descriptor_slot(first));
    if (map_ > 0) {
      ncomp_ = IB(map_ - 1);
      nzc_ = mstrm_nzc(first);
    }
  }
  // The position (1..NZC) of component C, 0 when it has none.
  fint of(fint c) const {
    if (map_ <= 0 || c < 1 || c > ncomp_) return 0;
    const fint p = IB(map_ + c - 1);
    return p >= 1 && p <= nzc_ ? p : 0;
  }

 private:
  fint map_ = -1, ncomp_ = 0, nzc_ = 0;
};

// Position P in the stream of layout L: P when the stream has that many
// components, else 0.
inline fint stream_position(const MstrmLayout &l, fint p) { return p >= 1 && p <= l.nzc ? p : 0; }

// ---- the rules of one stream's entries in a component row ----------------

// Entries of one material stream in a component row.
inline fint component_entries(bool fraction) { return fraction ? 2 : 1; }

// Their columns, for the position P in the stream (0: none); SECOND only
// in the fraction form.
struct ComponentColumns {
  fint first, second;
};
inline ComponentColumns component_columns(const MstrmLayout &l, fint p) {
  if (!l.fraction) return {p > 0 ? l.comp(p) : l.ft(), 0};
  return {l.ft(), p > 0 ? l.comp(p) : l.v()};
}

// ---- the energy balance's terms ----------------------------------------------

// The sign of an information stream's value in the energy balance: +1 for a
// heat stream, -1 for any other (a work stream's work is taken out).
inline double energy_sign(const fint *desc) { return istrm_is_heat(desc) ? 1.0 : -1.0; }

// F(descriptor, inlet) for every information stream: the inlets, then the
// outlets.
template <class F>
inline void each_information(const StreamSet &s, F &&f) {
  for (fint k = 1; k <= s.qin.n; ++k) f(s.qin.at(k), true);
  for (fint k = 1; k <= s.qout.n; ++k) f(s.qout.at(k), false);
}

// ---- counts ------------------------------------------------------------------

// Entries of a component row over the streams of S, each in its
// descriptor's form.
inline fint component_row_entries(const StreamSet &s) {
  fint n = 0;
  each_material(s, [&](const fint *d, bool) {
    n = count_add(n, component_entries(is_fraction_form(d)));
  });
  return n;
}

// The same when every one of the M material streams has the form that a
// build gives it, U3_GET_EOFORM.
fint component_row_entries_by_eoform(fint m);

// Entries of the mass balances over M material streams whose component rows
// have PER_ROW entries each.
inline fint mass_entry_count(fint m, fint per_row, const MassBalances &b) {
  return count_add(b.overall ? m : 0, count_mul(b.ncbal, per_row));
}

// Number of mass-balance equations (U3_MBAL_NF).
inline fint mbal_nf(const MassBalances &b) { return count_add(b.ncbal, b.overall ? 1 : 0); }

// Entries of the mass balances as a build gives every stream the form
// U3_GET_EOFORM (U3_MBAL_NZ, and U3SNNZ): two per material stream and
// component row in a fraction form, one otherwise.
inline fint mbal_nz(fint nmin, fint nmout, const MassBalances &b) {
  const fint m = count_add(nonneg(nmin), nonneg(nmout));
  return mass_entry_count(m, component_row_entries_by_eoform(m), b);
}

// Number of energy-balance equations (U3_EBAL_NF) and entries (U3_EBAL_NZ):
// two per material stream, one per information stream.
inline fint ebal_nf(const StreamSet &s) { return s.any ? 1 : 0; }
inline fint ebal_nz(const StreamSet &s) {
  return count_add(count_mul(2, count_add(s.min.n, s.mout.n)), count_add(s.qin.n, s.qout.n));
}

// Number of stream-set equations (U3SNF, U3SETF, U3SEL): the mass balances,
// the overall one when OVERALL and NCBAL component balances (none when
// NCBAL < 0), then the energy balance when the four stream counts, summed as
// given, are above 0.  kNoFit when it does not fit.
inline fint stream_set_equations(fint nmin, fint nqin, fint nmout, fint nqout, fint ncbal,
                                 bool overall) {
  const StreamSet s = stream_set(nmin, nqin, nmout, nqout, nullptr, nullptr, nullptr, nullptr);
  return count_add(mbal_nf(mass_balances(overall, ncbal, nullptr)), ebal_nf(s));
}

// ---- facets of the mass balances (U3_MBAL_) --------------------------------
//
// The stream set and the balances come by value: the caller's arrays, which
// the facets write, cannot alias them, and their words stay in registers.

void mbal_res(StreamSet s, MassBalances b, const double *x, fint &neq,
              double *resid);
void mbal_pat(StreamSet s, MassBalances b, fint &neq, fint &njac, fint *irow,
              fint *icol);
// With X, from the streams' descriptors, exactly; ICBAL(i) read only for a
// row over a block with a fraction-form material stream.  Without X (null),
// as U3_MBAL_JAC: streams in the form U3_GET_EOFORM, descriptors and ICBAL
// not read, the fraction-form entries of the component rows quiet NaN.
void mbal_jac(StreamSet s, MassBalances b, const double *x, fint &njac,
              double *vjac);
void mbal_nam(const fint blkid[2], MassBalances b, fint nword, fint &neq, fint *enames);
void mbal_scl(double fscl, MassBalances b, fint &neq, double *escl);

// ---- facets of the energy balance (U3_EBAL_) -------------------------------

void ebal_res(StreamSet s, const double *x, fint &neq, double *resid);
void ebal_pat(StreamSet s, fint &neq, fint &njac, fint *irow, fint *icol);
void ebal_jac(StreamSet s, const double *x, fint &njac, double *vjac);
void ebal_nam(StreamSet s, const fint blkid[2], fint nword, fint &neq, fint *enames);
void ebal_scl(StreamSet s, double fscl, double hscl, fint &neq, double *escl);

}  // namespace u3

#endif  // U3_EQUATIONS_BALANCE_HPP
