// rcomm.hpp: what the two reverse-communication runs, the numerical pattern
// (U3NPAT) and the numerical Jacobian (U3NJAC), share: the perturbation
// tolerance of a type code, the largest count a run takes, and the test that
// a call goes on with the run under way rather than with another one.
#ifndef U3_NUMERIC_RCOMM_HPP
#define U3_NUMERIC_RCOMM_HPP

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string_view>

#include "u3frame.hpp"

namespace u3::numeric {

// Type codes of the tolerance table PERTOL: 0 to 99.
constexpr fint kTypes = 100;

// The default tolerance 1.0 (U3GPERTOL's) for variable J, whose type code
// CODE lies outside the table, with one "!! " line naming ROUTINE, the
// variable and its code.
double tolerance_outside(std::string_view routine, fint code, fint j);

// The tolerance of variable J (1-based) whose type code is CODE: PERTOL(CODE)
// for a code of 0 to 99.  The attribute word's type field holds codes up to
// 127: a code outside the table takes tolerance_outside's.
inline double type_tolerance(std::string_view routine, const double *pertol, fint code, fint j) {
  if (code >= 0 && code < kTypes) [[likely]] return pertol[code];
  return tolerance_outside(routine, code, j);
}

// The largest number of rows, columns or entries that a run or a grouping
// takes into the library's memory: a larger count is the routine's
// allocation failure, found before anything is read or allocated.
constexpr fint kMaxCount = std::numeric_limits<std::int32_t>::max() - 1;

// One thing that a call gives, beside what the run under way has.
struct Same {
  std::string_view name;
  fint given, run;
};

// Whether every item of a call is the run's.  When one is not, one "!! "
// line naming ROUTINE and each item that differs, with both values: the
// call belongs to another run (or to one already ended) and is refused.
bool continues_run(std::string_view routine, std::initializer_list<Same> items);

// False, with one "!! " line naming ROUTINE and X(J): the caller's X is not
// the run's.
bool not_the_runs_x(std::string_view routine, fint j);

// Whether the N values at X (indices COLS, 1-based, into X) hold bit for bit
// the values WROTE that the run's last call left there; when not,
// not_the_runs_x() of the first that does not.
inline bool holds_written(std::string_view routine, const double *x, const std::int32_t *cols,
                          const double *wrote, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k)
    if (std::memcmp(&x[cols[k] - 1], &wrote[k], sizeof(double)) != 0) [[unlikely]]
      return not_the_runs_x(routine, cols[k]);
  return true;
}

}  // namespace u3::numeric

#endif  // U3_NUMERIC_RCOMM_HPP
