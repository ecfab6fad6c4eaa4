// The numerical sparsity pattern: U3NPAT driven by a real reverse-
// communication loop over a model made of a block's stream-set balances
// (U3SRES, U3SPAT) and two nonlinear equations of its own, also under
// relocation stress; the removal of fixed variables' entries
// (U3_COMPRESS_PAT); the messages; the zero move and the step; the zero
// tolerance; an unfinished run given up at the next first call; a refused
// bead; U3GPERTOL.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "numeric_fixture.hpp"
#include "u3host_problem.hpp"

namespace {

using Words = std::vector<std::int64_t>;
using Reals = std::vector<double>;
using Entry = std::pair<std::int64_t, std::int64_t>;  // (row, column)
using Model = std::function<Reals(const Reals &x)>;

// ---- a model with an analytic pattern --------------------------------------------

// Two inlet material streams and a heat stream in, one outlet, over three
// of the ten components, in the component-flow form: the stream-set
// balances (overall, three components, energy), then two equations of the
// model's own:
//   g1 = x(1) * x(2) - x(NY)^2
//   g2 = exp(x(3) / 10) - x(NY - 1)
struct BalanceModel {
  // ICBAL: components of the subset, not in their order.
  u3test::StreamSet streams{0, {2, 5, 7}, {7, 2, 5}, {0}};
  // These initializers read streams, so streams must stay declared before them: members are
  // initialized in the order of declaration.
  std::int64_t ny = streams.ny, nbal = streams.nf;

  std::int64_t nae() const { return nbal + 2; }

  // U3SRES fills the first NBAL places through the stream set, and the two equations of the
  // model's own follow. The count it returns is checked, since a different one would leave a gap
  // before g1 or let g1 overwrite a balance.
  Reals residuals(const Reals &x) const {
    Reals f(static_cast<std::size_t>(nae()), 0.0);
    EXPECT_EQ(streams.residuals(x.data(), f.data()), nbal);
    // One-based access, so that the formulas read with the same variable numbers as the columns in
    // pattern().
    const auto X = [&](std::int64_t j) { return x[static_cast<std::size_t>(j - 1)]; };
    // Zero-based place NBAL is equation NBAL + 1, the row that pattern() gives to g1.
    f[static_cast<std::size_t>(nbal)] = X(1) * X(2) - X(ny) * X(ny);
    f[static_cast<std::size_t>(nbal + 1)] = std::exp(X(3) / 10.0) - X(ny - 1);
    return f;
  }

  // The analytic pattern, rows from ROWOFF + 1, sorted by row, then column.
  std::vector<Entry> pattern(std::int64_t rowoff) const {
    Words irow(static_cast<std::size_t>(streams.nnz)), icol(irow.size());
    EXPECT_EQ(streams.pattern(irow.data(), icol.data()), streams.nnz);
    std::set<Entry> s;
    // The set sorts the entries and would silently merge equal ones, hence the size check that
    // follows. U3SPAT's rows are shifted by ROWOFF here, its columns are not.
    for (std::size_t k = 0; k < irow.size(); ++k) s.insert({irow[k] + rowoff, icol[k]});
    EXPECT_EQ(s.size(), irow.size()) << "U3SPAT gave an entry twice";
    // g1 depends on variables 1, 2 and NY, g2 on 3 and NY - 1. These are the nonzero derivatives
    // at the base point the tests use, where no variable is zero.
    for (std::int64_t j : {std::int64_t{1}, std::int64_t{2}, ny}) s.insert({rowoff + nbal + 1, j});
    for (std::int64_t j : {std::int64_t{3}, ny - 1}) s.insert({rowoff + nbal + 2, j});
    return {s.begin(), s.end()};
  }
};

// ---- the reverse-communication loop ------------------------------------------------

struct Params {
  double persiz = 1.0e-6, zertol = 1.0e-12, zmvtol = 0.01;
  std::int64_t imovez = 0, rowoff = 0;
};

// The start values of -1 are no valid outcome, so a field that U3NPAT never sets shows up in the
// checks.
struct Result {
  std::int64_t calls = 0, nnz = -1, icallf = -1, ierr = -1;
  std::vector<Entry> entries;
  Reals x;  // X after the run
};

// Calls U3NPAT until it reports the pattern complete (or an error), the
// model evaluated at X after each call.
Result run_pattern(const Model &model, std::int64_t nae, Reals x, const Reals &xref,
                   const Words &vattr, const Reals &pertol, const Params &p) {
  const auto ny = static_cast<std::int64_t>(x.size());
  Reals f(static_cast<std::size_t>(nae), 0.0);
  // Room for a full matrix, NAE * NY entries, the most a pattern without repeated entries can
  // need.
  Words irow(static_cast<std::size_t>(nae * ny), -1), icol(irow.size(), -1);
  Result r;
  // ICALLF 0 asks for a new run. From then on U3NPAT sets it, and the loop hands it back
  // untouched: 1 means evaluate the model and call again, 2 means complete.
  r.icallf = 0;
  for (;;) {
    U3NPAT(&nae, &ny, x.data(), xref.data(), vattr.data(), f.data(), &r.nnz, irow.data(),
           icol.data(), pertol.data(), &p.persiz, &p.zertol, &p.imovez, &p.zmvtol, &p.rowoff,
           &r.icallf, &r.ierr);
    ++r.calls;
    // A full run takes NY + 2 calls, so the bound of NY + 5 is reached only by a run that fails to
    // end; it keeps such a failure from hanging the test.
    if (r.ierr != 0 || r.icallf == 2 || r.calls > ny + 5) break;
    // X is whatever point the call has just left: first the base point, then the base point with
    // one variable moved. F must belong to that very point, or changes would be booked to the
    // wrong column.
    f = model(x);
  }
  // NNZ may still be -1 or unset after an error; the maximum turns that into no entries.
  for (std::int64_t k = 0; k < std::max<std::int64_t>(r.nnz, 0); ++k)
    r.entries.push_back({irow[static_cast<std::size_t>(k)], icol[static_cast<std::size_t>(k)]});
  r.x = x;
  return r;
}

// Attribute words of NY variables with type codes 0, 1, ..., 6, 0, ...
Words typed_vattr(std::int64_t ny) {
  Words v(static_cast<std::size_t>(ny), 0);
  for (std::int64_t j = 1; j <= ny; ++j) {
    // Variable 7 gets code 6 and variable 8 gets code 0 again.
    const std::int64_t code = (j - 1) % 7;
    U3VPPT(&v[static_cast<std::size_t>(j - 1)], &code);
  }
  return v;
}

// A tolerance of its own for every type code.
Reals graded_pertol() {
  Reals t(100);
  // Code 0 gives 1.0, code 1 gives 1.25, code 5 gives 2.25. With all values different, a step
  // taken from the wrong type's tolerance shows. The values are exact in binary, so they bring no
  // rounding of their own into the equality checks.
  for (std::size_t k = 0; k < t.size(); ++k) t[k] = 1.0 + 0.25 * static_cast<double>(k);
  return t;
}

Reals numbered_x(std::int64_t n) {
  Reals x(static_cast<std::size_t>(n));
  // Gives 1.5, 2.5, 3.5 and so on: no zeros, so neither the zero move nor a vanishing derivative
  // disturbs the pattern, and no two variables are equal, so a mix-up in restoring X is seen.
  for (std::int64_t k = 1; k <= n; ++k) x[static_cast<std::size_t>(k - 1)] = k + 0.5;
  return x;
}

class NpatTest : public u3test::StreamSetTest {
 protected:
  NpatTest() : StreamSetTest(10) {}
};

// ---- the pattern of a model ----------------------------------------------------------

TEST_F(NpatTest, FindsTheAnalyticPatternOfAModel) {
  const BalanceModel m;
  // Keeps columns 1, 2, 3, NY - 1 and NY distinct, as the two extra equations assume: at NY = 4,
  // for one, columns 3 and NY - 1 would coincide and the terms of g2 would share a variable.
  ASSERT_GT(m.ny, 5);
  const Model model = [&](const Reals &x) { return m.residuals(x); };
  struct Case {
    const char *what;
    bool stress;
    std::int64_t rowoff;
  };
  for (const Case &c : {Case{"rows from 1", false, 0}, Case{"rows after an offset", false, 7},
                        Case{"under relocation stress", true, 3}}) {
    SCOPED_TRACE(c.what);
    const u3test::StressScope stress(c.stress);
    Params p;
    p.rowoff = c.rowoff;
    const Reals x0 = numbered_x(m.ny);
    const u3host::Census before = u3host::census();
    const Result r = run_pattern(model, m.nae(), x0, Reals(x0.size(), 1.0), typed_vattr(m.ny),
                                 graded_pertol(), p);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_EQ(r.icallf, 2);
    // One call to fix the base point, one that takes the base residuals and moves variable 1, then
    // one for each variable's changed residuals, the last of which restores X.
    EXPECT_EQ(r.calls, m.ny + 2);
    // The comparison is sensitive to order: entries must come sorted by row, then column, although
    // the run explores the model column by column.
    EXPECT_EQ(r.entries, m.pattern(c.rowoff));
    EXPECT_EQ(r.nnz, static_cast<std::int64_t>(r.entries.size()));
    // Exact equality is meant. Taking the step off again by subtraction could miss the old value
    // by a rounding error, so X has to return to the stored values.
    EXPECT_EQ(r.x, x0) << "X is not the base point again";
    EXPECT_EQ(u3host::census(), before) << "the run's beads stay";
  }
}

TEST_F(NpatTest, CompressDropsTheFixedVariablesEntries) {
  const BalanceModel m;
  const Model model = [&](const Reals &x) { return m.residuals(x); };
  // Not const, because variables are marked as fixed in these words after the run. The pattern
  // itself is found with none of them fixed.
  Words vattr = typed_vattr(m.ny);
  const Reals x0 = numbered_x(m.ny);
  const Result r = run_pattern(model, m.nae(), x0, Reals(x0.size(), 1.0), vattr,
                               graded_pertol(), Params{});
  ASSERT_EQ(r.icallf, 2);
  // The first inlet stream's variables and every third one fixed.
  const std::int64_t k1 = m.streams.dmin[0];
  std::set<std::int64_t> fixed;
  for (std::int64_t j = 1; j <= m.ny; ++j)
    if (j % 3 == 0 || (j >= k1 && j < k1 + 5)) {
      U3FXV(&vattr[static_cast<std::size_t>(j - 1)]);
      fixed.insert(j);
    }
  Words irow, icol;
  // Multisets, because compressing may reorder the entries, and because an entry lost or doubled
  // by a faulty move must still be noticed.
  std::multiset<Entry> kept_expected, removed_expected;
  for (const Entry &e : r.entries) {
    irow.push_back(e.first);
    icol.push_back(e.second);
    (fixed.count(e.second) ? removed_expected : kept_expected).insert(e);
  }
  // Without entries on both sides the comparison below would prove nothing.
  ASSERT_FALSE(removed_expected.empty());
  ASSERT_FALSE(kept_expected.empty());
  // U3_COMPRESS_PAT lowers the count in place, so r.nnz is kept out of it.
  std::int64_t nnz = r.nnz;
  U3_COMPRESS_PAT(vattr.data(), irow.data(), icol.data(), &nnz);
  ASSERT_EQ(nnz, static_cast<std::int64_t>(kept_expected.size()));
  std::multiset<Entry> kept, removed;
  // The arrays keep their full length. The first NNZ places hold the kept entries, and the removed
  // ones must still be found behind them, not overwritten.
  for (std::size_t k = 0; k < irow.size(); ++k)
    (static_cast<std::int64_t>(k) < nnz ? kept : removed).insert({irow[k], icol[k]});
  EXPECT_EQ(kept, kept_expected);
  EXPECT_EQ(removed, removed_expected);
}

TEST_F(NpatTest, CompressMovesTheLastKeptEntriesForward) {
  struct Case {
    const char *what;
    std::vector<bool> fixed;  // of entries 1.. (entry k has column k, row 10 k)
    std::int64_t nnz;
    Words cols;               // columns in positions 1.. afterwards
  };
  // Worked example: of entries 1 to 5, numbers 2 and 4 are fixed. Entry 2 changes places with the
  // last kept one, 5; entry 3 stays; entry 4 already lies behind the kept ones. That gives 1, 5,
  // 3, 4, 2 with a count of 3. With 1 and 2 of four fixed, 1 changes with 4 and 2 with 3, hence 4,
  // 3, 2, 1.
  const Case cases[] = {
      {"the worked example", {false, true, false, true, false}, 3, {1, 5, 3, 4, 2}},
      {"every variable fixed", {true, true, true}, 0, {1, 2, 3}},
      {"none fixed", {false, false, false, false}, 4, {1, 2, 3, 4}},
      {"fixed ones at the back only", {false, false, true, true}, 2, {1, 2, 3, 4}},
      {"fixed ones at the front only", {true, true, false, false}, 2, {4, 3, 2, 1}},
      {"one fixed entry", {true}, 0, {1}},
      {"no entries", {}, 0, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Words vattr, irow, icol;
    for (std::size_t k = 0; k < c.fixed.size(); ++k) {
      vattr.push_back(0);
      if (c.fixed[k]) U3FXV(&vattr.back());
      icol.push_back(static_cast<std::int64_t>(k + 1));
      // The row is ten times the column, so the last check can tell whether row and column of an
      // entry moved together.
      irow.push_back(10 * static_cast<std::int64_t>(k + 1));
    }
    // One word more than there are entries, so that the attribute array has a real address even in
    // the case without entries.
    vattr.push_back(0);
    std::int64_t nnz = static_cast<std::int64_t>(c.fixed.size());
    U3_COMPRESS_PAT(vattr.data(), irow.data(), icol.data(), &nnz);
    EXPECT_EQ(nnz, c.nnz);
    EXPECT_EQ(icol, c.cols);
    for (std::size_t k = 0; k < icol.size(); ++k) EXPECT_EQ(irow[k], 10 * icol[k]) << k;
  }
}

// ---- messages ----------------------------------------------------------------------------

TEST_F(NpatTest, RejectedArgumentsGiveTheirMessageAndChangeNothingElse) {
  u3host::set_diag(4, 4);
  struct Case {
    std::int64_t nae, ny, rowoff, icallf;
    std::int64_t number;
    std::string text;
  };
  // Several cases break more than one rule, which pins down the order of the checks: NAE, NY,
  // ROWOFF, then ICALLF. The second one breaks all four and must still report message 1. ICALLF 2
  // is refused too, so a finished run cannot be continued; a new one needs 0.
  const Case cases[] = {
      {0, 2, 0, 0, 1, "NAE <= 0"},
      {-3, 0, -1, 5, 1, "NAE <= 0"},
      {3, 0, 0, 0, 2, "NY <= 0"},
      {3, -1, -1, 7, 2, "NY <= 0"},
      {3, 2, -1, 0, 3, "ROWOFF <= 0"},
      {3, 2, -1, 2, 3, "ROWOFF <= 0"},
      {3, 2, 0, 2, 4, "The value of icallf should be either 0 or 1"},
      {3, 2, 0, -1, 4, "The value of icallf should be either 0 or 1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text + " for NAE " + std::to_string(c.nae) + ", NY " + std::to_string(c.ny) +
                 ", ROWOFF " + std::to_string(c.rowoff) + ", ICALLF " + std::to_string(c.icallf));
    u3host::clear_logs();
    // X holds a zero while IMOVEZ is 1, so a zero move made before the arguments are checked would
    // change X and be caught.
    Reals x{0.0, 5.0}, xref{1.0, 1.0}, f{1.0, 2.0, 3.0}, pertol(100, 1.0);
    Words vattr{0, 0}, irow(6, -5), icol(6, -5);
    const double persiz = 1e-6, zertol = 0.0, zmvtol = 0.01;
    const std::int64_t imovez = 1;
    // NNZ and IERR start from values U3NPAT would not produce here: 42 must survive the rejection,
    // -9 must be replaced.
    std::int64_t nnz = 42, icallf = c.icallf, ierr = -9;
    const u3host::Census before = u3host::census();
    U3NPAT(&c.nae, &c.ny, x.data(), xref.data(), vattr.data(), f.data(), &nnz, irow.data(),
           icol.data(), pertol.data(), &persiz, &zertol, &imovez, &zmvtol, &c.rowoff, &icallf,
           &ierr);
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(icallf, c.icallf);
    EXPECT_EQ(nnz, 42);
    EXPECT_EQ(x, (Reals{0.0, 5.0}));
    EXPECT_EQ(irow, Words(6, -5));
    EXPECT_EQ(u3host::census(), before);
    // Asserted rather than expected, because the element is read right after; the same holds for
    // the printed lines.
    ASSERT_EQ(u3host::gate_calls().size(), 1u);
    const u3host::GateCall &g = u3host::gate_calls()[0];
    EXPECT_EQ(g.name, "u3npat  ");
    const std::int64_t want[7] = {1, c.number, 4, PPEXEC_USER[1], 0, 0, 2};
    // The name counts as the gate's first argument, so args[0] is reported as argument 2.
    for (int k = 0; k < 7; ++k) EXPECT_EQ(g.args[k], want[k]) << "gate argument " << k + 2;
    ASSERT_EQ(u3host::printed().size(), 1u);
    ASSERT_EQ(u3host::printed()[0].size(), 1u);
    EXPECT_EQ(u3host::printed()[0][0], u3test::pad("      " + c.text, 80));
  }
}

TEST_F(NpatTest, AMessageTheGateHoldsBackStillRejects) {
  // With these settings the gate is still asked once but nothing is printed. The rejection must
  // not depend on whether the message appears.
  u3host::set_diag(0, 0);
  const std::int64_t nae = 0, ny = 1, rowoff = 0, imovez = 0;
  // With NY = 1, plain scalars serve as the arrays of length one.
  std::int64_t nnz = 0, icallf = 0, ierr = -9, irow = 0, icol = 0, vattr = 0;
  double x = 1.0, xref = 1.0, f = 0.0;
  const double persiz = 1e-6, zertol = 0.0, zmvtol = 0.01;
  const Reals pertol(100, 1.0);
  U3NPAT(&nae, &ny, &x, &xref, &vattr, &f, &nnz, &irow, &icol, pertol.data(), &persiz, &zertol,
         &imovez, &zmvtol, &rowoff, &icallf, &ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(icallf, 0);
  EXPECT_EQ(u3host::gate_calls().size(), 1u);
  EXPECT_TRUE(u3host::printed().empty());
}

// ---- the zero move, the step, the zero tolerance ---------------------------------------

// The calls of a run one at a time, the residuals F given before each.
class Stepper {
 public:
  Stepper(std::int64_t nae, Reals x, Params p, Words vattr, Reals pertol, Reals xref)
      : nae_(nae), ny_(static_cast<std::int64_t>(x.size())), x(std::move(x)),
        f(static_cast<std::size_t>(nae), 0.0), irow(static_cast<std::size_t>(nae * ny_), -1),
        icol(irow.size(), -1), p_(p), vattr_(std::move(vattr)), pertol_(std::move(pertol)),
        xref_(std::move(xref)) {}
  // F is whatever the test last put into f; left alone it stays zero, so no residual ever changes
  // and the run finds no entries. ICALLF is carried over from call to call.
  void call() {
    U3NPAT(&nae_, &ny_, x.data(), xref_.data(), vattr_.data(), f.data(), &nnz, irow.data(),
           icol.data(), pertol_.data(), &p_.persiz, &p_.zertol, &p_.imovez, &p_.zmvtol,
           &p_.rowoff, &icallf, &ierr);
    ++calls;
  }

 private:
  // Declared ahead of x on purpose: members are initialized in declaration order, and NY has to be
  // read from the constructor's argument before that argument is moved into the member x. For the
  // same reason irow must stay before icol, which takes its size.
  std::int64_t nae_, ny_;

 public:
  Reals x, f;
  Words irow, icol;
  std::int64_t nnz = -7, icallf = 0, ierr = -9, calls = 0;

 private:
  Params p_;
  Words vattr_;
  Reals pertol_, xref_;
};

TEST_F(NpatTest, ZeroMoveAndTheStep) {
  const Words vattr = typed_vattr(2);  // type codes 0 and 1
  const Reals pertol = graded_pertol();
  Params p;
  p.imovez = 1;
  {
    SCOPED_TRACE("IMOVEZ 1: the zero is moved, and the moved point is the base point");
    Stepper s(3, {0.0, 5.0}, p, vattr, pertol, {1.0, 1.0});
    s.call();
    EXPECT_EQ(s.x, (Reals{0.01, 5.0}));
    EXPECT_EQ(s.icallf, 1);
    EXPECT_EQ(s.nnz, 0);
    EXPECT_EQ(s.ierr, 0);
    while (s.icallf == 1 && s.calls < 10) s.call();
    // NY + 2 calls for two variables.
    EXPECT_EQ(s.calls, 4);
    EXPECT_EQ(s.x, (Reals{0.01, 5.0}));
  }
  {
    SCOPED_TRACE("IMOVEZ 0: the zero stays; its step is PERSIZ * PERTOL(type) * XREF");
    // Stays in force for the blocks below, which use p or a copy of it.
    p.imovez = 0;
    const Reals xref{2.0, 1.0};
    Stepper s(3, {0.0, 5.0}, p, vattr, pertol, xref);
    s.call();
    EXPECT_EQ(s.x, (Reals{0.0, 5.0}));
    s.call();  // the base residuals: variable 1 (type 0) is perturbed
    // 1e-6 * (1.0 * 2.0) = 2e-6. The products are grouped this way because the comparison is exact
    // and another grouping may round differently.
    EXPECT_EQ(s.x[0], p.persiz * (pertol[0] * xref[0]));
    EXPECT_EQ(s.x[1], 5.0);
    s.call();  // variable 1 restored, variable 2 (type 1) perturbed: |X| 5 above T 1.25
    EXPECT_EQ(s.x[0], 0.0);
    // The larger of |X| and T = PERTOL(type) * XREF sets the step: 5 against 1.25 * 1.0 gives
    // 5e-6.
    EXPECT_EQ(s.x[1], 5.0 + p.persiz * 5.0);
    s.call();
    EXPECT_EQ(s.icallf, 2);
    EXPECT_EQ(s.x, (Reals{0.0, 5.0}));
  }
  {
    SCOPED_TRACE("IMOVEZ 2: only 1 moves zeros; the zero stays and is the base point");
    Params q = p;
    q.imovez = 2;
    Stepper s(3, {0.0, 5.0}, q, vattr, pertol, {1.0, 1.0});
    s.call();
    EXPECT_EQ(s.x, (Reals{0.0, 5.0}));
    while (s.icallf == 1 && s.calls < 10) s.call();
    EXPECT_EQ(s.icallf, 2);
    EXPECT_EQ(s.x, (Reals{0.0, 5.0}));
  }
  {
    SCOPED_TRACE("a type code above 99 (the type field holds up to 127): the tolerance 1.0, as "
                 "U3NJAC takes it, and a '!! ' line");
    testing::internal::CaptureStdout();
    // The attribute word is written directly as 120. The table is filled with 7.0 so that a
    // tolerance taken from it would give a step of 1.4e-5 instead of the expected 2e-6.
    Stepper s(1, {0.0}, p, {120}, Reals(100, 7.0), {2.0});
    s.call();
    s.call();
    EXPECT_EQ(s.x[0], p.persiz * 2.0);
    s.call();
    EXPECT_EQ(s.icallf, 2);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("!! u3npat: variable 1 has the type code 120"), std::string::npos) << out;
  }
  {
    SCOPED_TRACE("X -200 above T 1: the step takes the sign of X");
    Stepper s(1, {-200.0}, p, {0}, Reals(100, 1.0), {1.0});
    s.call();
    s.call();
    // The step is 1e-6 * -200 = -0.0002. The decimal literal is compared within a few units of the
    // last place, the computed expression below exactly.
    EXPECT_DOUBLE_EQ(s.x[0], -200.0002);
    EXPECT_EQ(s.x[0], -200.0 + 1.0e-6 * -200.0);
    s.call();
    EXPECT_EQ(s.icallf, 2);
  }
  {
    SCOPED_TRACE("T above |X| with a type code of 5: the step is positive, from PERTOL(5)");
    Words v5(1, 0);
    const std::int64_t code = 5;
    U3VPPT(&v5[0], &code);
    Stepper s(1, {-0.5}, p, v5, pertol, {1.0});
    s.call();
    s.call();
    // T = 2.25 * 1.0 exceeds 0.5, so the step is +2.25e-6 and X moves towards zero, despite its
    // negative sign.
    EXPECT_EQ(s.x[0], -0.5 + p.persiz * (pertol[5] * 1.0));
    s.call();
    EXPECT_EQ(s.icallf, 2);
  }
}

TEST_F(NpatTest, AChangeOfExactlyZertolIsNoEntry) {
  // Residual i of four changes, with variable 1 moved, by 0.5 * i; ZERTOL 1.0.
  Params p;
  p.zertol = 1.0;
  p.rowoff = 0;
  const Reals x0{3.0, 4.0};
  const Model model = [&](const Reals &x) {
    Reals f(4, 10.0);
    // True only while variable 1 is moved. Once it is restored exactly, moving variable 2 changes
    // nothing, so column 2 stays empty.
    if (x[0] != x0[0])
      for (std::size_t i = 0; i < f.size(); ++i) f[i] += 0.5 * static_cast<double>(i + 1);
    return f;
  };
  const Result r = run_pattern(model, 4, x0, {1.0, 1.0}, {0, 0}, Reals(100, 1.0), p);
  // The changes are 0.5, 1.0, 1.5 and 2.0 against a ZERTOL of 1.0. Row 2 meets the tolerance
  // exactly and is left out: an entry needs a change strictly above it.
  EXPECT_EQ(r.entries, (std::vector<Entry>{{3, 1}, {4, 1}}));
}

TEST_F(NpatTest, ResidualsThatNeverChangeGiveNoEntries) {
  for (std::int64_t ny : {1, 2, 9}) {
    SCOPED_TRACE("NY " + std::to_string(ny));
    const Model model = [](const Reals &) { return Reals(3, 1.5); };
    const Result r = run_pattern(model, 3, numbered_x(ny), Reals(static_cast<std::size_t>(ny), 1.0),
                                 Words(static_cast<std::size_t>(ny), 0), Reals(100, 1.0), Params{});
    EXPECT_EQ(r.ierr, 0);
    // Zero, not the -1 that Result starts with: an empty pattern is a proper result.
    EXPECT_EQ(r.nnz, 0);
    EXPECT_EQ(r.icallf, 2);
    EXPECT_EQ(r.calls, ny + 2);
    EXPECT_EQ(r.x, numbered_x(ny));
  }
}

// ---- an unfinished run -----------------------------------------------------------------

TEST_F(NpatTest, AnUnfinishedRunIsGivenUpAtTheNextFirstCall) {
  for (bool stress : {false, true}) {
    SCOPED_TRACE(stress ? "under relocation stress" : "plain");
    const u3test::StressScope scope(stress);
    const u3host::Census start = u3host::census();
    const Words vattr(4, 0);
    const Reals pertol(100, 1.0), xref(4, 1.0);
    Stepper fresh(3, numbered_x(4), Params{}, vattr, pertol, xref);
    fresh.call();
    const u3host::Census one_run = u3host::census();
    EXPECT_EQ(one_run.call_beads, start.call_beads + 1);
    // Left after the base residuals and one column.
    fresh.call();
    // The second call stores the base residuals in a second bead and moves variable 1; the third
    // finishes column 1 and needs no further bead.
    fresh.call();
    EXPECT_EQ(u3host::census().call_beads, start.call_beads + 2);

    // A run of another size starts: the unfinished one's beads go back.
    const Model model = [](const Reals &x) { return Reals{x[0] * x[1], x[1]}; };
    Stepper next(2, {1.5, 2.5}, Params{}, {0, 0}, pertol, {1.0, 1.0});
    next.call();
    // Two beads given back and one taken leaves as many as after one first call. The state of a
    // run is thus shared between callers, and starting a run ends whichever one was open.
    EXPECT_EQ(u3host::census().call_beads, one_run.call_beads);
    while (next.icallf == 1 && next.calls < 10) {
      next.f = model(next.x);
      next.call();
    }
    EXPECT_EQ(next.icallf, 2);
    // The first residual depends on both variables, the second on variable 2: entries (1,1), (1,2)
    // and (2,2).
    EXPECT_EQ(next.nnz, 3);
    EXPECT_EQ(u3host::census(), start);
    // The abandoned run goes on no more.
    fresh.call();
    // The ICALLF of fresh still says 1, but there is no open run to continue, so the call is
    // rejected without touching any beads.
    EXPECT_EQ(fresh.ierr, 1);
    EXPECT_EQ(u3host::census(), start);
  }
}

TEST_F(NpatTest, ARefusedBeadEndsTheRunAndIsReported) {
  // The first allocation of a run is the base point's bead, the second the
  // base residuals'.
  for (std::int64_t k : {1, 2}) {
    SCOPED_TRACE("allocation " + std::to_string(k) + " refused");
    testing::internal::CaptureStdout();
    const u3host::Census start = u3host::census();
    Stepper s(2, {1.5, 2.5}, Params{}, {0, 0}, Reals(100, 1.0), {1.0, 1.0});
    u3host::fail_allocation_at(k);
    s.call();
    // The base residuals' bead is asked for in the second call, so the first one must succeed in
    // this case.
    if (k == 2) s.call();
    // Refusals are switched off before the later calls, which are to show the state left behind
    // and not a new failure.
    u3host::fail_allocation_at(0);
    EXPECT_EQ(s.ierr, -1);
    EXPECT_EQ(s.x, (Reals{1.5, 2.5}));
    // With k = 2 this also shows that the base point's bead, already taken, is given back.
    EXPECT_EQ(u3host::census(), start);
    // The run is over.
    s.call();
    // After a refused first call the next one simply starts a run and gives 0. After a refusal in
    // the second call the run is gone, and the next call is rejected with 1.
    EXPECT_EQ(s.ierr, k == 1 ? 0 : 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("!! u3npat: no room"), std::string::npos) << out;
    if (k == 1) {
      // A refused first call leaves ICALLF 0: calling again starts the run.
      EXPECT_EQ(s.icallf, 1);
      while (s.icallf == 1 && s.calls < 10) s.call();
      EXPECT_EQ(s.icallf, 2);
    }
    EXPECT_EQ(u3host::census(), start);
  }
}

TEST_F(NpatTest, DefaultTolerancesAreOne) {
  // One guard value on each side of the 100 tolerances: U3GPERTOL gets the address of the second
  // element, and a write outside its range would change a -3.0.
  Reals t(102, -3.0);
  U3GPERTOL(t.data() + 1);
  EXPECT_EQ(t.front(), -3.0);
  EXPECT_EQ(t.back(), -3.0);
  EXPECT_EQ(Reals(t.begin() + 1, t.end() - 1), Reals(100, 1.0));
}

}  // namespace
