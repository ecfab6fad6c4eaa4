// rcomm.cpp: the tolerance rule and the run checks of the reverse-
// communication runs.
#include "rcomm.hpp"

#include <cstring>
#include <string>

#include "equations/message.hpp"
#include "equations/names.hpp"

namespace u3::numeric {

double type_tolerance(std::string_view routine, const double *pertol, fint code, fint j) {
  if (code >= 0 && code < kTypes) return pertol[code];
  inconsistency({"!! ", routine, ": variable ", decimal(j), " has the type code ", decimal(code),
                 ", outside 0 to 99; its step uses the tolerance 1.0"});
  return 1.0;
}

bool continues_run(std::string_view routine, std::initializer_list<Same> items) {
  std::string line;
  for (const Same &s : items) {
    if (s.given == s.run) continue;
    line += line.empty() ? "" : ", ";
    line += std::string(s.name) + " " + decimal(s.given) + " where the run has " + decimal(s.run);
  }
  if (line.empty()) return true;
  inconsistency({"!! ", routine, ": the call does not go on with the run under way (", line,
                 "); it is refused"});
  return false;
}

bool holds_written(std::string_view routine, const double *x, const std::int32_t *cols,
                   const double *wrote, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) {
    if (std::memcmp(&x[cols[k] - 1], &wrote[k], sizeof(double)) == 0) continue;
    inconsistency({"!! ", routine, ": X(", decimal(cols[k]),
                   ") is not the value the run left there: X is not the run's; the call is refused"});
    return false;
  }
  return true;
}

}  // namespace u3::numeric
