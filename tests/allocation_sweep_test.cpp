// Allocation failures over one block's cycle: MSIDX bead, group conversion
// (U3GIDX_BLK), build (U3SDESC1), transfer into x (U3SPTX), back through the
// flash (U3SXTP), the permutations of the compressed problem and its mapped
// rows and columns (ZQ_U3PERM_*), the Jacobian's re-based rows for the EO
// solver (RTOJAC_LBIRN), release (U3_MSIDX_MB_DESTROY).  The cycle's allocations
// are counted once; then, for every k, the k-th allocation is refused, and
// the caller must be told (an IERR, a message, a '!! ' line or an index 0)
// and nothing may be left behind.  Plain and under relocation stress.
#include <cstdint>
#include <iostream>
#include <string>
#include <tuple>
#include <vector>

#include "fixture.hpp"
#include "u3host_problem.hpp"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;
using u3test::id2;
using Words = std::vector<std::int64_t>;
using Reals = std::vector<double>;

constexpr std::int64_t kDesc = 16;

// The steps of the cycle, in order.
struct Step {
  const char *name;
};
const std::vector<Step> kSteps = {
    {"U3_MSIDX_MB_CREATE"}, {"U3GIDX_BLK"}, {"U3SDESC1"},
    {"U3SPTX"},             {"U3SXTP"},
    {"ZQ_U3PERM_VAR_CREATE"}, {"ZQ_U3PERM_EQN_CREATE"}, {"ZQ_U3PERM_JAC_CREATE"},
    {"ZQ_U3PERM_JAC_COPY_APPLY_ROW"}, {"ZQ_U3PERM_JAC_COPY_APPLY_COL"},
    {"RTOJAC_LBIRN"},
    {"U3_MSIDX_MB_DESTROY"},
};

// What the caller was told during one cycle, and where each step's
// allocations began.
struct Cycle {
  std::vector<std::string> told;
  std::vector<std::int64_t> step_start;  // allocation_count() at each step's start
};

class AllocationSweep : public u3test::EngineTest {
 protected:
  std::int64_t feed_ = 0, prod_ = 0, jac_ = 0;

  void state_problem() {
    u3host::set_problem_components(
        {{"WATER", "water"}, {"MEOH", "methanol"}, {"ETOH", "ethanol"}});
    u3host::add_group("G13", {3, 1});
    feed_ = u3host::add_material_stream("FEED", {{0.3, 0.0, 0.2}, 330.0, 2.0e5});
    u3host::add_info_stream("Q1", u3host::StreamClass::heat, 1500.0);
    prod_ = u3host::add_material_stream("PROD", {{0.1, 0.0, 0.3}, 350.0, 1.5e5});
    u3host::add_block("B1", {"FEED", "Q1"}, {"PROD"});
    u3host::set_diag(5, 4);
    // The EO solver's Jacobian, its rows stored counted from 0: a copy is
    // made whether asked for or not.
    jac_ = u3host::make_jacobian(4, -1, 0);
    u3host::set_entries(jac_, {{1, 2}, {1, 1}, {1.0, -1.0}});
  }

  // One cycle of block B1: FEED and Q1 in, PROD out, over group G13.  It
  // stops, as a caller would, at a step whose flag tells of a failure, and
  // releases the MSIDX bead in any case.
  Cycle cycle() {
    Cycle c;
    Reals svmin = u3host::stream_data(feed_), svmout = u3host::stream_data(prod_);
    Reals qv(2, 1500.0);
    auto step = [&] { c.step_start.push_back(u3host::allocation_count()); };
    CaptureStdout();

    step();
    U3_MSIDX_MB_CREATE(id2("G13").data());

    step();
    const std::int64_t maxn = 3;
    std::int64_t nnzc = 0, ierr = 0;
    Words idx(3, 0);
    U3GIDX_BLK(&maxn, &nnzc, idx.data(), &ierr);
    if (ierr != 0) c.told.push_back("U3GIDX_BLK IERR " + std::to_string(ierr));

    const std::int64_t one = 1, zero = 0, nsubst = 1, subpos = 1, lsvec = u3host::lsvec();
    const Words conven = {1};
    Words dmin(kDesc, 0), dqin(kDesc, 0), dmout(kDesc, 0), none(kDesc, 0);
    step();
    if (ierr == 0) {
      U3SDESC1(&one, &one, &one, &zero, &nsubst, conven.data(), &nnzc, idx.data(),
               id2("FEED").data(), id2("Q1").data(), id2("PROD").data(), none.data(),
               dmin.data(), dqin.data(), dmout.data(), none.data(), &ierr);
      if (ierr != 0) c.told.push_back("U3SDESC1 IERR " + std::to_string(ierr));
    }

    const std::int64_t nvar = 64, nofix = 0;
    Reals x(nvar, 0.0), lb(nvar), ub(nvar), sbnd(nvar), scl(nvar);
    Words vattr(nvar, 0);
    const double fscl = 1.0, hscl = 1.0e6, pscl = 1.0e5, unused = 0.0;
    step();
    if (ierr == 0)
      U3SPTX(&one, &one, &one, &zero, dmin.data(), dqin.data(), dmout.data(), none.data(),
             svmin.data(), &qv[0], svmout.data(), &qv[1], &nsubst, &subpos, conven.data(), &lsvec,
             &fscl, &hscl, &pscl, &unused, &nofix, x.data(), lb.data(), ub.data(), sbnd.data(),
             vattr.data(), scl.data());

    step();
    if (ierr == 0) {
      const std::int64_t flopt = 0;
      U3SXTP(&one, &one, &one, &zero, dmin.data(), dqin.data(), dmout.data(), none.data(), &nsubst,
             &subpos, conven.data(), &lsvec, &flopt, x.data(), svmin.data(), &qv[0],
             svmout.data(), &qv[1]);
    }

    // The compressed problem over the first variables of x: three equations,
    // the second excluded, and a pattern of five entries.  A refused record or
    // array is an index of 0; the caller releases what it got.
    const std::int64_t ny = 6, nae = 3, excluded = 1;
    Words eattr(3, 0), irow = {1, 2, 3, 1, 3}, icol = {1, 2, 3, 6, 5};
    eattr[1] = excluded;
    const std::int64_t njac = 5;
    std::int64_t pvar = 0, peqn = 0, pjac = 0, rows = 0, cols = 0, nc = 0;
    auto made = [&](const char *name, std::int64_t loc) {
      if (loc == 0) c.told.push_back(std::string(name) + " index 0");
      return loc != 0;
    };
    step();
    bool go = ierr == 0;
    if (go) {
      ZQ_U3PERM_VAR_CREATE(vattr.data(), &ny, &pvar, &nc);
      go = made("ZQ_U3PERM_VAR_CREATE", pvar);
    }
    step();
    if (go) {
      ZQ_U3PERM_EQN_CREATE(eattr.data(), &nae, &peqn, &nc);
      go = made("ZQ_U3PERM_EQN_CREATE", peqn);
    }
    step();
    if (go) {
      ZQ_U3PERM_JAC_CREATE(eattr.data(), vattr.data(), irow.data(), icol.data(), &njac, &pjac,
                           &nc);
      go = made("ZQ_U3PERM_JAC_CREATE", pjac);
    }
    step();
    if (go) {
      ZQ_U3PERM_JAC_COPY_APPLY_ROW(&pjac, &peqn, irow.data(), &rows);
      go = made("ZQ_U3PERM_JAC_COPY_APPLY_ROW", rows);
    }
    step();
    if (go) {
      ZQ_U3PERM_JAC_COPY_APPLY_COL(&pjac, &pvar, icol.data(), &cols);
      made("ZQ_U3PERM_JAC_COPY_APPLY_COL", cols);
    }
    for (const std::int64_t loc : {pvar, peqn, pjac, rows, cols})
      if (loc != 0) RTO_IFREE(&loc);

    step();
    if (ierr == 0) {
      std::int64_t lb = 0, lcopy = 0;
      RTOJAC_LBIRN(&jac_, &lb, &lcopy);
      if (lb == 0) c.told.push_back("RTOJAC_LBIRN LB 0, LCOPY " + std::to_string(lcopy));
      else RTO_IFREE(&lb);
    }

    step();
    U3_MSIDX_MB_DESTROY();
    c.step_start.push_back(u3host::allocation_count());

    const std::string out = GetCapturedStdout();
    for (std::size_t at = 0; (at = out.find("!! ", at)) != std::string::npos; ++at)
      c.told.push_back(out.substr(at, out.find('\n', at) - at));
    for (const auto &m : u3host::printed())
      if (!m.empty()) c.told.push_back("message: " + u3test::trim(m[0]));
    return c;
  }

  // Refuses, one at a time, every allocation of step S of the cycle.
  void sweep(std::size_t s) {
    const Step &st = kSteps[s];
    state_problem();
    const Cycle clean = cycle();
    ASSERT_TRUE(clean.told.empty()) << "the cycle fails without any refusal: " << clean.told[0];
    const std::int64_t first = clean.step_start[s] - clean.step_start[0] + 1;
    const std::int64_t last = clean.step_start[s + 1] - clean.step_start[0];
    std::cout << "[ refused  ] " << st.name << ": "
              << (first > last ? "no allocation"
                               : "allocations " + std::to_string(first) + " to " +
                                     std::to_string(last))
              << " of the cycle's " << clean.step_start.back() - clean.step_start.front() << "\n";

    for (std::int64_t k = first; k <= last; ++k) {
      SetUp();  // a fresh engine, the previous point checked as at a test's end
      state_problem();
      const u3host::Census before = u3host::census();
      u3host::fail_allocation_at(k);
      const Cycle c = cycle();
      u3host::fail_allocation_at(0);
      const std::string where = "allocation " + std::to_string(k) + ", in " + st.name;
      std::cout << "[ refused  ] " << where << ": "
                << (c.told.empty() ? std::string("nothing said") : c.told[0]) << "\n";
      EXPECT_EQ(u3host::census(), before)
          << where << ": left behind " << u3host::to_string(u3host::census());
      EXPECT_TRUE(u3host::check_guards()) << where;
      if (c.told.empty()) ADD_FAILURE() << where << ": the refusal is not reported";
    }
  }
};

// One test per step of the cycle, plain and under relocation stress.
class SweepStep : public AllocationSweep,
                  public ::testing::WithParamInterface<std::tuple<std::size_t, bool>> {};

TEST_P(SweepStep, EveryRefusalIsReportedAndLeavesNothing) {
  const auto [s, stressed] = GetParam();
  const bool was = u3host::stress();
  if (stressed) u3host::set_stress(true);
  sweep(s);
  u3host::set_stress(was);
}

INSTANTIATE_TEST_SUITE_P(
    Cycle, SweepStep,
    ::testing::Combine(::testing::Range<std::size_t>(0, kSteps.size()), ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<std::size_t, bool>> &i) {
      return std::string(kSteps[std::get<0>(i.param)].name) +
             (std::get<1>(i.param) ? "_UnderStress" : "_Plain");
    });

}  // namespace
