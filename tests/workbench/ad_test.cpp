// The AD header u3run_ad.hpp: every function of its dual numbers against the
// exact derivative (and its dependency sets alike), the kinks, a pattern that
// keeps an entry that is zero at the point, the Jacobian of a small model in
// the pattern's order against a hand-derived one at several batch widths, a
// residual function's failure passed on, and the grouping: U3VGRP's own,
// nothing of the plex left behind (also under relocation stress), a refused
// allocation at each step reported and cleaned up.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <random>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "u3host.hpp"
#include "u3run_ad.hpp"
#include "u3util.h"

namespace {

using std::abs, std::sqrt, std::cbrt, std::exp, std::expm1, std::log, std::log10, std::log1p;
using std::sin, std::cos, std::tan, std::asin, std::acos, std::atan, std::atan2;
using std::sinh, std::cosh, std::tanh, std::asinh, std::acosh, std::atanh, std::pow;
using std::min, std::max;
using u3ad::Deps;
using D = u3ad::Dual<3>;
using Words = std::vector<std::int64_t>;

// A fresh engine for each test; nothing of the plex left at its end.
class Ad : public ::testing::Test {
 protected:
  void SetUp() override { u3host::reset(); }
  void TearDown() override {
    EXPECT_TRUE(u3host::check_guards());
    const u3host::Census c = u3host::census();
    EXPECT_EQ(c.int_scratch + c.real_scratch, 0) << u3host::to_string(c);
    EXPECT_EQ(c.call_beads + c.sim_beads, 0) << u3host::to_string(c);
  }
};

// |A - B| within REL of |B| (absolutely for B = 0).
::testing::AssertionResult near_rel(double a, double b, double rel) {
  if (std::abs(a - b) <= rel * std::max(std::abs(b), 1e-300) || a == b)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " against " << b << " (relative "
                                       << std::abs(a - b) / std::abs(b) << ")";
}

// A dual at V with the tangent SEED.
D dual(double v, std::initializer_list<double> seed) {
  D d(v);
  int k = 0;
  for (double s : seed) d.derivatives()(k++) = s;
  return d;
}

// ---- the functions ------------------------------------------------------------------
struct Unary {
  const char *name;
  std::function<D(const D &)> dual;
  std::function<Deps(const Deps &)> deps;
  std::function<double(double)> value, slope;  // the function and its exact derivative
  double at;
};
#define U3AD_ROW(NAME, EXPR, SLOPE, AT)                                                        \
  Unary {                                                                                      \
    NAME, [](const D &x) -> D { return EXPR; }, [](const Deps &x) -> Deps { return EXPR; },    \
        [](double x) -> double { return EXPR; },                                                 \
        [](double x) -> double { (void)x; return SLOPE; }, AT \
  }

const std::vector<Unary> &unary_rows() {
  static const std::vector<Unary> rows = {
      U3AD_ROW("x + 2", x + 2.0, 1.0, 0.7),
      U3AD_ROW("2 - x", 2.0 - x, -1.0, 0.7),
      U3AD_ROW("x * 3", x * 3.0, 3.0, 0.7),
      U3AD_ROW("3 / x", 3.0 / x, -3.0 / (x * x), 0.7),
      U3AD_ROW("x / 4", x / 4.0, 0.25, 0.7),
      U3AD_ROW("-x", -x, -1.0, 0.7),
      U3AD_ROW("x * x", x * x, 2 * x, -1.3),
      U3AD_ROW("pow(x, 2.5)", pow(x, 2.5), 2.5 * std::pow(x, 1.5), 1.7),
      U3AD_ROW("pow(x, 3) at a negative base", pow(x, 3), 3 * x * x, -1.7),
      U3AD_ROW("pow(1.5, x)", pow(1.5, x), std::pow(1.5, x) * std::log(1.5), 0.8),
      U3AD_ROW("exp", exp(x), std::exp(x), 1.2),
      U3AD_ROW("expm1", expm1(x), std::exp(x), 1e-3),
      U3AD_ROW("log", log(x), 1 / x, 3.5),
      U3AD_ROW("log10", log10(x), 1 / (x * std::log(10.0)), 3.5),
      U3AD_ROW("log1p", log1p(x), 1 / (1 + x), 0.25),
      U3AD_ROW("sqrt", sqrt(x), 0.5 / std::sqrt(x), 2.2),
      U3AD_ROW("cbrt", cbrt(x), 1 / (3 * std::pow(x, 2.0 / 3.0)), 2.2),
      U3AD_ROW("abs, negative", abs(x), -1.0, -0.4),
      U3AD_ROW("abs, positive", abs(x), 1.0, 0.4),
      U3AD_ROW("sin", sin(x), std::cos(x), 0.9),
      U3AD_ROW("cos", cos(x), -std::sin(x), 0.9),
      U3AD_ROW("tan", tan(x), 1 + std::tan(x) * std::tan(x), 0.9),
      U3AD_ROW("asin", asin(x), 1 / std::sqrt(1 - x * x), 0.3),
      U3AD_ROW("acos", acos(x), -1 / std::sqrt(1 - x * x), 0.3),
      U3AD_ROW("atan", atan(x), 1 / (1 + x * x), 2.0),
      U3AD_ROW("sinh", sinh(x), std::cosh(x), 0.6),
      U3AD_ROW("cosh", cosh(x), std::sinh(x), 0.6),
      U3AD_ROW("tanh", tanh(x), 1 - std::tanh(x) * std::tanh(x), 0.6),
      U3AD_ROW("asinh", asinh(x), 1 / std::sqrt(x * x + 1), 0.6),
      U3AD_ROW("acosh", acosh(x), 1 / std::sqrt(x * x - 1), 1.6),
      U3AD_ROW("atanh", atanh(x), 1 / (1 - x * x), 0.6),
      U3AD_ROW("min(x, 2), x below", min(x, 2.0), 1.0, 1.5),
      U3AD_ROW("min(x, 2), x above", min(x, 2.0), 0.0, 2.5),
      U3AD_ROW("max(2, x), x above", max(2.0, x), 1.0, 2.5),
      U3AD_ROW("max(2, x), x below", max(2.0, x), 0.0, 1.5),
      U3AD_ROW("atan2(x, 2)", atan2(x, 2.0), 2 / (x * x + 4), 0.7),
      U3AD_ROW("atan2(2, x)", atan2(2.0, x), -2 / (x * x + 4), 0.7),
      U3AD_ROW("exp(sin(x)) * log(x)", exp(sin(x)) * log(x),
               std::exp(std::sin(x)) * (std::cos(x) * std::log(x) + 1 / x), 1.9),
  };
  return rows;
}

// Each function's value as double gives it, its derivative in every
// direction of the tangent exact to rounding, and its dependency set that of
// its argument alone.
TEST_F(Ad, FunctionsAgainstTheirExactDerivatives) {
  for (const Unary &r : unary_rows()) {
    SCOPED_TRACE(r.name);
    const D y = r.dual(dual(r.at, {1.0, -2.0, 0.0}));
    EXPECT_EQ(y.value(), r.value(r.at));
    const double s = r.slope(r.at);
    EXPECT_TRUE(near_rel(y.derivatives()(0), s, 1e-14));
    EXPECT_TRUE(near_rel(y.derivatives()(1), -2 * s, 1e-14));
    EXPECT_EQ(y.derivatives()(2), 0.0);
    const Deps d = r.deps(Deps::variable(r.at, 7));
    EXPECT_EQ(d.value(), r.value(r.at));
    EXPECT_EQ(d.columns(), Words{7});
  }
}

// Two arguments, both duals: each partial derivative in its own direction.
TEST_F(Ad, BinaryFunctionsAgainstTheirExactDerivatives) {
  struct Row {
    const char *name;
    std::function<D(const D &, const D &)> f;
    std::function<Deps(const Deps &, const Deps &)> deps;
    double dx, dy;  // the exact partial derivatives at (x, y)
    double x, y;
  };
  const double x = 1.7, y = 0.6;
  const std::vector<Row> rows = {
      {"x + y", [](const D &a, const D &b) -> D { return a + b; },
       [](const Deps &a, const Deps &b) { return a + b; }, 1, 1, x, y},
      {"x - y", [](const D &a, const D &b) -> D { return a - b; },
       [](const Deps &a, const Deps &b) { return a - b; }, 1, -1, x, y},
      {"x * y", [](const D &a, const D &b) -> D { return a * b; },
       [](const Deps &a, const Deps &b) { return a * b; }, y, x, x, y},
      {"x / y", [](const D &a, const D &b) -> D { return a / b; },
       [](const Deps &a, const Deps &b) { return a / b; }, 1 / y, -x / (y * y), x, y},
      {"pow(x, y)", [](const D &a, const D &b) -> D { return pow(a, b); },
       [](const Deps &a, const Deps &b) { return pow(a, b); }, y * std::pow(x, y - 1),
       std::pow(x, y) * std::log(x), x, y},
      {"atan2(x, y)", [](const D &a, const D &b) -> D { return atan2(a, b); },
       [](const Deps &a, const Deps &b) { return atan2(a, b); }, y / (x * x + y * y),
       -x / (x * x + y * y), x, y},
      {"min(x, y), y below", [](const D &a, const D &b) -> D { return min(a, b); },
       [](const Deps &a, const Deps &b) { return min(a, b); }, 0, 1, x, y},
      {"max(x, y), x above", [](const D &a, const D &b) -> D { return max(a, b); },
       [](const Deps &a, const Deps &b) { return max(a, b); }, 1, 0, x, y},
      {"min(2x, y), two expression types", [](const D &a, const D &b) -> D { return min(a * 2.0, b); },
       [](const Deps &a, const Deps &b) { return min(a * 2.0, b); }, 0, 1, x, y},
      {"max(2x, y), two expression types", [](const D &a, const D &b) -> D { return max(a * 2.0, b); },
       [](const Deps &a, const Deps &b) { return max(a * 2.0, b); }, 2, 0, x, y},
      {"x^y at x = 0", [](const D &a, const D &b) -> D { return pow(a, b); },
       [](const Deps &a, const Deps &b) { return pow(a, b); }, 0, 0, 0.0, 2.0},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.name);
    const D f = r.f(dual(r.x, {1, 0, 0}), dual(r.y, {0, 1, 0}));
    EXPECT_TRUE(near_rel(f.derivatives()(0), r.dx, 1e-14));
    EXPECT_TRUE(near_rel(f.derivatives()(1), r.dy, 1e-14));
    EXPECT_EQ(f.derivatives()(2), 0.0);
    // Both columns, whatever the branch: min and max keep either side.
    const Deps d = r.deps(Deps::variable(r.x, 4), Deps::variable(r.y, 2));
    EXPECT_EQ(d.value(), f.value());
    EXPECT_EQ(d.columns(), (Words{2, 4}));
  }
  // A constant exponent held in a dual: a negative base stays finite.
  const D c = pow(dual(-2.0, {1, 0, 0}), D(3.0));
  EXPECT_EQ(c.value(), -8.0);
  EXPECT_EQ(c.derivatives()(0), 12.0);
}

// At a kink the derivative is the chosen side's: abs at 0 has the slope +1;
// at a tie min of two duals takes its second argument's, max its first's,
// and with a plain number on one side either takes the dual's.
TEST_F(Ad, Kinks) {
  const D zero = dual(0.0, {1, 0, 0}), minus_zero = dual(-0.0, {1, 0, 0});
  EXPECT_EQ(D(abs(zero)).derivatives()(0), 1.0);
  EXPECT_EQ(D(abs(minus_zero)).derivatives()(0), 1.0);
  const D a = dual(2.0, {1, 0, 0}), b = dual(2.0, {0, 1, 0});
  EXPECT_EQ(D(min(a, b)).derivatives(), b.derivatives());
  EXPECT_EQ(D(max(a, b)).derivatives(), a.derivatives());
  EXPECT_EQ(D(min(a, 2.0)).derivatives(), a.derivatives());
  EXPECT_EQ(D(max(a, 2.0)).derivatives(), a.derivatives());
  EXPECT_EQ(D(min(2.0, b)).derivatives(), b.derivatives());
  EXPECT_EQ(D(max(2.0, b)).derivatives(), b.derivatives());
  // A branch of the model's own follows the point in values and pattern alike.
  auto branch = [](const auto &x) {
    using T = std::decay_t<decltype(x)>;
    return u3ad::value_of(x) > 0 ? T(x * 2.0) : T(x * 0.0 + 1.0);
  };
  EXPECT_EQ(D(branch(a)).derivatives()(0), 2.0);
  EXPECT_EQ(D(branch(dual(-1.0, {1, 0, 0}))).derivatives()(0), 0.0);
  EXPECT_EQ(branch(Deps::variable(-1.0, 3)).columns(), Words{3});  // the zero factor keeps it
}

// ---- the pattern, the groups and the values of a small model ---------------------------
// f1 = x1 x2 - exp(x3 / 10)
// f2 = x4^3 + sin(x1) - x5
// f3 = log(x2) + sqrt(x6) x3 - tanh(x5)
// f4 = x1^x6 + atan2(x2, x4) + 2 x5 - cosh(x6) / x3
struct Small {
  std::int64_t fail = 0;  // the IERR it returns
  template <class T>
  std::int64_t operator()(const T x[], T f[]) const {
    f[0] = x[0] * x[1] - exp(x[2] / 10.0);
    f[1] = pow(x[3], 3) + sin(x[0]) - x[4];
    f[2] = log(x[1]) + sqrt(x[5]) * x[2] - tanh(x[4]);
    f[3] = pow(x[0], x[5]) + atan2(x[1], x[3]) + 2.0 * x[4] - cosh(x[5]) / x[2];
    return fail;
  }
};
const Words kSmallRows = {1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4};
const Words kSmallCols = {1, 2, 3, 1, 4, 5, 2, 3, 5, 6, 1, 2, 3, 4, 5, 6};

// Its Jacobian by hand, in the order of kSmallRows and kSmallCols.
std::vector<double> small_by_hand(const double x[]) {
  const double x1 = x[0], x2 = x[1], x3 = x[2], x4 = x[3], x5 = x[4], x6 = x[5];
  const double t = std::tanh(x5), h = x2 * x2 + x4 * x4;
  return {x2,
          x1,
          -std::exp(x3 / 10) / 10,
          std::cos(x1),
          3 * x4 * x4,
          -1,
          1 / x2,
          std::sqrt(x6),
          -(1 - t * t),
          x3 / (2 * std::sqrt(x6)),
          x6 * std::pow(x1, x6 - 1),
          x4 / h,
          std::cosh(x6) / (x3 * x3),
          -x2 / h,
          2,
          std::pow(x1, x6) * std::log(x1) - std::sinh(x6) / x3};
}

template <int W>
void expect_small_jacobian(const double start[], const double at[]) {
  SCOPED_TRACE("W " + std::to_string(W));
  u3ad::Jacobian<W> jac;
  ASSERT_EQ(jac.analyse(Small{}, 4, 6, start), 0);
  EXPECT_EQ(jac.pattern().irow, kSmallRows);
  EXPECT_EQ(jac.pattern().icol, kSmallCols);
  EXPECT_EQ(jac.groups().ngroups, 6);  // row 4 is full
  std::vector<double> v(kSmallRows.size(), -1.0);
  ASSERT_EQ(jac.values(Small{}, at, v.data()), 0);
  const std::vector<double> hand = small_by_hand(at);
  for (std::size_t e = 0; e < v.size(); ++e)
    EXPECT_TRUE(near_rel(v[e], hand[e], 1e-14)) << "entry " << e + 1;
}

// Passes of 1, 4 and 8 groups (six passes, two of which the second part
// full, one): the same values, the hand-derived ones, at the start and
// elsewhere.
TEST_F(Ad, SmallModelJacobianInThePatternsOrder) {
  const double start[6] = {1.3, 0.8, 2.1, -0.7, 0.4, 1.9};
  const double other[6] = {0.6, 2.5, 0.9, 1.4, -1.1, 0.3};
  for (const double *at : {start, other}) {
    expect_small_jacobian<1>(start, at);
    expect_small_jacobian<4>(start, at);
    expect_small_jacobian<8>(start, at);
  }
}

// An entry that is zero at the point stays in the pattern: a product with a
// variable at 0, a factor of 0, a difference that cancels; a column that no
// residual reads is in no group.
TEST_F(Ad, PatternKeepsEntriesZeroAtThePoint) {
  auto r = [](const auto x[], auto f[]) {
    const double c = 0.0;
    f[0] = x[0] * x[1];
    f[1] = c * x[2] + x[0];
    f[2] = x[3] - x[3];
  };
  const double x[5] = {2.0, 0.0, 5.0, 1.0, 9.0};
  u3ad::Jacobian<2> jac;
  ASSERT_EQ(jac.analyse(r, 3, 5, x), 0);
  EXPECT_EQ(jac.pattern().irow, (Words{1, 1, 2, 2, 3}));
  EXPECT_EQ(jac.pattern().icol, (Words{1, 2, 1, 3, 4}));
  EXPECT_EQ(jac.groups().group_of[4], 0);
  std::vector<double> v(5, -1.0);
  ASSERT_EQ(jac.values(r, x, v.data()), 0);
  EXPECT_EQ(v, (std::vector<double>{0.0, 2.0, 1.0, 0.0, 0.0}));
}

// The residual function's IERR is passed on, by the pattern and the values.
TEST_F(Ad, ResidualFailurePassedOn) {
  const double x[6] = {1.3, 0.8, 2.1, -0.7, 0.4, 1.9};
  u3ad::Jacobian<2> jac;
  ASSERT_EQ(jac.analyse(Small{7}, 4, 6, x), 7);
  EXPECT_EQ(jac.pattern().nz(), 0);
  ASSERT_EQ(jac.analyse(Small{}, 4, 6, x), 0);
  std::vector<double> v(16);
  EXPECT_EQ(jac.values(Small{5}, x, v.data()), 5);
}

// ---- the grouping: the library's own ---------------------------------------------
Words bead_words(std::int64_t ibead) {
  const std::int64_t loc = DMS_LOCATI(&ibead);
  std::int64_t len = 0;
  DMS_LENTHM(&ibead, &len);
  return loc > 0 ? Words(ib0() + loc, ib0() + loc + len) : Words{};
}

// The group of each column as U3VGRP's bead has it.
Words groups_of_u3vgrp(const u3ad::Pattern &p) {
  const std::int64_t nz = p.nz(), rowoff = 0, ifx = 0;
  const Words vattr(static_cast<std::size_t>(p.ny), 0);
  std::int64_t nb = 0, ierr = 0;
  U3VGRP(&p.neq, &p.ny, &nz, p.irow.data(), p.icol.data(), vattr.data(), &rowoff, &ifx, &nb, &ierr);
  EXPECT_EQ(ierr, 0);
  const Words head = bead_words(nb), list = bead_words(head.at(4));
  Words of(static_cast<std::size_t>(p.ny), 0);
  std::size_t at = 0;
  for (std::int64_t g = 1; g <= head[3]; ++g) {
    const std::int64_t n = list.at(at);
    for (std::int64_t m = 1; m <= n; ++m) of.at(static_cast<std::size_t>(list.at(at + static_cast<std::size_t>(m)) - 1)) = g;
    at += static_cast<std::size_t>(n) + 1;
  }
  U3FGRP(&nb);
  return of;
}

// A model of N equations, each reading PER_ROW random columns of NY.
struct RandomModel {
  std::vector<Words> reads;
  template <class T>
  void operator()(const T x[], T f[]) const {
    for (std::size_t i = 0; i < reads.size(); ++i) {
      T s = 1.0;
      for (std::int64_t j : reads[i]) s = s * sin(x[j - 1]) + x[j - 1];
      f[i] = s;
    }
  }
};
RandomModel random_model(std::int64_t neq, std::int64_t ny, std::int64_t per_row, unsigned seed) {
  std::mt19937 rng(seed);
  RandomModel m;
  for (std::int64_t i = 0; i < neq; ++i) {
    std::set<std::int64_t> cols;
    while (static_cast<std::int64_t>(cols.size()) < per_row) cols.insert(1 + static_cast<std::int64_t>(rng() % static_cast<unsigned>(ny)));
    m.reads.emplace_back(cols.begin(), cols.end());
  }
  return m;
}

// The groups are U3VGRP's, column for column; the plex is as it was, also
// under relocation stress; and the values agree with a pass of one group at
// a time, so that a batch credits each entry from its own direction only.
TEST_F(Ad, GroupingIsTheLibrarysOwn) {
  for (bool stress : {false, true}) {
    SCOPED_TRACE(stress ? "stress" : "no stress");
    const bool was = u3host::stress();
    u3host::set_stress(stress);
    const RandomModel m = random_model(60, 80, 12, 17);
    std::vector<double> x(80);
    for (std::size_t j = 0; j < x.size(); ++j) x[j] = 0.1 + 0.03 * static_cast<double>(j);
    const u3host::Census before = u3host::census();
    u3ad::Jacobian<8> jac;
    ASSERT_EQ(jac.analyse(m, 60, 80, x.data()), 0);
    EXPECT_EQ(u3host::census(), before);
    EXPECT_GT(jac.groups().ngroups, 8);
    EXPECT_EQ(jac.groups().group_of, groups_of_u3vgrp(jac.pattern()));
    std::vector<double> v(static_cast<std::size_t>(jac.pattern().nz())), one(v.size());
    ASSERT_EQ(jac.values(m, x.data(), v.data()), 0);
    ASSERT_EQ(u3ad::jacobian<1>(m, jac.pattern(), jac.groups(), x.data(), one.data()), 0);
    EXPECT_EQ(v, one);
    u3host::set_stress(was);
  }
}

// Each allocation of the grouping refused in turn: kGroupingRefused, and
// nothing left behind; past the last, the grouping itself.
TEST_F(Ad, RefusedAllocations) {
  const RandomModel m = random_model(20, 25, 3, 5);
  std::vector<double> x(25, 0.5);
  u3ad::Pattern p;
  ASSERT_EQ(u3ad::find_pattern(m, 20, 25, x.data(), p), 0);
  const u3host::Census before = u3host::census();
  const std::int64_t start = u3host::allocation_count();
  u3ad::Groups all;
  ASSERT_EQ(u3ad::group_columns(p, all), 0);
  const std::int64_t n = u3host::allocation_count() - start;
  ASSERT_GT(n, 3);
  for (std::int64_t k = 1; k <= n; ++k) {
    SCOPED_TRACE("allocation " + std::to_string(k));
    u3host::fail_allocation_at(k);
    u3ad::Groups g;
    EXPECT_EQ(u3ad::group_columns(p, g), u3ad::kGroupingRefused);
    u3host::fail_allocation_at(0);
    EXPECT_EQ(u3host::census(), before);
  }
  u3ad::Groups g;
  EXPECT_EQ(u3ad::group_columns(p, g), 0);
  EXPECT_EQ(g.group_of, all.group_of);
}

}  // namespace
