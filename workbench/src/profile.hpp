// profile.hpp: where a run's time goes: in the library (the workbench's
// calls of its exports), in the model (every call of the model's functions,
// with the library routines the model calls itself), or in the workbench's
// own code (everything else: case reading, assembly, factorisation,
// comparisons, reports).  A Charge makes its share the current one until it
// ends; charges nest, the innermost counting.
#ifndef U3RUN_PROFILE_HPP
#define U3RUN_PROFILE_HPP

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

namespace u3run {

enum class Share { workbench, library, model };

class Profile {
 public:
  using clock = std::chrono::steady_clock;
  // Starts over: everything from now on is the workbench's until charged.
  void start();
  // Seconds of each share since start(), and their sum.
  double seconds(Share s) const { return spent_[static_cast<std::size_t>(s)]; }
  double total() const;
  // Brings the current share up to date (before reading the figures).
  void settle() { switch_to(current_); }
  // Four lines: each share's seconds and per cent of the total, the total.
  std::string text();

 private:
  friend class Charge;
  Share switch_to(Share s);

  std::array<double, 3> spent_{};
  Share current_ = Share::workbench;
  clock::time_point since_ = clock::now();
};

// The run's profile.
Profile &profile();

// The time from construction to destruction is S's.
class Charge {
 public:
  explicit Charge(Share s) : previous_(profile().switch_to(s)) {}
  ~Charge() { profile().switch_to(previous_); }
  Charge(const Charge &) = delete;
  Charge &operator=(const Charge &) = delete;

 private:
  Share previous_;
};

// Calls F as the library's time: the workbench's calls of the exports.
template <class F>
decltype(auto) library(F &&f) {
  const Charge c(Share::library);
  return f();
}

}  // namespace u3run

#endif
