// profile.cpp: the shares of a run's time.
#include "profile.hpp"

#include <cstdio>

namespace u3run {

// Books each stretch of time to the share that was current while it ran: switch_to closes a
// stretch and opens the next, and text closes the open one before it prints the figures of the one
// process-wide profile.
Profile &profile() {
  static Profile p;
  return p;
}

void Profile::start() {
  spent_ = {};
  current_ = Share::workbench;
  since_ = clock::now();
}

Share Profile::switch_to(Share s) {
  const clock::time_point now = clock::now();
  // The elapsed time goes to the share being left; the same NOW then opens the next stretch, so
  // nothing falls between two.
  spent_[static_cast<std::size_t>(current_)] += std::chrono::duration<double>(now - since_).count();
  since_ = now;
  const Share previous = current_;
  current_ = s;
  return previous;
}

double Profile::total() const { return spent_[0] + spent_[1] + spent_[2]; }

std::string Profile::text() {
  settle();
  const char *names[] = {"workbench", "library", "model"};
  const double t = total();
  std::string s;
  char line[96];
  for (std::size_t k : {std::size_t{1}, std::size_t{2}, std::size_t{0}}) {
    std::snprintf(line, sizeof line, "  %-10s %10.4f s  %5.1f %%\n", names[k], spent_[k],
                  t > 0 ? 100.0 * spent_[k] / t : 0.0);
    s += line;
  }
  std::snprintf(line, sizeof line, "  %-10s %10.4f s\n", "total", t);
  return s + line;
}

}  // namespace u3run
