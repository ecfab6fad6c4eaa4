// numeric_fixture.hpp: what the tests of the numeric layer share: beads of
// the test's own that outlive every call, an engine with components C1..CN
// and the heat stream H1, and a block's stream set whose balances, with
// their analytic derivatives, make the core of a test model.
#ifndef U3_TEST_NUMERIC_FIXTURE_HPP
#define U3_TEST_NUMERIC_FIXTURE_HPP

#include <cstdint>
#include <vector>

#include "fixture.hpp"

namespace u3test {

// A simulation bead of the test holding W (INTEGER); the test releases it.
std::int64_t kept_bead(const std::vector<std::int64_t> &w);

// A fresh engine with the components C1 .. CN, the heat stream H1 and an
// MSIDX bead over every component; the MSIDX bead goes at the end.
class StreamSetTest : public EngineTest {
 protected:
  explicit StreamSetTest(int ncomp) : ncomp_(ncomp) {}
  void SetUp() override;
  void TearDown() override;

 private:
  int ncomp_;
};

// The stream set of a block: inlets F1 and F2, the heat stream H1 in and
// the outlet P1 over the components SUBSET, in EO form FORM, balanced over
// the components ICBAL, overall and in energy.  DQOUT stands for the outlet
// information descriptors (there are none); empty, it is passed as no array.
struct StreamSet {
  StreamSet(std::int64_t form, const std::vector<std::int64_t> &subset,
            const std::vector<std::int64_t> &icbal, const std::vector<std::int64_t> &dqout);

  std::int64_t nmin = 2, nqin = 1, nmout = 1, nqout = 0;
  std::vector<std::int64_t> dmin, dqin, dmout, dqout, icbal;
  std::int64_t ncbal = 0;
  u3_logical lovbal = -1;
  std::int64_t ny = 0, nf = 0, nnz = 0;  // variables, balances, entries of their pattern

  // The balances at X into F(1..NF); the count of equations U3SRES gives.
  std::int64_t residuals(const double *x, double *f) const;
  // Their pattern into IROW and ICOL (NNZ entries); the count U3SPAT gives.
  std::int64_t pattern(std::int64_t *irow, std::int64_t *icol) const;
  // Their derivatives at X into VALUE, in the pattern's order; the count U3SJAC gives.
  std::int64_t jacobian(const double *x, double *value) const;

 private:
  const std::int64_t *outlet_info() const { return dqout.empty() ? nullptr : dqout.data(); }
  std::int64_t *outlet_info() { return dqout.empty() ? nullptr : dqout.data(); }
};

}  // namespace u3test

#endif
