// The stand-in's EO framework objects: variable lists, equation lists and
// sparse Jacobians, their vectors beads of the plex, the framework's getters
// and the set-up API through which tests and the workbench fill and read
// them.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "fixture.hpp"

namespace {

using u3host::EoVector;
using Words = std::vector<std::int64_t>;
using Reals = std::vector<double>;

class HostEoObjects : public u3test::EngineTest {};

// Each vector a bead of the object's length: a variable list five REAL and
// two INTEGER, an equation list two of each, a Jacobian one REAL and two
// INTEGER; none for an object of length 0.  Released, the census is back.
TEST_F(HostEoObjects, EachVectorIsABeadCountedByTheCensus) {
  struct Case {
    const char *what;
    std::int64_t (*make)();
    std::int64_t int_beads, real_beads, words;
  };
  const Case cases[] = {
      {"variable list of 3", [] { return u3host::make_variable_list(3); }, 2, 5, 21},
      {"equation list of 2", [] { return u3host::make_equation_list(2); }, 2, 2, 8},
      {"Jacobian of capacity 4", [] { return u3host::make_jacobian(4, 1, -1); }, 2, 1, 12},
      {"variable list of 0", [] { return u3host::make_variable_list(0); }, 0, 0, 0},
      {"Jacobian of capacity 0", [] { return u3host::make_jacobian(0); }, 0, 0, 0},
  };
  for (const Case &c : cases) {
    const u3host::Census before = u3host::census();
    const std::int64_t h = c.make();
    const u3host::Census made = u3host::census();
    EXPECT_EQ(made.int_beads - before.int_beads, c.int_beads) << c.what;
    EXPECT_EQ(made.real_beads - before.real_beads, c.real_beads) << c.what;
    EXPECT_EQ(made.words - before.words, c.words) << c.what;
    EXPECT_EQ(made.call_beads, before.call_beads) << c.what << ": the stand-in's own beads";
    u3host::release_object(h);
    EXPECT_EQ(u3host::census(), before) << c.what;
  }
}

TEST_F(HostEoObjects, HandlesAreNeverZeroNorGivenTwice) {
  std::vector<std::int64_t> seen;
  for (int k = 0; k < 3; ++k) {
    const std::int64_t h[] = {u3host::make_variable_list(1), u3host::make_equation_list(1),
                              u3host::make_jacobian(1)};
    for (std::int64_t x : h) {
      EXPECT_NE(x, 0);
      for (std::int64_t y : seen) EXPECT_NE(x, y);
      seen.push_back(x);
      u3host::release_object(x);
    }
  }
}

// Vectors start at zero, take data over their first words and give all
// their words back; under stress the getters' addresses follow the beads.
TEST_F(HostEoObjects, VectorsHoldWhatIsWrittenAndMoveWithThePlex) {
  u3test::StressScope scope(true);
  const std::int64_t vars = u3host::make_variable_list(3);
  EXPECT_EQ(u3host::reals(vars, EoVector::upper), Reals(3, 0.0));
  u3host::set_reals(vars, EoVector::upper, Reals{1.5, -2.0});
  u3host::set_ints(vars, EoVector::status, Words{4, 5, 6});
  const std::int64_t before = rto_dptr2plex_c(rtovarlst_vec_upper(vars));
  const std::int64_t one = 1;
  std::int64_t scratch = RTO_IMALLOC(&one);
  const double *upper = rtovarlst_vec_upper(vars);
  EXPECT_NE(rto_dptr2plex_c(upper), before) << "the bead did not move";
  EXPECT_EQ(Reals(upper, upper + 3), Reals({1.5, -2.0, 0.0}));
  EXPECT_EQ(u3host::ints(vars, EoVector::status), Words({4, 5, 6}));
  RTO_IFREE(&scratch);
  u3host::release_object(vars);
}

// Entries counted from 1, stored plus each vector's offset; the framework's
// getters report offsets, size and capacity.
TEST_F(HostEoObjects, JacobianEntriesAreStoredWithTheirOffsets) {
  const std::int64_t jac = u3host::make_jacobian(4, -1, 2);
  const u3host::JacobianEntries e{{1, 3, 2}, {2, 2, 5}, {0.5, -1.0, 4.0}};
  u3host::set_entries(jac, e);
  EXPECT_EQ(u3host::ints(jac, EoVector::jac_rows), Words({0, 2, 1, 0}));
  EXPECT_EQ(u3host::ints(jac, EoVector::jac_cols), Words({4, 4, 7, 0}));
  EXPECT_EQ(u3host::entries(jac), e);
  EXPECT_EQ(rtojac_rowoffset(jac), -1);
  EXPECT_EQ(rtojac_coloffset(jac), 2);
  EXPECT_EQ(rtojac_size(jac), 3);
  EXPECT_EQ(rtojac_capacity(jac), 4);
  EXPECT_EQ(rtojac_vec_bj(jac)[2], 4.0);
  u3host::set_size(jac, 1);
  EXPECT_EQ(u3host::entries(jac), (u3host::JacobianEntries{{1}, {2}, {0.5}}));
  u3host::release_object(jac);
}

// What the set-up API refuses, before anything changes.
TEST_F(HostEoObjects, SetUpRefusesWhatDoesNotFit) {
  const std::int64_t vars = u3host::make_variable_list(2), jac = u3host::make_jacobian(2);
  struct Case {
    const char *what;
    void (*call)(std::int64_t vars, std::int64_t jac);
  };
  const Case cases[] = {
      {"a negative length", [](std::int64_t, std::int64_t) { u3host::make_equation_list(-1); }},
      {"more words than the vector has",
       [](std::int64_t v, std::int64_t) { u3host::set_reals(v, EoVector::value, Reals(3, 1.0)); }},
      {"REAL words for an INTEGER vector",
       [](std::int64_t v, std::int64_t) { u3host::set_reals(v, EoVector::status, Reals(1, 1.0)); }},
      {"a vector of another kind of object",
       [](std::int64_t v, std::int64_t) { u3host::ints(v, EoVector::jac_rows); }},
      {"a Jacobian's handle for a variable list",
       [](std::int64_t, std::int64_t j) { u3host::set_variable_name(j, 1, "X"); }},
      {"variable 3 of 2", [](std::int64_t v, std::int64_t) { u3host::set_variable_name(v, 3, "X"); }},
      {"entries beyond the capacity",
       [](std::int64_t, std::int64_t j) { u3host::set_entries(j, {{1, 1, 1}, {1, 2, 3}, {1, 1, 1}}); }},
      {"rows and columns of unequal numbers",
       [](std::int64_t, std::int64_t j) { u3host::set_entries(j, {{1, 2}, {1}, {1, 1}}); }},
      {"a size beyond the capacity", [](std::int64_t, std::int64_t j) { u3host::set_size(j, 3); }},
      {"handle 0", [](std::int64_t, std::int64_t) { u3host::release_object(0); }},
  };
  const u3host::Census before = u3host::census();
  for (const Case &c : cases) EXPECT_THROW(c.call(vars, jac), std::invalid_argument) << c.what;
  EXPECT_EQ(u3host::census(), before);
  EXPECT_EQ(u3host::reals(vars, EoVector::value), Reals(2, 0.0));
  EXPECT_EQ(rtojac_size(jac), 0);
  u3host::release_object(vars);
  u3host::release_object(jac);
  EXPECT_THROW(u3host::release_object(vars), std::invalid_argument) << "released twice";
}

// A refused bead: nothing made, nothing left.
TEST_F(HostEoObjects, RefusedBeadMakesNothing) {
  for (std::int64_t k = 1; k <= 7; ++k) {
    const u3host::Census before = u3host::census();
    u3host::fail_allocation_at(k);
    EXPECT_THROW(u3host::make_variable_list(2), std::runtime_error) << k;
    u3host::fail_allocation_at(0);
    EXPECT_EQ(u3host::census(), before) << k;
  }
}

// The framework's getters given a handle that names no live object of
// their kind (released, never made, of another kind) answer nothing and
// record the misuse, as the engine would not survive it.
TEST_F(HostEoObjects, GettersRecordAHandleThatNamesNoObject) {
  const std::int64_t vars = u3host::make_variable_list(2), released = u3host::make_jacobian(2);
  u3host::release_object(released);
  EXPECT_EQ(rtojac_rowptr(released), nullptr);
  EXPECT_EQ(rtojac_capacity(vars), 0);
  EXPECT_EQ(rtovarlst_vec_status(12345), nullptr);
  std::string name(4, '#');
  const std::int64_t one = 1;
  RTOVARLST_INQ_VAR_NAME_F(&released, &one, name.data(), 4);
  EXPECT_EQ(name, "    ");
  const std::vector<std::string> &f = u3host::guard_faults();
  ASSERT_EQ(f.size(), 4u);
  EXPECT_EQ(f[0], "rtojac_rowptr: handle " + std::to_string(released) + " names no live Jacobian");
  EXPECT_EQ(f[1], "rtojac_capacity: handle " + std::to_string(vars) + " names no live Jacobian");
  EXPECT_EQ(f[2], "rtovarlst_vec_status: handle 12345 names no live variable list");
  EXPECT_EQ(f[3].rfind("RTOVARLST_INQ_VAR_NAME_F: ", 0), 0u);
  // reset() forgets the objects and the faults recorded.
  u3host::reset();
  EXPECT_TRUE(u3host::guard_faults().empty());
  EXPECT_THROW(u3host::reals(vars, EoVector::value), std::invalid_argument);
}

}  // namespace
