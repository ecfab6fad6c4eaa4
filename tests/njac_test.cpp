// The numerical Jacobian U3NJAC, driven by a real reverse-communication
// loop over a model: a block's stream-set balances (U3SRES, U3SPAT, U3SJAC)
// in fraction form and two nonlinear equations of the model's own, all with
// analytic derivatives.  The grouping comes from U3VGRP.  Checked: agreement
// with the analytic Jacobian within forward-difference error, exactly
// MAXGRP + 2 calls, X and F back at the base point, the row offset, the
// step rule, a step of zero, the checks and messages, ICALLF values, an
// abandoned run, a grouping bead replaced between runs, the census.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "numeric_fixture.hpp"
#include "u3host_problem.hpp"

namespace {

using u3test::kept_bead;
using Words = std::vector<std::int64_t>;
using Reals = std::vector<double>;

constexpr double kUnset = -4242.0;

// A grouping bead made by hand: sizes, the group list and the row pointers.
std::int64_t grouping_bead(std::int64_t ny, std::int64_t nae, std::int64_t nz, std::int64_t maxgrp,
                           Words list, const Words &ptr) {
  // At least 2 x NY words, as U3VGRP makes it; a longer list is kept whole.
  if (list.size() < static_cast<std::size_t>(2 * ny)) list.resize(static_cast<std::size_t>(2 * ny), 0);
  const std::int64_t l = kept_bead(list), p = kept_bead(ptr);
  return kept_bead({ny, nae, nz, maxgrp, l, 0, p, 0});
}

// The model: a block with two inlets, one heat stream in and one outlet
// over three components, in fraction form, then two variables and two
// equations of its own:
//   e1 = x(a) * x(b) - exp(x(u) / 10)
//   e2 = x(v)^3 + sin(x(1)) - x(u)
// with u, v the model's variables and a, b two stream variables.
class Model {
 public:
  Model() {
    ny = s_.ny + 2;
    nae = s_.nf + 2;
    u_ = s_.ny + 1;
    v_ = s_.ny + 2;
  }

  std::int64_t ny = 0, nae = 0;

  Reals start_point() const {
    Reals x(static_cast<std::size_t>(ny));
    for (std::int64_t k = 1; k <= ny; ++k) x[static_cast<std::size_t>(k - 1)] = 0.3 + 0.7 * static_cast<double>(k % 5) + 0.01 * static_cast<double>(k);
    return x;
  }

  Reals residuals(const Reals &x) const {
    Reals f(static_cast<std::size_t>(nae), 0.0);
    EXPECT_EQ(s_.residuals(x.data(), f.data()), s_.nf);
    f[static_cast<std::size_t>(s_.nf)] = X(x, a_) * X(x, b_) - std::exp(X(x, u_) / 10.0);
    f[static_cast<std::size_t>(s_.nf + 1)] = std::pow(X(x, v_), 3) + std::sin(X(x, 1)) - X(x, u_);
    return f;
  }

  // The analytic pattern, sorted by row (columns ascending within a row),
  // and the Jacobian in the same order.
  struct Entries {
    Words irow, icol;
    Reals value;
    std::int64_t nz() const { return static_cast<std::int64_t>(irow.size()); }
  };
  Entries jacobian(const Reals &x, std::int64_t rowoff = 0) const {
    Words irow(static_cast<std::size_t>(s_.nnz)), icol(static_cast<std::size_t>(s_.nnz));
    Reals val(static_cast<std::size_t>(s_.nnz));
    EXPECT_EQ(s_.pattern(irow.data(), icol.data()), s_.nnz);
    s_.jacobian(x.data(), val.data());
    auto add = [&](std::int64_t r, std::int64_t c, double d) {
      irow.push_back(r);
      icol.push_back(c);
      val.push_back(d);
    };
    const std::int64_t e1 = s_.nf + 1, e2 = s_.nf + 2;
    add(e1, a_, X(x, b_));
    add(e1, b_, X(x, a_));
    add(e1, u_, -std::exp(X(x, u_) / 10.0) / 10.0);
    add(e2, 1, std::cos(X(x, 1)));
    add(e2, u_, -1.0);
    add(e2, v_, 3.0 * X(x, v_) * X(x, v_));
    std::vector<std::size_t> order(irow.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) {
      return irow[i] != irow[j] ? irow[i] < irow[j] : icol[i] < icol[j];
    });
    Entries e;
    for (std::size_t k : order) {
      e.irow.push_back(irow[k] + rowoff);
      e.icol.push_back(icol[k]);
      e.value.push_back(val[k]);
    }
    return e;
  }

 private:
  static double X(const Reals &x, std::int64_t k) { return x[static_cast<std::size_t>(k - 1)]; }
  u3test::StreamSet s_{1, {1, 2, 3}, {1, 2, 3}, {}};
  std::int64_t a_ = 2, b_ = 5, u_ = 0, v_ = 0;
};

class NumericalJacobian : public u3test::StreamSetTest {
 protected:
  NumericalJacobian() : StreamSetTest(3) {}
};

std::int64_t vgrp(std::int64_t nae, std::int64_t ny, const Words &irow, const Words &icol, std::int64_t rowoff = 0) {
  const Words vattr(static_cast<std::size_t>(ny), 0);
  const std::int64_t nz = static_cast<std::int64_t>(irow.size()), ifx = 0;
  std::int64_t nb = 0, ierr = -1;
  U3VGRP(&nae, &ny, &nz, irow.data(), icol.data(), vattr.data(), &rowoff, &ifx, &nb, &ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_GT(nb, 0);
  return nb;
}

std::int64_t maxgrp_of(std::int64_t nb) { return ib0()[u3host::bead_index(nb) + 3]; }

// One reverse-communication run: the model evaluated at X before every
// call after the first.
struct Result {
  Reals ajac, x, f;
  std::int64_t calls = 0, evaluations = 0, ierr = 0;
};
template <class Eval>
Result run_jacobian(std::int64_t nb, Reals x, const Words &icol, const Words &vattr, const Reals &xref, double persiz,
                    Eval eval, std::int64_t nae) {
  Result r;
  r.ajac.assign(icol.size(), kUnset);
  Reals pertol(100, 1.0);
  Reals f(static_cast<std::size_t>(nae), 0.0);
  std::int64_t icallf = 0;
  for (;;) {
    U3NJAC(&nb, x.data(), xref.data(), vattr.data(), f.data(), icol.data(), pertol.data(), &persiz, r.ajac.data(),
           &icallf, &r.ierr);
    ++r.calls;
    if (r.ierr != 0 || icallf == 2 || r.calls > 100000) break;
    f = eval(x);
    ++r.evaluations;
  }
  r.x = x;
  r.f = f;
  return r;
}

TEST_F(NumericalJacobian, AgreesWithTheModelsAnalyticJacobian) {
  for (bool stress : {false, true}) {
    u3test::StressScope s(stress);
    const Model m;
    const u3host::Census before = u3host::census();
    const Reals x0 = m.start_point();
    const auto exact = m.jacobian(x0);
    std::int64_t nb = vgrp(m.nae, m.ny, exact.irow, exact.icol);
    const std::int64_t maxgrp = maxgrp_of(nb);
    EXPECT_LT(maxgrp, m.ny);
    const Words vattr(static_cast<std::size_t>(m.ny), 0);
    const Reals xref(static_cast<std::size_t>(m.ny), 1.0);
    const double persiz = 1.0e-7;
    const Result r = run_jacobian(nb, x0, exact.icol, vattr, xref, persiz,
                                  [&](const Reals &x) { return m.residuals(x); }, m.nae);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_EQ(r.calls, maxgrp + 2);
    EXPECT_EQ(r.evaluations, maxgrp + 1);
    EXPECT_EQ(r.x, x0);
    EXPECT_EQ(r.f, m.residuals(x0));
    for (std::int64_t k = 0; k < exact.nz(); ++k) {
      const double want = exact.value[static_cast<std::size_t>(k)];
      EXPECT_NEAR(r.ajac[static_cast<std::size_t>(k)], want, 1.0e-5 * (1.0 + std::fabs(want)))
          << "row " << exact.irow[static_cast<std::size_t>(k)] << " column " << exact.icol[static_cast<std::size_t>(k)];
    }
    U3FGRP(&nb);
    EXPECT_EQ(u3host::census(), before);
  }
}

TEST_F(NumericalJacobian, RowOffsetGivesTheSameJacobian) {
  const Model m;
  const Reals x0 = m.start_point();
  const auto plain = m.jacobian(x0), shifted = m.jacobian(x0, 10);
  std::int64_t a = vgrp(m.nae, m.ny, plain.irow, plain.icol);
  std::int64_t b = vgrp(m.nae, m.ny, shifted.irow, shifted.icol, 10);
  const Words vattr(static_cast<std::size_t>(m.ny), 0);
  const Reals xref(static_cast<std::size_t>(m.ny), 1.0);
  auto eval = [&](const Reals &x) { return m.residuals(x); };
  const Result ra = run_jacobian(a, x0, plain.icol, vattr, xref, 1e-6, eval, m.nae);
  const Result rb = run_jacobian(b, x0, shifted.icol, vattr, xref, 1e-6, eval, m.nae);
  EXPECT_EQ(ra.ajac, rb.ajac);
  EXPECT_EQ(ra.calls, rb.calls);
  U3FGRP(&a);
  U3FGRP(&b);
}

// Groups {1, 3} and {2}; row 1: columns 1, 2; row 2: columns 2, 3.
TEST_F(NumericalJacobian, CallByCallOnTwoGroups) {
  const Words irow = {1, 1, 2, 2}, icol = {1, 2, 2, 3};
  std::int64_t nb = vgrp(2, 3, irow, icol);
  ASSERT_EQ(maxgrp_of(nb), 2);
  // F1 = 2 x1 + 3 x2, F2 = 5 x2 + 7 x3.
  auto eval = [](const Reals &x) { return Reals{2 * x[0] + 3 * x[1], 5 * x[1] + 7 * x[2]}; };
  Reals x = {1.0, 2.0, 4.0}, f = {-1, -1}, ajac(4, kUnset), pertol(100, 1.0), xref(3, 1.0);
  const Reals x0 = x;
  const Words vattr(3, 0);
  const double persiz = 1.0e-6;
  std::int64_t icallf = 0, ierr = -1;
  auto call = [&] {
    U3NJAC(&nb, x.data(), xref.data(), vattr.data(), f.data(), icol.data(), pertol.data(), &persiz, ajac.data(),
           &icallf, &ierr);
  };
  call();  // 1: the run starts, X and F untouched
  EXPECT_EQ(icallf, 1);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(x, x0);
  EXPECT_EQ(f, (Reals{-1, -1}));
  f = eval(x);
  const Reals f0 = f;
  call();  // 2: columns 1 and 3 perturbed together
  EXPECT_EQ(icallf, 1);
  EXPECT_NE(x[0], x0[0]);
  EXPECT_EQ(x[1], x0[1]);
  EXPECT_NE(x[2], x0[2]);
  EXPECT_EQ(ajac, Reals(4, kUnset));
  f = eval(x);
  call();  // 3: (1,1) and (2,3) set, column 2 perturbed
  EXPECT_NEAR(ajac[0], 2.0, 1e-6);
  EXPECT_EQ(ajac[1], kUnset);
  EXPECT_EQ(ajac[2], kUnset);
  EXPECT_NEAR(ajac[3], 7.0, 1e-6);
  EXPECT_EQ(x[0], x0[0]);
  EXPECT_NE(x[1], x0[1]);
  EXPECT_EQ(x[2], x0[2]);
  f = eval(x);
  call();  // 4: done
  EXPECT_EQ(icallf, 2);
  EXPECT_NEAR(ajac[1], 3.0, 1e-6);
  EXPECT_NEAR(ajac[2], 5.0, 1e-6);
  EXPECT_EQ(x, x0);
  EXPECT_EQ(f, f0);  // the base residuals, not the last evaluation's
  U3FGRP(&nb);
}

// The step rule on one column per group, read off X after the perturbing
// call; a step of zero leaves the column's entries alone.
TEST_F(NumericalJacobian, StepRuleAndZeroStep) {
  const struct {
    double x, xref, persiz, after;
    std::int64_t code = 7;
  } cases[] = {
      {0.0, 1.0, 1.0e-6, 1.0e-6},          // |X| < T: the step is PERSIZ * T
      {1000.0, 1.0, 1.0e-6, 1000.001},     // X + PERSIZ * X
      {-5.0, 5.0, 1.0e-6, -5.0 - 5.0e-6},  // |X| not below T: the sign of X
      {0.0, 0.0, 1.0e-6, 0.0},             // T = 0 at X = 0: no step
      // A type code outside the table (the type field holds up to 127): the
      // tolerance 1.0, as U3NPAT takes it, not PERTOL(0).
      {0.0, 2.0, 1.0e-6, 2.0e-6, 120},
  };
  const Words irow = {1}, icol = {1};
  std::int64_t nb = vgrp(1, 1, irow, icol);
  for (const auto &c : cases) {
    Reals x = {c.x}, f = {0.0}, ajac = {kUnset}, pertol(100, 1.0), xref = {c.xref};
    Words vattr(1, 0);
    // The framework's setter takes 0 to 99; a code above is put in the
    // type field (bits 0-6) as an attribute word may carry it.
    if (c.code <= 99) U3VPPT(&vattr[0], &c.code);
    else vattr[0] = c.code;
    pertol[7] = 1.0;
    pertol[0] = 99.0;  // the type's own tolerance is the one taken
    std::int64_t icallf = 0, ierr = -1;
    auto call = [&] {
      U3NJAC(&nb, x.data(), xref.data(), vattr.data(), f.data(), icol.data(), pertol.data(), &c.persiz,
             ajac.data(), &icallf, &ierr);
    };
    call();
    f = {3.0 * x[0]};
    call();
    EXPECT_EQ(x[0], c.after) << "X " << c.x;
    const double step = x[0] - c.x;
    f = {3.0 * x[0]};
    call();
    EXPECT_EQ(icallf, 2);
    if (step == 0.0) {
      EXPECT_EQ(ajac[0], kUnset);
    } else {
      EXPECT_EQ(ajac[0], (3.0 * c.after - 3.0 * c.x) / step);
    }
    EXPECT_EQ(x[0], c.x);
  }
  U3FGRP(&nb);
}

TEST_F(NumericalJacobian, ChecksAndMessages) {
  u3host::set_gate(u3host::Gate::all);
  const std::int64_t good_list = kept_bead({1, 1, 0}), good_ptr = kept_bead({1, 2});
  const std::int64_t gone = 999999;  // names no bead
  const struct {
    Words bead;  // empty: NBGRP 0
    std::int64_t number;
    const char *text;
  } cases[] = {
      {{}, 1, "NBGRP <= 0"},
      {{1, 1, 1, 0, good_list, 0, good_ptr, 0}, 2, "MAXGRP <= 0"},
      {{0, 0, 0, 0, 0, 0, 0, 0}, 2, "MAXGRP <= 0"},
      {{1, 1, 1, 1, gone, 0, good_ptr, 0}, 3, "IGROUP = 0"},
      {{1, 1, 1, 1, good_list, 0, gone, 0}, 4, "IP = 0"},
      {{1, 0, 1, 1, gone, 0, gone, 0}, 5, "NAE <= 0"},
      {{0, 1, 1, 1, gone, 0, gone, 0}, 6, "NY <= 0"},
      {{1, 1, 0, 1, gone, 0, gone, 0}, 7, "NZ <= 0"},
  };
  for (const auto &c : cases) {
    std::int64_t nb = c.bead.empty() ? 0 : kept_bead(c.bead);
    for (std::int64_t icallf0 : {0, 1}) {
      u3host::clear_logs();
      const u3host::Census before = u3host::census();
      Reals x = {1.0}, f = {2.0}, ajac = {kUnset}, pertol(100, 1.0), xref = {1.0};
      const Words vattr = {0}, icol = {1};
      const double persiz = 1e-6;
      std::int64_t icallf = icallf0, ierr = -1;
      U3NJAC(&nb, x.data(), xref.data(), vattr.data(), f.data(), icol.data(), pertol.data(), &persiz, ajac.data(),
             &icallf, &ierr);
      EXPECT_EQ(ierr, 1) << c.text;
      EXPECT_EQ(icallf, icallf0) << c.text;
      EXPECT_EQ(x, Reals{1.0});
      EXPECT_EQ(f, Reals{2.0});
      EXPECT_EQ(u3host::census(), before);
      ASSERT_EQ(u3host::gate_calls().size(), 1u) << c.text;
      const auto &g = u3host::gate_calls()[0];
      EXPECT_EQ(g.name, "u3njac  ");
      EXPECT_EQ(g.args[0], 1);
      EXPECT_EQ(g.args[1], c.number) << c.text;
      EXPECT_EQ(g.args[2], PPEXEC_USER[6]);
      EXPECT_EQ(g.args[3], PPEXEC_USER[1]);
      ASSERT_EQ(u3host::printed().size(), 1u);
      EXPECT_EQ(u3host::printed()[0][0], u3test::pad(std::string("      ") + c.text, 80));
    }
    if (nb > 0) DMS_FREEBD(&nb);
  }
  for (std::int64_t b : {good_list, good_ptr}) DMS_FREEBD(&b);

  // ICALLF 5 on a valid bead: nothing at all, IERR 0.
  std::int64_t nb = vgrp(1, 1, {1}, {1});
  u3host::clear_logs();
  Reals x = {1.0}, f = {2.0}, ajac = {kUnset}, pertol(100, 1.0), xref = {1.0};
  const Words vattr = {0}, icol = {1};
  const double persiz = 1e-6;
  std::int64_t icallf = 5, ierr = -1;
  const u3host::Census before = u3host::census();
  U3NJAC(&nb, x.data(), xref.data(), vattr.data(), f.data(), icol.data(), pertol.data(), &persiz, ajac.data(),
         &icallf, &ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(icallf, 5);
  EXPECT_EQ(x, Reals{1.0});
  EXPECT_EQ(f, Reals{2.0});
  EXPECT_EQ(ajac, Reals{kUnset});
  EXPECT_TRUE(u3host::gate_calls().empty());
  EXPECT_EQ(u3host::census(), before);
  U3FGRP(&nb);
}

// A run left half-way gives its scratch back at the next start; a bead
// replaced between runs is the one the next run uses.
TEST_F(NumericalJacobian, AbandonedRunAndReplacedBead) {
  const u3host::Census before = u3host::census();
  const Words irow = {1, 1, 2, 2}, icol = {1, 2, 2, 3};
  auto eval = [](const Reals &x) { return Reals{2 * x[0] + 3 * x[1], 5 * x[1] + 7 * x[2]}; };
  std::int64_t nb = vgrp(2, 3, irow, icol);
  Reals x = {1.0, 2.0, 4.0}, f(2, 0.0), ajac(4, kUnset), pertol(100, 1.0), xref(3, 1.0);
  const Words vattr(3, 0);
  const double persiz = 1e-6;
  std::int64_t icallf = 0, ierr = -1;
  auto call = [&](std::int64_t bead) {
    U3NJAC(&bead, x.data(), xref.data(), vattr.data(), f.data(), icol.data(), pertol.data(), &persiz, ajac.data(),
           &icallf, &ierr);
  };
  call(nb);
  f = eval(x);
  call(nb);  // the scratch of the run is held now
  EXPECT_EQ(u3host::census().real_scratch, before.real_scratch + 3);
  EXPECT_EQ(u3host::census().int_scratch, before.int_scratch + 1);
  // Abandoned: the caller restores X and starts again on a grouping of one
  // column per group.
  x = {1.0, 2.0, 4.0};
  std::int64_t single = grouping_bead(3, 2, 4, 3, {1, 1, 1, 2, 1, 3}, {1, 3, 5});
  icallf = 0;
  call(single);
  EXPECT_EQ(u3host::census().real_scratch, before.real_scratch);
  EXPECT_EQ(u3host::census().int_scratch, before.int_scratch);
  std::int64_t calls = 1;
  while (icallf != 2 && calls < 10) {
    f = eval(x);
    call(single);
    ++calls;
  }
  EXPECT_EQ(calls, 3 + 2);
  EXPECT_NEAR(ajac[0], 2.0, 1e-6);
  EXPECT_NEAR(ajac[1], 3.0, 1e-6);
  EXPECT_NEAR(ajac[2], 5.0, 1e-6);
  EXPECT_NEAR(ajac[3], 7.0, 1e-6);
  U3FGRP(&single);
  U3FGRP(&nb);
  EXPECT_EQ(u3host::census(), before);
}

// A linear model: F(i) the sum of W(p) * X(ICOL(p)) over row i's positions
// p (from the row pointers PTR) whose column is one of 1..NY.
auto linear_model(std::int64_t ny, const Words &ptr, const Words &icol, const Reals &w) {
  return [=](const Reals &x) {
    const std::int64_t nae = static_cast<std::int64_t>(ptr.size()) - 1;
    Reals f(static_cast<std::size_t>(nae), 0.0);
    for (std::int64_t i = 1; i <= nae; ++i)
      for (std::int64_t p = ptr[static_cast<std::size_t>(i - 1)]; p < ptr[static_cast<std::size_t>(i)]; ++p) {
        const std::int64_t j = icol[static_cast<std::size_t>(p - 1)];
        if (j >= 1 && j <= ny)
          f[static_cast<std::size_t>(i - 1)] += w[static_cast<std::size_t>(p - 1)] * x[static_cast<std::size_t>(j - 1)];
      }
    return f;
  };
}

// AJAC against the values wanted: kUnset exactly where no entry is credited.
void expect_values(const Reals &ajac, const Reals &want, const std::string &what) {
  ASSERT_EQ(ajac.size(), want.size()) << what;
  for (std::size_t p = 0; p < want.size(); ++p) {
    if (want[p] == kUnset) EXPECT_EQ(ajac[p], kUnset) << what << ", position " << p + 1;
    else EXPECT_NEAR(ajac[p], want[p], 1e-6 * std::fabs(want[p])) << what << ", position " << p + 1;
  }
}

// Hand-made groupings on a linear model run one after the other (each run
// finds what the one before left in the library's buffers), then the first
// again.
TEST_F(NumericalJacobian, HandMadeGroupings) {
  const double U = kUnset;
  const struct {
    const char *what;
    std::int64_t ny, maxgrp;
    Words list, ptr, icol;
    Reals w, want;
  } cases[] = {
      {"a column in no group keeps its entries", 3, 2, {1, 1, 1, 3}, {1, 3, 5}, {1, 2, 2, 3}, {2, 3, 5, 7},
       {2, U, U, 7}},
      {"a duplicated entry: the row's first position only", 2, 2, {1, 1, 1, 2}, {1, 4}, {1, 1, 2}, {2, 3, 5},
       {5, U, 5}},
      {"columns outside 1..NY are passed over", 2, 1, {2, 1, 2}, {1, 3, 5}, {0, 1, 3, 2}, {9, 2, 9, 4},
       {U, 2, U, 4}},
      {"MAXGRP beyond the listed groups: an empty group each", 2, 4, {1, 1, 1, 2}, {1, 2, 3}, {1, 2}, {2, 3},
       {2, 3}},
      {"a column listed twice belongs to its last group", 2, 2, {2, 1, 2, 1, 1}, {1, 2, 3}, {1, 2}, {2, 3}, {2, 3}},
      {"a row without entries", 2, 1, {2, 1, 2}, {1, 2, 2, 3}, {1, 2}, {2, 3}, {2, 3}},
      {"an empty group between two: the walk goes on by the sizes", 2, 3, {1, 1, 0, 1, 2}, {1, 2, 3}, {1, 2},
       {2, 3}, {2, 3}},
  };
  std::vector<std::size_t> order(std::size(cases));
  std::iota(order.begin(), order.end(), 0);
  order.push_back(0);
  for (std::size_t k : order) {
    const auto &c = cases[k];
    const std::int64_t nae = static_cast<std::int64_t>(c.ptr.size()) - 1, nz = static_cast<std::int64_t>(c.icol.size());
    std::int64_t nb = grouping_bead(c.ny, nae, nz, c.maxgrp, c.list, c.ptr);
    const auto eval = linear_model(c.ny, c.ptr, c.icol, c.w);
    const Reals x0(static_cast<std::size_t>(c.ny), 1.0);
    const Result r = run_jacobian(nb, x0, c.icol, Words(static_cast<std::size_t>(c.ny), 0),
                                  Reals(static_cast<std::size_t>(c.ny), 1.0), 1e-6, eval, nae);
    EXPECT_EQ(r.ierr, 0) << c.what;
    EXPECT_EQ(r.calls, c.maxgrp + 2) << c.what;
    EXPECT_EQ(r.x, x0) << c.what;
    EXPECT_EQ(r.f, eval(x0)) << c.what;
    expect_values(r.ajac, c.want, c.what);
    U3FGRP(&nb);
  }
}

// The same sizes with other columns, groups or row pointers, between runs
// over a grouping that the run before prepared: the new Jacobian, and the
// old one again at the next run over the first grouping.  A bead edited in
// place keeps its number; a new bead of the same sizes has another.
TEST_F(NumericalJacobian, SameSizesOtherPatternOrGrouping) {
  const double U = kUnset;
  const std::int64_t ny = 3, nae = 2, nz = 4, maxgrp = 3;
  const Words list = {1, 1, 1, 2, 1, 3}, ptr = {1, 3, 5}, icol = {1, 2, 2, 3};
  const Reals w = {2, 3, 5, 7}, x0(3, 1.0);
  const struct {
    const char *what;
    bool in_place;
    Words list, ptr, icol;
    Reals want;
  } cases[] = {
      {"ICOL's first column", true, list, ptr, {3, 2, 2, 3}, {2, 3, 5, 7}},
      {"ICOL's last column", true, list, ptr, {1, 2, 2, 1}, {2, 3, 5, 7}},
      {"the group list: columns 1 and 2 together", true, {2, 1, 2, 1, 3, 0}, ptr, icol, {5, U, 5, 7}},
      {"the row pointers: row 2 from position 2", true, list, {1, 2, 5}, icol, {2, 8, U, 7}},
      {"a new bead whose list leaves column 1 out", false, {1, 2, 1, 3, 0, 0}, ptr, icol, {U, 3, 5, 7}},
  };
  std::int64_t first = grouping_bead(ny, nae, nz, maxgrp, list, ptr);
  auto run = [&](std::int64_t nb, const Words &p, const Words &c, const Reals &want, const std::string &what) {
    const Result r = run_jacobian(nb, x0, c, Words(3, 0), Reals(3, 1.0), 1e-6, linear_model(ny, p, c, w), nae);
    EXPECT_EQ(r.ierr, 0) << what;
    EXPECT_EQ(r.calls, maxgrp + 2) << what;
    EXPECT_EQ(r.x, x0) << what;
    expect_values(r.ajac, want, what);
  };
  // Words of bead IBEAD written from WORDS.
  auto write = [](std::int64_t ibead, const Words &words) {
    std::copy(words.begin(), words.end(), ib0() + u3host::bead_index(ibead));
  };
  for (const auto &c : cases) {
    run(first, ptr, icol, w, std::string("before: ") + c.what);
    std::int64_t nb = 0;
    if (c.in_place) {
      nb = grouping_bead(ny, nae, nz, maxgrp, list, ptr);
      run(nb, ptr, icol, w, std::string("a copy of the first, before: ") + c.what);
      // Words 5 and 7 of the grouping bead: its list's and pointers' beads.
      const std::int64_t *words = ib0() + u3host::bead_index(nb);
      const std::int64_t list_bead = words[4], ptr_bead = words[6];
      write(list_bead, c.list);
      write(ptr_bead, c.ptr);
    } else {
      nb = grouping_bead(ny, nae, nz, maxgrp, c.list, c.ptr);
    }
    run(nb, c.ptr, c.icol, c.want, c.what);
    U3FGRP(&nb);
  }
  run(first, ptr, icol, w, "the first grouping again");
  U3FGRP(&first);
}

// A large grouping, then a small one, then the large one again: the second
// run of the large one gives exactly what the first gave.
TEST_F(NumericalJacobian, LargerAndSmallerPatternsInARow) {
  const Model m;
  const Reals x0 = m.start_point();
  const auto exact = m.jacobian(x0);
  std::int64_t big = vgrp(m.nae, m.ny, exact.irow, exact.icol);
  const Words small_icol = {1, 2, 2, 3};
  std::int64_t small = vgrp(2, 3, {1, 1, 2, 2}, small_icol);
  const Words vattr(static_cast<std::size_t>(m.ny), 0);
  const Reals xref(static_cast<std::size_t>(m.ny), 1.0);
  auto model = [&](const Reals &x) { return m.residuals(x); };
  auto linear = [](const Reals &x) { return Reals{2 * x[0] + 3 * x[1], 5 * x[1] + 7 * x[2]}; };
  const Result first = run_jacobian(big, x0, exact.icol, vattr, xref, 1e-7, model, m.nae);
  const Result between = run_jacobian(small, {1.0, 2.0, 4.0}, small_icol, Words(3, 0), Reals(3, 1.0), 1e-6, linear, 2);
  const Result again = run_jacobian(big, x0, exact.icol, vattr, xref, 1e-7, model, m.nae);
  EXPECT_EQ(again.ajac, first.ajac);
  EXPECT_EQ(again.calls, first.calls);
  const Reals want = {2, 3, 5, 7};
  for (std::size_t p = 0; p < want.size(); ++p) EXPECT_NEAR(between.ajac[p], want[p], 1e-5);
  EXPECT_EQ(between.calls, maxgrp_of(small) + 2);
  U3FGRP(&small);
  U3FGRP(&big);
}


// ---- runs misused: one run at a time ------------------------------------------------------

// A caller of U3NJAC with arrays of its own, over the linear model of its
// pattern (weights 1 + p / 100 by position p).
struct Caller {
  Caller(std::int64_t nb_, std::int64_t ny_, const Words &irow, const Words &icol_)
      : nb(nb_), ny(ny_), icol(icol_), x(static_cast<std::size_t>(ny_)), ajac(icol_.size(), kUnset),
        xref(x.size(), 1.0), pertol(100, 1.0), vattr(x.size(), 0) {
    const std::int64_t nae = irow.back();
    for (std::int64_t i = 1, p = 1; i <= nae + 1; ++i) {
      while (p <= static_cast<std::int64_t>(irow.size()) && irow[static_cast<std::size_t>(p - 1)] < i) ++p;
      ptr.push_back(p);
    }
    for (std::size_t p = 0; p < icol.size(); ++p) w.push_back(1.0 + 0.01 * static_cast<double>(p + 1));
    for (std::size_t j = 0; j < x.size(); ++j) x[j] = 1.0 + 0.5 * static_cast<double>(j);
    x0 = x;
    f = model(x);
  }
  Reals model(const Reals &at) const { return linear_model(ny, ptr, icol, w)(at); }
  // One call with the bead NUMBER, then the model at X when the run goes on.
  void call(std::int64_t number) {
    U3NJAC(&number, x.data(), xref.data(), vattr.data(), f.data(), icol.data(), pertol.data(), &persiz, ajac.data(),
           &icallf, &ierr);
    if (ierr == 0 && icallf == 1) f = model(x);
  }
  std::int64_t nb, ny;
  Words icol, ptr;
  Reals w, x, x0, f, ajac, xref, pertol;
  Words vattr;
  double persiz = 1e-6;
  std::int64_t icallf = 0, ierr = -9;
};

// The entries of a band of NY columns by NY rows (columns i - 1 to i + 1 in
// row i), sorted by row.
std::pair<Words, Words> band(std::int64_t ny) {
  Words irow, icol;
  for (std::int64_t i = 1; i <= ny; ++i)
    for (std::int64_t j = std::max<std::int64_t>(1, i - 1); j <= std::min(ny, i + 1); ++j) {
      irow.push_back(i);
      icol.push_back(j);
    }
  return {irow, icol};
}

// Calls of two callers, A's run the one under way, ending in a call that
// continues a run that is not its own: that call is refused (IERR 1, a "!! "
// line, its caller's X, F and AJAC as they were), and A's run goes on to
// its Jacobian, X and F back at the base point.
TEST_F(NumericalJacobian, ACallOfAnotherRunIsRefusedAndTheRunUnderWayGoesOn) {
  enum class B { small, same_sizes, same_bead };
  const struct {
    const char *what;
    B b;
    // A and B: a call of A's or B's with its own bead; S: A's arrays with B's bead.
    std::string calls;
    std::int64_t b_icallf = 0;  // B's ICALLF before its first call
  } cases[] = {
      {"B (2 x 2) starts, A (40 x 40) starts and goes on, B goes on", B::small, "BAAB"},
      {"the same with B's bead of A's sizes", B::same_sizes, "BAAB"},
      {"the same with B on A's bead, X its own", B::same_bead, "BAAB"},
      {"B goes on before A's first evaluation", B::small, "BAB"},
      {"A's run resumed with another bead of its sizes", B::same_sizes, "AAS"},
      {"A's run resumed with another bead before the base residuals", B::same_sizes, "AS"},
      {"B goes on with no run under way, after A's run ended", B::small, "ZB", 1},
  };
  for (bool stress : {false, true}) {
    const u3test::StressScope scope(stress);
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(c.what) + (stress ? ", under stress" : ""));
      const u3host::Census before = u3host::census();
      const auto [ai, ac] = band(40);
      std::int64_t na = vgrp(40, 40, ai, ac);
      const Words si = {1, 1, 2, 2}, sc = {1, 2, 1, 2};
      std::int64_t nb = c.b == B::small ? vgrp(2, 2, si, sc) : c.b == B::same_sizes ? vgrp(40, 40, ai, ac) : na;
      Caller a(na, 40, ai, ac);
      Caller b = c.b == B::small ? Caller(nb, 2, si, sc) : Caller(nb, 40, ai, ac);
      for (double &v : b.x) v += 3.0;
      b.icallf = c.b_icallf;
      testing::internal::CaptureStdout();
      for (std::size_t k = 0; k < c.calls.size(); ++k) {
        const char who = c.calls[k];
        if (who == 'Z') {
          for (int n = 0; a.icallf != 2 && a.ierr <= 0 && n < 100; ++n) a.call(a.nb);
          a = Caller(na, 40, ai, ac);
          continue;
        }
        Caller &caller = who == 'B' ? b : a;
        const Reals x = caller.x, f = caller.f, ajac = caller.ajac;
        const std::int64_t icallf = caller.icallf;
        caller.call(who == 'A' ? a.nb : nb);
        if (k + 1 < c.calls.size()) {
          EXPECT_EQ(caller.ierr, 0) << "call " << k + 1;
          continue;
        }
        EXPECT_EQ(caller.ierr, 1) << "the last call";
        EXPECT_EQ(caller.icallf, icallf);
        EXPECT_EQ(caller.x, x);
        EXPECT_EQ(caller.f, f);
        EXPECT_EQ(caller.ajac, ajac);
      }
      const std::string out = testing::internal::GetCapturedStdout();
      EXPECT_NE(out.find("!! u3njac: "), std::string::npos) << out;
      // A's run goes on to its end (A's own calls after a refused one too).
      a.ierr = 0;
      for (int k = 0; a.icallf != 2 && a.ierr == 0 && k < 100; ++k) a.call(a.nb);
      EXPECT_EQ(a.ierr, 0);
      EXPECT_EQ(a.icallf, 2);
      EXPECT_EQ(a.x, a.x0);
      EXPECT_EQ(a.f, a.model(a.x0));
      expect_values(a.ajac, a.w, "A's Jacobian");
      if (nb != na) U3FGRP(&nb);
      U3FGRP(&na);
      EXPECT_EQ(u3host::census(), before);
    }
  }
}

}  // namespace
