// u3run_ad.hpp: exact Jacobians of a C++ model by forward-mode automatic
// differentiation on the library's own column groups.  Header-only.
//
// A model writes its residuals once, as a function template over the scalar
// type T (a generic lambda or a functor with a templated operator()):
//
//   template <class T> void operator()(const T x[], T f[]) const;   // or returning int64_t IERR
//
// and this header gives it, from that one function:
//   - its sparsity pattern (u3ad::find_pattern), found by propagating the
//     dependencies of every value (u3ad::Deps), so that an entry which is zero
//     at the point (a * x with a = 0 there) is kept;
//   - the column groups of that pattern as the library's U3VGRP makes them
//     (u3ad::group_columns), read from its grouping bead and released at once;
//   - the Jacobian's values in the pattern's order (u3ad::jacobian), exact to
//     rounding, by compressed forward mode: the residuals are evaluated in
//     dual numbers (u3ad::Dual<W>, Eigen's AutoDiffScalar with a fixed-size
//     tangent of W directions), each pass seeding W groups, one direction a
//     group.
// u3ad::Jacobian<W> holds the three together; u3ad::vapour_pressure,
// u3ad::molar_enthalpy and u3ad::temperature are the workbench's property
// services in the three scalar types, with their derivatives.  It calls only the library's
// exports (U3VGRP, U3VGRP_READ_FM_BEAD, U3FGRP), the engine's plex services
// that read and release the grouping record (ib0, RTO_IFREE) and the model's
// own code: it works the same in the engine and in u3run.
//
// Branches on values follow the point's branch: a comparison of duals or of
// dependency sets compares their values.  At a kink the derivative is the one
// of the side chosen: abs at 0 has the slope +1; min and max of two duals at a
// tie take the derivative of min's second argument and of max's first, and
// with a plain number on one side that of the dual.  The pattern takes both
// sides of min and max (the columns of either argument), so it does not hang
// on the point; a branch of the model's own (an if on a value) follows the
// point in the pattern too.  docs/ad.md has the whole account.
//
// Intermediate results are to be declared as T, not auto: Eigen's operations
// return expressions that refer to their operands.
#ifndef U3RUN_AD_HPP
#define U3RUN_AD_HPP

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include <Eigen/Core>
#include <unsupported/Eigen/AutoDiff>

#include "u3host.h"
#include "u3run_model.h"
#include "u3util.h"

// ---- functions that Eigen's AutoDiff lacks, in its style ----------------------------
// Eigen gives +, -, *, /, abs, abs2, sqrt, exp, log, pow with a plain exponent,
// sin, cos, tan, asin, acos, sinh, cosh, tanh, min, max and atan2 (with a
// dynamic tangent).  Added here: log10, log1p, expm1, cbrt, atan, asinh,
// acosh, atanh, pow with a dual exponent (and a plain base), atan2 with the
// tangent's own size (and a plain argument on either side), and min and max
// of two duals of different expression types (else ambiguous).
namespace Eigen {
namespace u3ad_detail {
template <typename DerType>
using Plain = typename CleanedUpDerType<DerType>::type;
template <typename DerType>
using ScalarOf = typename internal::traits<typename internal::remove_all<DerType>::type>::Scalar;
}  // namespace u3ad_detail

#define U3AD_UNARY(FUNC, VALUE, SLOPE)                                                      \
  template <typename DerType>                                                               \
  inline u3ad_detail::Plain<DerType> FUNC(const AutoDiffScalar<DerType> &x) {               \
    typedef u3ad_detail::ScalarOf<DerType> Scalar;                                          \
    const Scalar v = x.value();                                                             \
    EIGEN_UNUSED_VARIABLE(v);                                                               \
    return u3ad_detail::Plain<DerType>(VALUE, x.derivatives() * Scalar(SLOPE));             \
  }

U3AD_UNARY(log10, std::log10(v), Scalar(1) / (v * std::log(Scalar(10))))
U3AD_UNARY(log1p, std::log1p(v), Scalar(1) / (Scalar(1) + v))
U3AD_UNARY(expm1, std::expm1(v), std::exp(v))
U3AD_UNARY(cbrt, std::cbrt(v), Scalar(1) / (Scalar(3) * std::cbrt(v) * std::cbrt(v)))
U3AD_UNARY(atan, std::atan(v), Scalar(1) / (Scalar(1) + v * v))
U3AD_UNARY(asinh, std::asinh(v), Scalar(1) / std::sqrt(v * v + Scalar(1)))
U3AD_UNARY(acosh, std::acosh(v), Scalar(1) / std::sqrt(v * v - Scalar(1)))
U3AD_UNARY(atanh, std::atanh(v), Scalar(1) / (Scalar(1) - v * v))
#undef U3AD_UNARY

// x^y, both duals: y x^(y-1) dx + x^y ln(x) dy.  The dy term is left out when
// y carries no derivative (a constant exponent stored as a dual), so that a
// negative base with a constant integral exponent stays finite; at x = 0 with
// y > 0 its coefficient is its limit, 0.
template <typename DerA, typename DerB>
inline u3ad_detail::Plain<DerA> pow(const AutoDiffScalar<DerA> &x, const AutoDiffScalar<DerB> &y) {
  typedef u3ad_detail::ScalarOf<DerA> Scalar;
  const Scalar xv = x.value(), yv = y.value(), p = std::pow(xv, yv);
  u3ad_detail::Plain<DerA> r(p, x.derivatives() * (yv * std::pow(xv, yv - Scalar(1))));
  if ((y.derivatives().array() != Scalar(0)).any()) {
    const Scalar cy = xv > 0 ? p * std::log(xv)
                      : xv == 0 && yv > 0 ? Scalar(0)
                                          : std::numeric_limits<Scalar>::quiet_NaN();
    r.derivatives() += y.derivatives() * cy;
  }
  return r;
}
// a^y, a plain base: a^y ln(a) dy.
template <typename DerType>
inline u3ad_detail::Plain<DerType> pow(const u3ad_detail::ScalarOf<DerType> &a,
                                       const AutoDiffScalar<DerType> &y) {
  typedef u3ad_detail::ScalarOf<DerType> Scalar;
  const Scalar p = std::pow(a, y.value());
  const Scalar cy = a > 0 ? p * std::log(a)
                    : a == 0 && y.value() > 0 ? Scalar(0)
                                              : std::numeric_limits<Scalar>::quiet_NaN();
  return u3ad_detail::Plain<DerType>(p, y.derivatives() * cy);
}

// atan2(a, b): (b da - a db) / (a^2 + b^2), with the tangent's own size.
template <typename DerType>
inline u3ad_detail::Plain<DerType> atan2(const AutoDiffScalar<DerType> &a,
                                         const AutoDiffScalar<DerType> &b) {
  typedef u3ad_detail::ScalarOf<DerType> Scalar;
  const Scalar av = a.value(), bv = b.value(), h = av * av + bv * bv;
  return u3ad_detail::Plain<DerType>(
      std::atan2(av, bv), (a.derivatives() * bv - b.derivatives() * av) / h);
}
template <typename DerType>
inline u3ad_detail::Plain<DerType> atan2(const AutoDiffScalar<DerType> &a,
                                         const u3ad_detail::ScalarOf<DerType> &b) {
  const auto av = a.value();
  return u3ad_detail::Plain<DerType>(std::atan2(av, b), a.derivatives() * (b / (av * av + b * b)));
}
template <typename DerType>
inline u3ad_detail::Plain<DerType> atan2(const u3ad_detail::ScalarOf<DerType> &a,
                                         const AutoDiffScalar<DerType> &b) {
  const auto bv = b.value();
  return u3ad_detail::Plain<DerType>(std::atan2(a, bv), b.derivatives() * (-a / (a * a + bv * bv)));
}

// min and max of duals of different expression types (x * 2.0 against y), by
// the same rule as Eigen's for two of one type.
template <typename DerA, typename DerB,
          typename = std::enable_if_t<!std::is_same<DerA, DerB>::value>>
inline u3ad_detail::Plain<DerA>(min)(const AutoDiffScalar<DerA> &x, const AutoDiffScalar<DerB> &y) {
  typedef u3ad_detail::Plain<DerA> ADS;
  return x.value() < y.value() ? ADS(x) : ADS(y);
}
template <typename DerA, typename DerB,
          typename = std::enable_if_t<!std::is_same<DerA, DerB>::value>>
inline u3ad_detail::Plain<DerA>(max)(const AutoDiffScalar<DerA> &x, const AutoDiffScalar<DerB> &y) {
  typedef u3ad_detail::Plain<DerA> ADS;
  return x.value() >= y.value() ? ADS(x) : ADS(y);
}

}  // namespace Eigen

namespace u3ad {

// The batch width by default: the directions that one pass of the residuals
// carries (a tangent of 8 doubles is 64 bytes, four SSE2 or two AVX words).
inline constexpr int kWidth = 8;

// A dual number of W directions.
template <int W>
using Dual = Eigen::AutoDiffScalar<Eigen::Matrix<double, W, 1>>;

// IERR of the header's own failures (a residual function's own IERR is
// passed on as it is).
inline constexpr std::int64_t kGroupingRefused = 9001;  // U3VGRP gave no grouping (the engine refused room)
inline constexpr std::int64_t kGroupingUnsound = 9002;  // a column with entries in no group, or two of a group in a row
inline constexpr std::int64_t kSizes = 9003;            // NEQ or NY below 0, or a pattern of other sizes

// ---- the dependency set: a value and the columns it depends on ----------------------
// Arithmetic and the functions below compute the value as double does and
// take the union of the operands' columns; a constant (a double) has none.
// A product with a factor that is zero keeps the other's columns: the pattern
// is structural.  min and max keep the columns of both arguments.
class Deps {
 public:
  Deps() = default;
  Deps(double v) : v_(v) {}  // a constant  NOLINT(google-explicit-constructor)

  // Variable J (1-based) at the value V.
  static Deps variable(double v, std::int64_t j) {
    Deps d(v);
    d.cols_.push_back(j);
    return d;
  }
  double value() const { return v_; }
  // The columns, ascending, each once.
  const std::vector<std::int64_t> &columns() const { return cols_; }
  // The columns of O added to these, the value kept (for a function whose
  // value comes from elsewhere, as the property services' below).
  Deps &depend_on(const Deps &o) { return take(v_, o); }

  Deps &operator+=(const Deps &o) { return take(v_ + o.v_, o); }
  Deps &operator-=(const Deps &o) { return take(v_ - o.v_, o); }
  Deps &operator*=(const Deps &o) { return take(v_ * o.v_, o); }
  Deps &operator/=(const Deps &o) { return take(v_ / o.v_, o); }

  friend Deps operator+(Deps a, const Deps &b) { return a += b; }
  friend Deps operator-(Deps a, const Deps &b) { return a -= b; }
  friend Deps operator*(Deps a, const Deps &b) { return a *= b; }
  friend Deps operator/(Deps a, const Deps &b) { return a /= b; }
  friend Deps operator-(Deps a) { return a.with(-a.v_); }
  friend Deps operator+(Deps a) { return a; }

  friend bool operator<(const Deps &a, const Deps &b) { return a.v_ < b.v_; }
  friend bool operator>(const Deps &a, const Deps &b) { return a.v_ > b.v_; }
  friend bool operator<=(const Deps &a, const Deps &b) { return a.v_ <= b.v_; }
  friend bool operator>=(const Deps &a, const Deps &b) { return a.v_ >= b.v_; }
  friend bool operator==(const Deps &a, const Deps &b) { return a.v_ == b.v_; }
  friend bool operator!=(const Deps &a, const Deps &b) { return a.v_ != b.v_; }

#define U3AD_DEPS_UNARY(FUNC) \
  friend Deps FUNC(Deps a) { return a.with(std::FUNC(a.v_)); }
  U3AD_DEPS_UNARY(abs)
  U3AD_DEPS_UNARY(fabs)
  U3AD_DEPS_UNARY(sqrt)
  U3AD_DEPS_UNARY(cbrt)
  U3AD_DEPS_UNARY(exp)
  U3AD_DEPS_UNARY(expm1)
  U3AD_DEPS_UNARY(log)
  U3AD_DEPS_UNARY(log10)
  U3AD_DEPS_UNARY(log1p)
  U3AD_DEPS_UNARY(sin)
  U3AD_DEPS_UNARY(cos)
  U3AD_DEPS_UNARY(tan)
  U3AD_DEPS_UNARY(asin)
  U3AD_DEPS_UNARY(acos)
  U3AD_DEPS_UNARY(atan)
  U3AD_DEPS_UNARY(sinh)
  U3AD_DEPS_UNARY(cosh)
  U3AD_DEPS_UNARY(tanh)
  U3AD_DEPS_UNARY(asinh)
  U3AD_DEPS_UNARY(acosh)
  U3AD_DEPS_UNARY(atanh)
#undef U3AD_DEPS_UNARY
  friend Deps abs2(Deps a) { return a.with(a.v_ * a.v_); }
  friend Deps pow(Deps a, const Deps &b) { return a.take(std::pow(a.v_, b.v_), b); }
  friend Deps atan2(Deps a, const Deps &b) { return a.take(std::atan2(a.v_, b.v_), b); }
  friend Deps min(Deps a, const Deps &b) { return a.take(std::min(a.v_, b.v_), b); }
  friend Deps max(Deps a, const Deps &b) { return a.take(std::max(a.v_, b.v_), b); }

 private:
  Deps &with(double v) {
    v_ = v;
    return *this;
  }
  // Value V, the columns of both.
  Deps &take(double v, const Deps &o) {
    v_ = v;
    if (o.cols_.empty()) return *this;
    if (cols_.empty()) {
      cols_ = o.cols_;
      return *this;
    }
    if (&o == this) return *this;
    const std::size_t n = cols_.size();
    cols_.insert(cols_.end(), o.cols_.begin(), o.cols_.end());
    std::inplace_merge(cols_.begin(), cols_.begin() + static_cast<std::ptrdiff_t>(n), cols_.end());
    cols_.erase(std::unique(cols_.begin(), cols_.end()), cols_.end());
    return *this;
  }

  double v_ = 0;
  std::vector<std::int64_t> cols_;
};

// The value of a scalar of any of the three types, for a branch of the
// model's own: if (u3ad::value_of(x[k]) > 0) ...
inline double value_of(double v) { return v; }
inline double value_of(const Deps &d) { return d.value(); }
template <typename DerType>
double value_of(const Eigen::AutoDiffScalar<DerType> &a) {
  return a.value();
}

namespace detail {
// The residual function R at X into F: its IERR, 0 for one that returns nothing.
template <class R, class T>
std::int64_t call(R &&r, const T *x, T *f) {
  if constexpr (std::is_void_v<decltype(r(x, f))>) {
    r(x, f);
    return 0;
  } else {
    return static_cast<std::int64_t>(r(x, f));
  }
}
}  // namespace detail

// ---- the pattern ---------------------------------------------------------------------
// Equations 1..NEQ over variables 1..NY; the entries row by row, rows
// ascending, columns ascending within a row, each once (as
// u3run_model_pattern gives them).
struct Pattern {
  std::int64_t neq = 0, ny = 0;
  std::vector<std::int64_t> irow, icol;
  std::int64_t nz() const { return static_cast<std::int64_t>(irow.size()); }
};

// The pattern of residual function R at X (NY values): every column that a
// residual's computation reads, whatever its value there.  IERR: 0, kSizes,
// or R's own.
template <class R>
std::int64_t find_pattern(R &&r, std::int64_t neq, std::int64_t ny, const double x[], Pattern &out) {
  if (neq < 0 || ny < 0) return kSizes;
  std::vector<Deps> xd, fd(static_cast<std::size_t>(neq));
  xd.reserve(static_cast<std::size_t>(ny));
  for (std::int64_t j = 0; j < ny; ++j) xd.push_back(Deps::variable(x[j], j + 1));
  const std::int64_t ierr = detail::call(r, static_cast<const Deps *>(xd.data()), fd.data());
  if (ierr != 0) return ierr;
  Pattern p;
  p.neq = neq;
  p.ny = ny;
  for (std::int64_t i = 0; i < neq; ++i)
    for (std::int64_t j : fd[static_cast<std::size_t>(i)].columns()) {
      p.irow.push_back(i + 1);
      p.icol.push_back(j);
    }
  out = std::move(p);
  return 0;
}

// ---- the column groups ---------------------------------------------------------------
// GROUP_OF(j - 1): the group (1..NGROUPS) of column j, 0 for a column
// without entries.  No two columns of a group share a row.
struct Groups {
  std::int64_t ngroups = 0;
  std::vector<std::int64_t> group_of;
};

// The groups of pattern P as U3VGRP makes them over all its entries (those
// of fixed variables too: IFXFLG 0), the engine's grouping: the grouping bead
// is read into a record (U3VGRP_READ_FM_BEAD), released (U3FGRP), and the
// record's group list copied out and released; nothing of the plex is kept.
// A pattern without entries has no groups.  P's entries are sorted by row,
// as find_pattern gives them (the check of the groups takes a row's entries
// together).  IERR 0; U3VGRP's own IERR;
// kGroupingRefused when the engine refused the room (nothing is left behind);
// kGroupingUnsound when the groups read do not serve the pattern.
inline std::int64_t group_columns(const Pattern &p, Groups &out) {
  Groups g;
  g.group_of.assign(static_cast<std::size_t>(std::max<std::int64_t>(p.ny, 0)), 0);
  if (p.nz() == 0 || p.neq < 1 || p.ny < 1) {
    out = std::move(g);
    return p.nz() == 0 ? 0 : kSizes;
  }
  const std::int64_t nz = p.nz(), rowoff = 0, ifxflg = 0;
  const std::vector<std::int64_t> vattr(static_cast<std::size_t>(p.ny), 0);
  std::int64_t nb = 0, ierr = 0, ih = 0;
  U3VGRP(&p.neq, &p.ny, &nz, p.irow.data(), p.icol.data(), vattr.data(), &rowoff, &ifxflg, &nb,
         &ierr);
  if (ierr != 0) return ierr;
  if (nb <= 0) return kGroupingRefused;
  U3VGRP_READ_FM_BEAD(&nb, &ih);
  U3FGRP(&nb);
  if (ih <= 0) return kGroupingRefused;
  // The record: word 4 MAXGRP, word 5 the group list (2 x NY words), word 7
  // the row pointers.  Read through the plex's address as it is now: nothing
  // below allocates in the plex until the record is released.
  const std::int64_t maxgrp = ib0()[ih + 3], list = ib0()[ih + 4], ptr = ib0()[ih + 6];
  std::vector<std::int64_t> words;
  std::int64_t st = 0;
  try {
    if (list > 0) words.resize(static_cast<std::size_t>(2 * p.ny));
  } catch (...) {
    st = kGroupingRefused;
  }
  if (st == 0 && list > 0) {
    const std::int64_t *ib = ib0();
    std::copy(ib + list, ib + list + 2 * p.ny, words.begin());
  }
  for (std::int64_t loc : {ptr, list, ih})
    if (loc > 0) RTO_IFREE(&loc);
  if (st != 0) return st;
  if (list <= 0) return kGroupingRefused;

  // The list walked by its sizes, as U3NJAC walks it.
  std::size_t at = 0;
  for (std::int64_t k = 1; k <= maxgrp && at < words.size(); ++k) {
    const std::int64_t n = words[at];
    if (n < 0 || static_cast<std::size_t>(n) > words.size() - at - 1) return kGroupingUnsound;
    for (std::int64_t m = 1; m <= n; ++m) {
      const std::int64_t j = words[at + static_cast<std::size_t>(m)];
      if (j < 1 || j > p.ny || g.group_of[static_cast<std::size_t>(j - 1)] != 0)
        return kGroupingUnsound;
      g.group_of[static_cast<std::size_t>(j - 1)] = k;
    }
    at += static_cast<std::size_t>(n) + 1;
    g.ngroups = k;
  }
  // Every column with an entry in a group, no two of a group in one row.
  std::vector<std::int64_t> seen(static_cast<std::size_t>(g.ngroups) + 1, 0);
  for (std::int64_t e = 0; e < nz; ++e) {
    const std::int64_t j = p.icol[static_cast<std::size_t>(e)];
    if (j < 1 || j > p.ny) return kGroupingUnsound;
    const std::int64_t k = g.group_of[static_cast<std::size_t>(j - 1)];
    std::int64_t &row = seen[static_cast<std::size_t>(k)];
    if (k == 0 || row == p.irow[static_cast<std::size_t>(e)]) return kGroupingUnsound;
    row = p.irow[static_cast<std::size_t>(e)];
  }
  out = std::move(g);
  return 0;
}

// ---- the Jacobian's values -----------------------------------------------------------
// The values of pattern P at X into VJAC (NZ, the pattern's order), by
// residual function R evaluated in duals of W directions: pass b seeds
// groups bW+1 .. bW+W, one direction each, and each entry is read from its
// column's group's direction of its row's residual.  ceil(NGROUPS / W)
// passes.  IERR 0; kSizes when an entry lies outside the sizes or its
// column has no group; or R's own (VJAC then partly written).
// The order of the work of one width over a pattern and its groups, made
// once: each batch's entries (in the pattern's order) and columns.
template <int W>
struct Plan {
  std::int64_t nbatch = 0;
  std::vector<std::int64_t> start, order;   // entries of batch b: order[start[b] .. start[b+1])
  std::vector<std::int64_t> cstart, cols;   // columns (0-based) of batch b: cols[cstart[b] .. cstart[b+1])

  // IERR 0, or kSizes when an entry lies outside the sizes or its column has no group.
  std::int64_t make(const Pattern &p, const Groups &g) {
    static_assert(W >= 1, "a batch of at least one group");
    if (static_cast<std::int64_t>(g.group_of.size()) != p.ny || p.ny < 0 || p.neq < 0) return kSizes;
    const auto batch = [&](std::int64_t j) {  // column j (1-based): its batch, -1 for none
      const std::int64_t k = g.group_of[static_cast<std::size_t>(j - 1)];
      return k >= 1 && k <= g.ngroups ? (k - 1) / W : -1;
    };
    nbatch = (g.ngroups + W - 1) / W;
    const std::size_t nb = static_cast<std::size_t>(nbatch);
    start.assign(nb + 1, 0);
    cstart.assign(nb + 1, 0);
    for (std::int64_t e = 0; e < p.nz(); ++e) {
      const std::int64_t j = p.icol[static_cast<std::size_t>(e)], i = p.irow[static_cast<std::size_t>(e)];
      if (j < 1 || j > p.ny || i < 1 || i > p.neq || batch(j) < 0) return kSizes;
      ++start[static_cast<std::size_t>(batch(j)) + 1];
    }
    for (std::int64_t j = 1; j <= p.ny; ++j)
      if (batch(j) >= 0) ++cstart[static_cast<std::size_t>(batch(j)) + 1];
    for (std::size_t b = 0; b < nb; ++b) {
      start[b + 1] += start[b];
      cstart[b + 1] += cstart[b];
    }
    order.resize(static_cast<std::size_t>(p.nz()));
    cols.resize(static_cast<std::size_t>(cstart[nb]));
    std::vector<std::int64_t> fill(start.begin(), start.end() - 1), cfill(cstart.begin(), cstart.end() - 1);
    for (std::int64_t e = 0; e < p.nz(); ++e)
      order[static_cast<std::size_t>(fill[static_cast<std::size_t>(batch(p.icol[static_cast<std::size_t>(e)]))]++)] = e;
    for (std::int64_t j = 1; j <= p.ny; ++j)
      if (batch(j) >= 0) cols[static_cast<std::size_t>(cfill[static_cast<std::size_t>(batch(j))]++)] = j - 1;
    return 0;
  }

  // The values at X into VJAC, with XD and FD (NY and NEQ duals) for room.
  // IERR 0 or R's own (VJAC then partly written).
  template <class R>
  std::int64_t run(R &&r, const Pattern &p, const Groups &g, const double x[], double vjac[],
                   std::vector<Dual<W>> &xd, std::vector<Dual<W>> &fd) const {
    using D = Dual<W>;
    xd.resize(static_cast<std::size_t>(p.ny));
    fd.resize(static_cast<std::size_t>(p.neq));
    for (std::size_t j = 0; j < xd.size(); ++j) {
      xd[j].value() = x[j];
      xd[j].derivatives().setZero();
    }
    for (std::int64_t b = 0; b < nbatch; ++b) {
      const std::int64_t first = b * W + 1;
      const std::size_t ub = static_cast<std::size_t>(b);
      // Only this batch's columns are seeded; the last batch's are cleared.
      if (b > 0)
        for (std::int64_t c = cstart[ub - 1]; c < cstart[ub]; ++c)
          xd[static_cast<std::size_t>(cols[static_cast<std::size_t>(c)])].derivatives().setZero();
      for (std::int64_t c = cstart[ub]; c < cstart[ub + 1]; ++c) {
        const std::size_t j = static_cast<std::size_t>(cols[static_cast<std::size_t>(c)]);
        xd[j].derivatives()(static_cast<Eigen::Index>(g.group_of[j] - first)) = 1.0;
      }
      for (D &f : fd) f = D(0.0);
      const std::int64_t ierr = detail::call(r, static_cast<const D *>(xd.data()), fd.data());
      if (ierr != 0) return ierr;
      for (std::int64_t s = start[ub]; s < start[ub + 1]; ++s) {
        const std::size_t e = static_cast<std::size_t>(order[static_cast<std::size_t>(s)]);
        const std::int64_t k = g.group_of[static_cast<std::size_t>(p.icol[e] - 1)] - first;
        vjac[e] = fd[static_cast<std::size_t>(p.irow[e] - 1)].derivatives()(static_cast<Eigen::Index>(k));
      }
    }
    return 0;
  }
};

// The values of pattern P at X into VJAC (NZ, the pattern's order), by
// residual function R evaluated in duals of W directions: pass b seeds
// groups bW+1 .. bW+W, one direction each (only their columns), and each
// entry is read from its column's group's direction of its row's residual.
// ceil(NGROUPS / W) passes.  IERR 0; kSizes when an entry lies outside the
// sizes or its column has no group; or R's own (VJAC then partly written).
template <int W = kWidth, class R>
std::int64_t jacobian(R &&r, const Pattern &p, const Groups &g, const double x[], double vjac[]) {
  Plan<W> plan;
  const std::int64_t ierr = plan.make(p, g);
  if (ierr != 0) return ierr;
  std::vector<Dual<W>> xd, fd;
  return plan.run(r, p, g, x, vjac, xd, fd);
}

// ---- the three together --------------------------------------------------------------
// analyse() once (the pattern at a point, for the branches there, and its
// groups), then values() at any point.
template <int W = kWidth>
class Jacobian {
 public:
  template <class R>
  std::int64_t analyse(R &&r, std::int64_t neq, std::int64_t ny, const double x[]) {
    Pattern p;
    Groups g;
    std::int64_t ierr = find_pattern(r, neq, ny, x, p);
    if (ierr == 0) ierr = group_columns(p, g);
    if (ierr != 0) return ierr;
    Plan<W> plan;
    ierr = plan.make(p, g);
    if (ierr != 0) return ierr;
    pattern_ = std::move(p);
    groups_ = std::move(g);
    plan_ = std::move(plan);
    return 0;
  }
  // The values at X (the plan and the room of the duals kept from call to call).
  template <class R>
  std::int64_t values(R &&r, const double x[], double vjac[]) {
    return plan_.run(r, pattern_, groups_, x, vjac, xd_, fd_);
  }
  const Pattern &pattern() const { return pattern_; }
  const Groups &groups() const { return groups_; }

 private:
  Pattern pattern_;
  Groups groups_;
  Plan<W> plan_;
  std::vector<Dual<W>> xd_, fd_;
};

// ---- the adaptor to u3run_model.h ---------------------------------------------------
// What a model keeps for u3run_model_pattern and u3run_model_jacobian when
// both come from its templated residuals: set-up gives the sizes (sizes()),
// the initial values the point of the pattern (start(): the branches there),
// and U3RUN_AD_EXPORTS defines the two functions over it.
inline constexpr std::int64_t kNoStart = 9004;  // the pattern asked for before start()
inline constexpr std::int64_t kNoRoom = 9005;   // the pattern has more entries than NZMAX, or no memory

template <int W = kWidth>
class ModelJacobian {
 public:
  void sizes(std::int64_t neq, std::int64_t ny, std::int64_t nzmax) {
    *this = ModelJacobian();
    neq_ = neq;
    ny_ = ny;
    nzmax_ = nzmax;
  }
  void start(const double x[]) { x0_.assign(x, x + std::max<std::int64_t>(ny_, 0)); }

  // u3run_model_pattern: the pattern found at the start, its groups.
  template <class R>
  void pattern(R &&r, std::int64_t *nz, std::int64_t irow[], std::int64_t icol[], std::int64_t *ierr) {
    *nz = 0;
    try {
      if (static_cast<std::int64_t>(x0_.size()) != ny_ || ny_ < 0) {
        *ierr = kNoStart;
        return;
      }
      *ierr = jac_.analyse(r, neq_, ny_, x0_.data());
      if (*ierr != 0) return;
      const Pattern &p = jac_.pattern();
      if (p.nz() > nzmax_) {
        *ierr = kNoRoom;
        return;
      }
      std::copy(p.irow.begin(), p.irow.end(), irow);
      std::copy(p.icol.begin(), p.icol.end(), icol);
      *nz = p.nz();
      analysed_ = true;
    } catch (...) {
      *ierr = kNoRoom;
    }
  }
  // u3run_model_jacobian: the values at X in the pattern's order.
  template <class R>
  void jacobian(R &&r, const double x[], const std::int64_t *nz, double vjac[], std::int64_t *ierr) {
    try {
      *ierr = !analysed_ || *nz != jac_.pattern().nz() ? kSizes : jac_.values(r, x, vjac);
    } catch (...) {
      *ierr = kNoRoom;
    }
  }
  // u3run_model_exact_jacobian: the exact pattern at X (its branches) and
  // its values there, for `check` to compare a hand-written Jacobian with;
  // needs sizes() only.  ROOM entries at most: more, and NZ is the count
  // needed with IERR kNoRoom.
  template <class R>
  void exact(R &&r, const double x[], const std::int64_t *room, std::int64_t *nz, std::int64_t irow[],
             std::int64_t icol[], double vjac[], std::int64_t *ierr) {
    *nz = 0;
    try {
      Jacobian<W> jac;
      *ierr = jac.analyse(r, neq_, ny_, x);
      if (*ierr != 0) return;
      const Pattern &p = jac.pattern();
      *nz = p.nz();
      if (p.nz() > *room) {
        *ierr = kNoRoom;
        return;
      }
      std::copy(p.irow.begin(), p.irow.end(), irow);
      std::copy(p.icol.begin(), p.icol.end(), icol);
      *ierr = jac.values(r, x, vjac);
    } catch (...) {
      *ierr = kNoRoom;
    }
  }

 private:
  std::int64_t neq_ = 0, ny_ = 0, nzmax_ = 0;
  std::vector<double> x0_;
  Jacobian<W> jac_;
  bool analysed_ = false;
};

// ---- the property services in the three scalar types ----------------------------
// u3run_vapour_pressure, u3run_molar_enthalpy_d and u3run_temperature_d for a
// model's templated residuals: each calls the service at the arguments'
// values and gives its results in the arguments' scalar type T (double,
// Deps or a Dual).  A Dual's tangent is the chain rule over the arguments'
// tangents with the service's derivatives (dH = dH/dT dT + dH/dP dP +
// sum_i dH/dn_i dn_i, ...); a Deps' columns are the union of the arguments'
// columns.  In one phase (U3RUN_PHASE_VAPOUR or _LIQUID) an enthalpy does not
// depend on P, nor a temperature: P is then left out of the dependencies, so
// that the pattern holds no entry that is 0 everywhere.  IERR is the
// service's (1: the outputs 0, their tangents 0 and their columns those of
// the arguments); a model passes it on or refuses the point.
namespace detail {
// A result of value V in the scalar type T, built up from the arguments'
// tangents (dependencies) weighted by the derivatives.
template <class T>
struct Chain;
template <>
struct Chain<double> {
  double r;
  explicit Chain(double v) : r(v) {}
  void add(double, const double &) {}
};
template <>
struct Chain<Deps> {
  Deps r;
  explicit Chain(double v) : r(v) {}
  void add(double, const Deps &a) { r.depend_on(a); }
};
template <typename DerType>
struct Chain<Eigen::AutoDiffScalar<DerType>> {
  Eigen::AutoDiffScalar<DerType> r;
  explicit Chain(double v) : r(v) {}
  void add(double slope, const Eigen::AutoDiffScalar<DerType> &a) {
    if (r.derivatives().size() != a.derivatives().size())
      r.derivatives() = a.derivatives() * slope;  // a dynamic tangent, still empty
    else
      r.derivatives() += a.derivatives() * slope;
  }
};
}  // namespace detail

// Vapour pressures PSAT (NZ) at T, in T's type: dPsat_i = dPsat_i/dT dT.
template <class T>
std::int64_t vapour_pressure(std::int64_t nz, const T &t, T psat[]) {
  const std::size_t n = static_cast<std::size_t>(std::max<std::int64_t>(nz, 0));
  std::vector<double> p(n), dp(n);
  const double tv = value_of(t);
  std::int64_t ierr = 0;
  u3run_vapour_pressure(&nz, &tv, p.data(), dp.data(), &ierr);
  for (std::size_t i = 0; i < n; ++i) {
    detail::Chain<T> c(p[i]);
    c.add(dp[i], t);
    psat[i] = c.r;
  }
  return ierr;
}

// Molar enthalpy H of FLOWS (NZ) at T and P in PHASE, in their type, and
// the vapour fraction (VFRAC, when not null).
template <class T>
std::int64_t molar_enthalpy(std::int64_t nz, const T flows[], const std::type_identity_t<T> &t,
                            const std::type_identity_t<T> &p, std::int64_t phase, T &h,
                            double *vfrac = nullptr) {
  const std::size_t n = static_cast<std::size_t>(std::max<std::int64_t>(nz, 0));
  std::vector<double> f(n), dhdn(n);
  for (std::size_t i = 0; i < n; ++i) f[i] = value_of(flows[i]);
  const double tv = value_of(t), pv = value_of(p);
  double hv = 0, dhdt = 0, dhdp = 0, vf = 0;
  std::int64_t ierr = 0;
  u3run_molar_enthalpy_d(&nz, f.data(), &tv, &pv, &phase, &hv, &dhdt, &dhdp, dhdn.data(), &vf, &ierr);
  detail::Chain<T> c(hv);
  c.add(dhdt, t);
  if (phase == U3RUN_PHASE_EQUILIBRIUM) c.add(dhdp, p);
  for (std::size_t i = 0; i < n; ++i) c.add(dhdn[i], flows[i]);
  h = c.r;
  if (vfrac != nullptr) *vfrac = vf;
  return ierr;
}

// Temperature T of FLOWS (NZ) at P and the molar enthalpy H in PHASE, in
// their type, and the vapour fraction (VFRAC, when not null).
template <class T>
std::int64_t temperature(std::int64_t nz, const T flows[], const std::type_identity_t<T> &p,
                         const std::type_identity_t<T> &h, std::int64_t phase, T &t,
                         double *vfrac = nullptr) {
  const std::size_t n = static_cast<std::size_t>(std::max<std::int64_t>(nz, 0));
  std::vector<double> f(n), dtdn(n);
  for (std::size_t i = 0; i < n; ++i) f[i] = value_of(flows[i]);
  const double pv = value_of(p), hv = value_of(h);
  double tv = 0, vf = 0, dtdh = 0, dtdp = 0;
  std::int64_t ierr = 0;
  u3run_temperature_d(&nz, f.data(), &pv, &hv, &phase, &tv, &vf, &dtdh, &dtdp, dtdn.data(), &ierr);
  detail::Chain<T> c(tv);
  c.add(dtdh, h);
  if (phase == U3RUN_PHASE_EQUILIBRIUM) c.add(dtdp, p);
  for (std::size_t i = 0; i < n; ++i) c.add(dtdn[i], flows[i]);
  t = c.r;
  if (vfrac != nullptr) *vfrac = vf;
  return ierr;
}

}  // namespace u3ad

// u3run_model_pattern and u3run_model_jacobian of a model whose residuals are
// the function object RESIDUALS (templated over the scalar), with STATE its
// u3ad::ModelJacobian.  At file scope, after u3run_model.h.
#define U3RUN_AD_EXPORTS(STATE, RESIDUALS)                                                        \
  extern "C" void u3run_model_pattern(int64_t *nz, int64_t irow[], int64_t icol[], int64_t *ierr) { \
    (STATE).pattern((RESIDUALS), nz, irow, icol, ierr);                                           \
  }                                                                                               \
  extern "C" void u3run_model_jacobian(const double x[], const int64_t *nz, double vjac[],        \
                                       int64_t *ierr) {                                           \
    (STATE).jacobian((RESIDUALS), x, nz, vjac, ierr);                                             \
  }

// u3run_model_exact_jacobian of a model with hand-written derivatives whose
// residuals are also the templated RESIDUALS, STATE its u3ad::ModelJacobian
// (sizes() called at set-up): `check` then compares its u3run_model_jacobian
// with this exact one (tolerance 1e-12) instead of finite differences.  Not
// part of U3RUN_AD_EXPORTS: there the model's Jacobian is this one, and the
// finite differences are what checks it.
#define U3RUN_AD_EXACT(STATE, RESIDUALS)                                                          \
  extern "C" void u3run_model_exact_jacobian(const double x[], const int64_t *room, int64_t *nz,  \
                                             int64_t irow[], int64_t icol[], double vjac[],       \
                                             int64_t *ierr) {                                     \
    (STATE).exact((RESIDUALS), x, room, nz, irow, icol, vjac, ierr);                              \
  }

#endif  // U3RUN_AD_HPP
