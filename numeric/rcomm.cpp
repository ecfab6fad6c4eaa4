// rcomm.cpp: the tolerance rule and the run checks of the reverse-
// communication runs.
#include "rcomm.hpp"

#include <string>

#include "base/decimal.hpp"
#include "base/message.hpp"

namespace u3::numeric {

double tolerance_outside(std::string_view routine, fint code, fint j) {
  inconsistency({"!! ", routine, ": variable ", decimal(j), " has the type code ", decimal(code),
                 ", outside 0 to 99; its step uses the tolerance 1.0"});
  return 1.0;
}

bool continues_run(std::string_view routine, std::initializer_list<Same> items) {
  std::string line;
  for (const Same &s : items) {
    // Matching items add nothing, so an empty text after the loop means that the whole call
    // agrees; an empty list of items passes too.
    if (s.given == s.run) continue;
    // The separator goes before every difference but the first: items N 5 against 4 and NZ 9
    // against 8 give "N 5 where the run has 4, NZ 9 where the run has 8".
    line += line.empty() ? "" : ", ";
    line += std::string(s.name) + " " + decimal(s.given) + " where the run has " + decimal(s.run);
  }
  if (line.empty()) return true;
  inconsistency({"!! ", routine, ": the call does not go on with the run under way (", line,
                 "); it is refused"});
  return false;
}

// The constant result lets holds_written() return this call directly; J is the index taken from
// COLS, not the position in WROTE.
bool not_the_runs_x(std::string_view routine, fint j) {
  inconsistency({"!! ", routine, ": X(", decimal(j),
                 ") is not the value the run left there: X is not the run's; the call is refused"});
  return false;
}

}  // namespace u3::numeric
