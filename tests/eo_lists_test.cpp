// The EO list accessors: plex indices of the framework's variable-list,
// equation-list and Jacobian vectors, through which model code reads and
// writes the framework's storage in place; re-based copies of the
// Jacobian's row and column indices.
#include <climits>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "fixture.hpp"

namespace {

using u3host::EoVector;
using Words = std::vector<std::int64_t>;
using Reals = std::vector<double>;

class EoLists : public u3test::EngineTest {};

// One accessor of a single vector, called as a model calls it.
struct Accessor {
  const char *name;
  void (*call)(std::int64_t handle, std::int64_t *lb);
  EoVector vector;
  bool real;
};

const Accessor kAccessors[] = {
    {"RTOVARLST_LBX", [](std::int64_t h, std::int64_t *lb) { RTOVARLST_LBX(&h, lb); }, EoVector::value, true},
    {"RTOVARLST_LBXLB", [](std::int64_t h, std::int64_t *lb) { RTOVARLST_LBXLB(&h, lb); }, EoVector::lower, true},
    {"RTOVARLST_LBXUB", [](std::int64_t h, std::int64_t *lb) { RTOVARLST_LBXUB(&h, lb); }, EoVector::upper, true},
    {"RTOVARLST_LBXSCL", [](std::int64_t h, std::int64_t *lb) { RTOVARLST_LBXSCL(&h, lb); }, EoVector::scale, true},
    {"RTOVARLST_LBXSOLVSCL", [](std::int64_t h, std::int64_t *lb) { RTOVARLST_LBXSOLVSCL(&h, lb); },
     EoVector::solve_scale, true},
    {"RTOVARLST_LBXSTAT", [](std::int64_t h, std::int64_t *lb) { RTOVARLST_LBXSTAT(&h, lb); }, EoVector::status, false},
    {"RTOVARLST_LBXBASEUOM", [](std::int64_t h, std::int64_t *lb) { RTOVARLST_LBXBASEUOM(&h, lb); },
     EoVector::baseuom, false},
    {"rtovarlst_lbx_c", [](std::int64_t h, std::int64_t *lb) { rtovarlst_lbx_c(h, lb); }, EoVector::value, true},
    {"rtovarlst_lbxstat_c", [](std::int64_t h, std::int64_t *lb) { rtovarlst_lbxstat_c(h, lb); }, EoVector::status,
     false},
    {"rtovarlst_lbxbaseuom_c", [](std::int64_t h, std::int64_t *lb) { rtovarlst_lbxbaseuom_c(h, lb); },
     EoVector::baseuom, false},
    {"RTOEQNLST_LBEGROUP", [](std::int64_t h, std::int64_t *lb) { RTOEQNLST_LBEGROUP(&h, lb); }, EoVector::eqn_group,
     false},
    {"RTOEQNLST_LBESTAT", [](std::int64_t h, std::int64_t *lb) { RTOEQNLST_LBESTAT(&h, lb); }, EoVector::eqn_status,
     false},
    {"RTOEQNLST_LBE", [](std::int64_t h, std::int64_t *lb) { RTOEQNLST_LBE(&h, lb); }, EoVector::residual, true},
    {"RTOEQNLST_LBESCL", [](std::int64_t h, std::int64_t *lb) { RTOEQNLST_LBESCL(&h, lb); }, EoVector::eqn_scale,
     true},
    {"RTOJAC_LBBJ", [](std::int64_t h, std::int64_t *lb) { RTOJAC_LBBJ(&h, lb); }, EoVector::jac_values, true},
};

// The two index-vector accessors.
struct IndexAccessor {
  const char *name;
  void (*call)(const std::int64_t *handle, std::int64_t *lb, u3_logical *lcopy);
  EoVector vector;
};
const IndexAccessor kIndexAccessors[] = {
    {"RTOJAC_LBIRN", RTOJAC_LBIRN, EoVector::jac_rows},
    {"RTOJAC_LBICN", RTOJAC_LBICN, EoVector::jac_cols},
};

bool of_variables(EoVector v) { return v <= EoVector::baseuom; }
bool of_equations(EoVector v) { return v >= EoVector::eqn_group && v <= EoVector::eqn_scale; }

// One object of each kind, every vector holding words of its own: element
// i of vector v is 100 v + i (a Jacobian of capacity 4 with 3 entries).
struct Objects {
  std::int64_t vars = 0, eqns = 0, jac = 0;

  Objects() {
    vars = u3host::make_variable_list(3);
    eqns = u3host::make_equation_list(2);
    jac = u3host::make_jacobian(4);
    u3host::set_size(jac, 3);
    for (int v = 0; v <= static_cast<int>(EoVector::jac_cols); ++v) {
      const auto e = static_cast<EoVector>(v);
      const std::int64_t h = handle(e);
      if (is_real(e)) u3host::set_reals(h, e, marks<double>(e));
      else u3host::set_ints(h, e, marks<std::int64_t>(e));
    }
  }
  ~Objects() {
    for (std::int64_t h : {vars, eqns, jac}) u3host::release_object(h);
  }
  std::int64_t handle(EoVector v) const { return of_variables(v) ? vars : of_equations(v) ? eqns : jac; }
  std::int64_t length(EoVector v) const { return of_variables(v) ? 3 : of_equations(v) ? 2 : 4; }
  static bool is_real(EoVector v) {
    return v <= EoVector::solve_scale || v == EoVector::residual || v == EoVector::eqn_scale ||
           v == EoVector::jac_values;
  }
  template <class T>
  std::vector<T> marks(EoVector v) const {
    std::vector<T> w;
    for (std::int64_t i = 1; i <= length(v); ++i) w.push_back(static_cast<T>(100 * static_cast<int>(v) + i));
    return w;
  }
};

// N words of the plex from index LB, seen as T.
template <class T>
std::vector<T> plex_words(std::int64_t lb, std::int64_t n) {
  const T *p = reinterpret_cast<const T *>(ib0() + lb);
  return std::vector<T>(p, p + n);
}

// Vector V read at LB holds the framework's words; its last element written
// there is the framework's; the vector then as it was.
template <class T>
void expect_in_place(const Objects &o, EoVector v, std::int64_t lb) {
  const std::int64_t h = o.handle(v), n = o.length(v);
  EXPECT_EQ(plex_words<T>(lb, n), o.marks<T>(v));
  reinterpret_cast<T *>(ib0())[lb + n - 1] = T(-25);
  std::vector<T> want = o.marks<T>(v);
  want.back() = T(-25);
  if constexpr (std::is_same_v<T, double>) {
    EXPECT_EQ(u3host::reals(h, v), want);
    u3host::set_reals(h, v, o.marks<T>(v));
  } else {
    EXPECT_EQ(u3host::ints(h, v), want);
    u3host::set_ints(h, v, o.marks<T>(v));
  }
}

TEST_F(EoLists, ZeroHandleGivesIndexZeroAndNoCopy) {
  const u3host::Census before = u3host::census();
  const std::int64_t allocations = u3host::allocation_count();
  for (const Accessor &a : kAccessors) {
    std::int64_t lb = 77;
    a.call(0, &lb);
    EXPECT_EQ(lb, 0) << a.name;
  }
  for (const IndexAccessor &a : kIndexAccessors)
    for (const std::int64_t asked : {-1LL, 1LL, 0LL, 2LL}) {
      const std::int64_t h = 0;
      std::int64_t lb = 77, lcopy = asked;
      a.call(&h, &lb, &lcopy);
      EXPECT_EQ(lb, 0) << a.name << " LCOPY " << asked;
      EXPECT_EQ(lcopy, 0) << a.name << " LCOPY " << asked;
    }
  EXPECT_EQ(u3host::allocation_count(), allocations);
  EXPECT_EQ(u3host::census(), before);
}

// Each accessor names its own vector: what the framework holds is read at
// LB, and what is written there is the framework's.  Under relocation
// stress the vectors move at every allocation: the index is asked again.
TEST_F(EoLists, EachAccessorNamesItsVectorInTheFrameworksStorage) {
  for (const bool stressed : {false, true}) {
    u3test::StressScope scope(stressed);
    const Objects o;
    for (const Accessor &a : kAccessors) {
      SCOPED_TRACE(std::string(a.name) + (stressed ? " under stress" : ""));
      const std::int64_t h = o.handle(a.vector);
      std::int64_t lb = 0;
      a.call(h, &lb);
      ASSERT_GT(lb, 0);
      if (a.real) expect_in_place<double>(o, a.vector, lb);
      else expect_in_place<std::int64_t>(o, a.vector, lb);

      // An allocation in between; the index asked again finds the same words.
      const std::int64_t one = 1;
      std::int64_t scratch = RTO_IMALLOC(&one);
      RTO_IFREE(&scratch);
      a.call(h, &lb);
      if (a.real) expect_in_place<double>(o, a.vector, lb);
      else expect_in_place<std::int64_t>(o, a.vector, lb);
    }
  }
}

// Objects of length 0 have no storage: the framework gives null pointers,
// the accessors index 0, and no copy is made unless one is asked for.
TEST_F(EoLists, VectorsWithoutStorageGiveIndexZero) {
  const std::int64_t vars = u3host::make_variable_list(0), eqns = u3host::make_equation_list(0),
                     jac = u3host::make_jacobian(0);
  for (const Accessor &a : kAccessors) {
    std::int64_t lb = 77;
    a.call(of_variables(a.vector) ? vars : of_equations(a.vector) ? eqns : jac, &lb);
    EXPECT_EQ(lb, 0) << a.name;
  }
  for (const IndexAccessor &a : kIndexAccessors) {
    std::int64_t lb = 77, lcopy = 0;
    a.call(&jac, &lb, &lcopy);
    EXPECT_EQ(lb, 0) << a.name;
    EXPECT_EQ(lcopy, 0) << a.name;
  }
  for (std::int64_t h : {vars, eqns, jac}) u3host::release_object(h);
}

// The index vectors, in place or copied: every case for the rows and, with
// the offsets swapped, for the columns; plain and under relocation stress,
// where the framework's vector moves at the copy's allocation.  The
// Jacobian has room for 5 entries and stores 3, rows (3, 1, 2) and columns
// (2, 2, 1); the words of the stored vector past them hold 9 + offset, which
// no copy may take.
TEST_F(EoLists, IndexVectorsInPlaceOrRebasedCopies) {
  struct Case {
    const char *what;
    std::int32_t offset;  // of the vector asked for (the other one's is 5)
    std::int64_t lcopy_in;
    bool copy;
  };
  const Case cases[] = {
      {"offset 0, no copy asked", 0, 0, false},
      {"offset 0, copy asked with -1", 0, -1, true},
      {"offset 0, copy asked with 1", 0, 1, true},
      {"offset 0, LCOPY 2 (bit 0 clear)", 0, 2, false},
      {"offset 1, no copy asked: a copy all the same", 1, 0, true},
      {"offset 1, LCOPY 2", 1, 2, true},
      {"offset 1, copy asked", 1, -1, true},
      {"offset -1 (counted from 0), no copy asked", -1, 0, true},
  };
  const Words rows{3, 1, 2}, cols{2, 2, 1};
  for (const bool stressed : {false, true}) {
    u3test::StressScope scope(stressed);
    for (const IndexAccessor &a : kIndexAccessors)
      for (const Case &c : cases) {
        SCOPED_TRACE(std::string(a.name) + ", " + c.what + (stressed ? ", under stress" : ""));
        const bool of_rows = a.vector == EoVector::jac_rows;
        const std::int64_t jac =
            u3host::make_jacobian(5, of_rows ? c.offset : 5, of_rows ? 5 : c.offset);
        u3host::set_ints(jac, a.vector, Words(5, 9 + c.offset));
        u3host::set_entries(jac, {rows, cols, {1.0, 2.0, 3.0}});
        const Words &numbers = of_rows ? rows : cols;
        const Words stored = u3host::ints(jac, a.vector);
        const u3host::Census before = u3host::census();

        std::int64_t lb = 0, lcopy = c.lcopy_in;
        a.call(&jac, &lb, &lcopy);
        ASSERT_GT(lb, 0);
        if (c.copy) {
          EXPECT_EQ(lcopy, -1);
          EXPECT_EQ(u3host::census().int_scratch, before.int_scratch + 1);
          EXPECT_EQ(u3host::census().words, before.words + 5) << "a block of the capacity";
          Words want = numbers;
          want.resize(5, 0);
          EXPECT_EQ(plex_words<std::int64_t>(lb, 5), want);
          ib0()[lb] = 42;  // the caller's copy, not the framework's vector
          EXPECT_EQ(u3host::ints(jac, a.vector), stored);
          RTO_IFREE(&lb);
        } else {
          EXPECT_EQ(lcopy, 0);
          EXPECT_EQ(u3host::census(), before);
          EXPECT_EQ(plex_words<std::int64_t>(lb, 5), stored);
          ib0()[lb] = 42;  // the framework's own vector
          EXPECT_EQ(u3host::ints(jac, a.vector)[0], 42);
        }
        u3host::release_object(jac);
      }
  }
}

TEST_F(EoLists, CopyOfAJacobianOfSizeZeroIsABlockOfTheCapacity) {
  for (const IndexAccessor &a : kIndexAccessors) {
    const std::int64_t jac = u3host::make_jacobian(4, 1, 1);
    u3host::set_ints(jac, a.vector, Words{7, 7, 7, 7});
    const u3host::Census before = u3host::census();
    std::int64_t lb = 0, lcopy = -1;
    a.call(&jac, &lb, &lcopy);
    EXPECT_EQ(lcopy, -1) << a.name;
    ASSERT_GT(lb, 0) << a.name;
    EXPECT_EQ(plex_words<std::int64_t>(lb, 4), Words(4, 0)) << a.name << ": nothing written";
    EXPECT_EQ(u3host::census().words, before.words + 4) << a.name;
    RTO_IFREE(&lb);
    u3host::release_object(jac);
  }
}

// A refused copy: LB 0, LCOPY true, nothing allocated.  Also where the copy
// was not asked for but the offset needs one.
TEST_F(EoLists, RefusedCopyLeavesIndexZeroMarkedAsACopy) {
  for (const bool stressed : {false, true}) {
    u3test::StressScope scope(stressed);
    for (const IndexAccessor &a : kIndexAccessors)
      for (const std::int32_t offset : {0, 1}) {
        SCOPED_TRACE(std::string(a.name) + " offset " + std::to_string(offset));
        const std::int64_t jac = u3host::make_jacobian(3, offset, offset);
        u3host::set_entries(jac, {{1, 2}, {2, 1}, {0.5, 0.25}});
        const u3host::Census before = u3host::census();
        std::int64_t lb = 77, lcopy = offset ? 0 : -1;
        u3host::fail_allocation_at(1);
        a.call(&jac, &lb, &lcopy);
        u3host::fail_allocation_at(0);
        EXPECT_EQ(lb, 0);
        EXPECT_EQ(lcopy, -1);
        EXPECT_EQ(u3host::census(), before);
        EXPECT_EQ(u3host::entries(jac), (u3host::JacobianEntries{{1, 2}, {2, 1}, {0.5, 0.25}}));
        u3host::release_object(jac);
      }
  }
}

// Variable names as the framework gives them through its Fortran entry: up
// to 256 characters, cut at the buffer's length and blank-padded.
TEST_F(EoLists, VariableNamesThroughTheFrameworksInquiry) {
  std::string long_name;
  for (int i = 0; long_name.size() < 256; ++i) long_name += static_cast<char>('A' + i % 26);
  struct Case {
    std::string name;
    std::size_t buffer;
  };
  const Case cases[] = {
      {long_name, 256},           {long_name, 300},       {long_name, 10},
      {long_name.substr(0, 255), 256}, {"X", 256},        {"", 8},
      {"FEED.MIXED.WATER", 16},   {"FEED.MIXED.WATER", 15}, {"FEED", 0},
  };
  const std::int64_t vars = u3host::make_variable_list(2);
  for (const Case &c : cases) {
    u3host::set_variable_name(vars, 2, c.name);
    std::string buf(c.buffer + 4, '#');
    const std::int64_t index = 2;
    RTOVARLST_INQ_VAR_NAME_F(&vars, &index, buf.data(), static_cast<std::int64_t>(c.buffer));
    EXPECT_EQ(buf, u3test::pad(c.name, c.buffer) + "####") << c.name.size() << " into " << c.buffer;
  }
  // No such variable: blank.
  for (const std::int64_t index : {0LL, 3LL}) {
    std::string buf(8, '#');
    RTOVARLST_INQ_VAR_NAME_F(&vars, &index, buf.data(), 8);
    EXPECT_EQ(buf, std::string(8, ' ')) << index;
  }
  EXPECT_THROW(u3host::set_variable_name(vars, 1, long_name + "Z"), std::invalid_argument);
  EXPECT_EQ(u3host::variable_name(vars, 1), "");
  u3host::release_object(vars);
}

}  // namespace
