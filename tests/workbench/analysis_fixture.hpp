// analysis_fixture.hpp: small matrices for the analysis module's tests, written as lists of
// entries.
#ifndef U3RUN_ANALYSIS_FIXTURE_HPP
#define U3RUN_ANALYSIS_FIXTURE_HPP

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "analysis.hpp"

namespace u3run::test {

struct Value {
  std::int64_t row, col;
  double val;
};

// A matrix with values.
inline Entries matrix(std::int64_t nrows, std::int64_t ncols, std::initializer_list<Value> entries) {
  Entries e;
  e.nrows = nrows;
  e.ncols = ncols;
  for (const Value &v : entries) {
    e.row.push_back(v.row);
    e.col.push_back(v.col);
    e.val.push_back(v.val);
  }
  return e;
}

// A pattern: entries without values.
inline Entries pattern(std::int64_t nrows, std::int64_t ncols,
                       std::initializer_list<std::pair<std::int64_t, std::int64_t>> entries) {
  Entries e;
  e.nrows = nrows;
  e.ncols = ncols;
  for (const auto &[i, j] : entries) {
    e.row.push_back(i);
    e.col.push_back(j);
  }
  return e;
}

}  // namespace u3run::test

#endif  // U3RUN_ANALYSIS_FIXTURE_HPP
