/*
 * Prepares an engine and a block's stream set for numeric tests and wraps the balance calls on
 * that set. StreamSetTest supplies the components and the heat stream H1, which the StreamSet
 * constructor names by ID, so a set is built after SetUp. The constructor makes the descriptors
 * first, then asks for the counts of variables, balances and pattern entries. The residuals,
 * pattern and jacobian methods pass the same stored members on, so all three describe one set of
 * equations.
 */
#include "numeric_fixture.hpp"

#include <algorithm>
#include <string>

#include "u3host_problem.hpp"

namespace u3test {

namespace {
constexpr std::int64_t kDesc = 16;
}

// Only the allocation lies inside the DMS_SIMBEAD bracket; the copy looks the bead's index up
// again.
std::int64_t kept_bead(const std::vector<std::int64_t> &w) {
  const std::int64_t open = 1, close = 0, n = static_cast<std::int64_t>(w.size());
  std::int64_t ibead = 0, loc = 0;
  DMS_SIMBEAD(&open);
  DMS_ALLOCI(&n, &ibead, &loc);
  DMS_SIMBEAD(&close);
  std::copy(w.begin(), w.end(), ib0() + u3host::bead_index(ibead));
  return ibead;
}

// The base class resets the engine, so it goes first.
void StreamSetTest::SetUp() {
  EngineTest::SetUp();
  std::vector<std::string> comps;
  for (int k = 1; k <= ncomp_; ++k) comps.push_back("C" + std::to_string(k));
  u3host::set_components(comps);
  u3host::add_info_stream("H1", u3host::StreamClass::heat, 0.0);
  U3_MSIDX_MB_CREATE(id2("MISSING").data());
}

// The bead is released before the base class checks what is left.
void StreamSetTest::TearDown() {
  U3_MSIDX_MB_DESTROY();
  EngineTest::TearDown();
}

// The counts are declared ahead of the arrays, so they are set when the arrays are sized: 2 inlets
// give 32 words.
StreamSet::StreamSet(std::int64_t form, const std::vector<std::int64_t> &subset,
                     const std::vector<std::int64_t> &icbal_, const std::vector<std::int64_t> &dqout_)
    : dmin(kDesc * nmin, 0), dqin(kDesc * nqin, 0), dmout(kDesc * nmout, 0), dqout(dqout_),
      icbal(icbal_), ncbal(static_cast<std::int64_t>(icbal_.size())) {
  U3_SET_EOFORM(&form);
  const std::vector<std::int64_t> im = ids("F", nmin), iq = id2("H1"), om = ids("P", nmout);
  const std::int64_t ns = 1, sub = 1, nz = static_cast<std::int64_t>(subset.size());
  // Starts non-zero, so a call that leaves it unset fails the check.
  std::int64_t ierr = 1;
  U3SDESC1(&nmin, &nqin, &nmout, &nqout, &ns, &sub, &nz, subset.data(), im.data(), iq.data(),
           om.data(), outlet_info(), dmin.data(), dqin.data(), dmout.data(),
           outlet_info(), &ierr);
  EXPECT_EQ(ierr, 0);
  U3SNY(&nmin, &nqin, &nmout, &nqout, dmin.data(), dqin.data(), dmout.data(), outlet_info(), &ny);
  U3SNF(&nmin, &nqin, &nmout, &nqout, &ncbal, &lovbal, &nf);
  U3SNNZ(&nmin, &nqin, &nmout, &nqout, &ncbal, &lovbal, &nnz);
}

std::int64_t StreamSet::residuals(const double *x, double *f) const {
  std::int64_t neq = 0;
  U3SRES(&nmin, &nqin, &nmout, &nqout, dmin.data(), dqin.data(), dmout.data(), outlet_info(),
         &ncbal, icbal.data(), &lovbal, x, &neq, f);
  return neq;
}

std::int64_t StreamSet::pattern(std::int64_t *irow, std::int64_t *icol) const {
  std::int64_t neq = 0, njac = 0;
  U3SPAT(&nmin, &nqin, &nmout, &nqout, dmin.data(), dqin.data(), dmout.data(), outlet_info(),
         &ncbal, icbal.data(), &lovbal, &neq, &njac, irow, icol);
  return njac;
}

std::int64_t StreamSet::jacobian(const double *x, double *value) const {
  std::int64_t njac = 0;
  U3SJAC(&nmin, &nqin, &nmout, &nqout, dmin.data(), dqin.data(), dmout.data(), outlet_info(),
         &ncbal, icbal.data(), &lovbal, x, &njac, value);
  return njac;
}

}  // namespace u3test
