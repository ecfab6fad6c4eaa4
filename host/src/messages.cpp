// messages.cpp: the engine's message gate and message buffer printing, with
// the records that tests inspect.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "host.hpp"
#include "plex.hpp"
#include "u3host.hpp"

namespace {

struct Messages {
  u3host::Gate gate = u3host::Gate::severity;
  std::vector<u3host::GateCall> calls;
  std::vector<std::vector<std::string>> printed;
};

Messages &msg() {
  static Messages m;
  return m;
}

int64_t value(const int64_t *p) { return p ? *p : 0; }

}  // namespace

namespace u3host {

void set_gate(Gate g) { msg().gate = g; }
const std::vector<GateCall> &gate_calls() { return msg().calls; }
const std::vector<std::vector<std::string>> &printed() { return msg().printed; }

void clear_logs() {
  msg().calls.clear();
  msg().printed.clear();
}

namespace detail {
void reset_messages() {
  clear_logs();
  msg().gate = Gate::severity;
}
}  // namespace detail

}  // namespace u3host

extern "C" {

int64_t DMS_IRRCHK(const int64_t name[2], const int64_t *level, const int64_t *arg3,
                   const int64_t *kdiag, const int64_t *arg5, const int64_t *arg6,
                   const int64_t *arg7, const int64_t *arg8) {
  u3host::GateCall c;
  c.name = u3host::unpacked_text(name, 2);
  const int64_t *args[7] = {level, arg3, kdiag, arg5, arg6, arg7, arg8};
  for (int i = 0; i < 7; ++i) c.args[i] = value(args[i]);
  switch (msg().gate) {
    case u3host::Gate::all: c.passed = true; break;
    case u3host::Gate::none: c.passed = false; break;
    case u3host::Gate::severity: c.passed = c.args[0] <= c.args[2]; break;
  }
  msg().calls.push_back(c);
  // The engine may allocate while it handles a message: nothing located
  // before one is valid after it, and under stress the plex moves.
  u3host::detail::plex().move_under_stress();
  return c.passed ? 1 : 0;
}

// Lines 1..N of the buffer (N cut to 0..10) to the report unit, each its
// full 80 characters, trailing blanks included.
void DMS_ERRPRT(const int64_t *n) {
  int64_t k = std::clamp<int64_t>(value(n), 0, 10);
  std::vector<std::string> lines;
  std::int32_t unit = u3host::detail::unit_of(DMS_GLOBAL[4]);
  for (int64_t i = 0; i < k; ++i) {
    std::string line(DMS_ERROUT[i], 80);
    u3host::detail::write_line(unit, line);
    lines.push_back(std::move(line));
  }
  msg().printed.push_back(std::move(lines));
}

}  // extern "C"
