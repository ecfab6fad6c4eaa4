// The libFuzzer targets' shared set-up and checks.
#include "fuzz_support.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "u3host_problem.hpp"
#include "u3util.h"

namespace u3fuzz {
namespace {

// Stream numbers of the latest fresh_engine() call, which assigns all four again for each input;
// zero before the first.
Streams problem_streams;

constexpr std::int64_t kReportUnit = 61;

}  // namespace

// Each word holds four characters of the ID and then four blanks: "PROPANE" becomes "PROP" and
// "ANE", each blank-filled to 8 bytes. Characters past the eighth are dropped.
Words id2(const std::string &id) {
  Words w(2);
  for (std::size_t i = 0; i < 2; ++i) {
    char c[8];
    std::memset(c, ' ', 8);
    for (std::size_t k = 0; k < 4 && 4 * i + k < id.size(); ++k) c[k] = id[4 * i + k];
    std::memcpy(&w[i], c, 8);
  }
  return w;
}

const Streams &streams() { return problem_streams; }

void fresh_engine(Bytes &b) {
  // A static initializer, so the redirection happens once per process, on the first input.
  // Standard error stays open for the lines check_clean() prints.
  static const bool quiet = [] {
    // The library's "!! " lines would flood the fuzzer's output.
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDOUT_FILENO);
    return true;
  }();
  (void)quiet;
  // Stress goes off before the set-up and comes back on only as its last step, when the flag says
  // so.
  u3host::set_stress(false);
  u3host::reset();
  std::memset(U3_U3EOOPT, 0, sizeof U3_U3EOOPT);
  std::memset(U3_MSIDX_MIDXBD, 0, sizeof U3_MSIDX_MIDXBD);
  u3host::set_report_unit(kReportUnit);
  u3host::capture_unit(kReportUnit);
  u3host::set_problem_components(
      {{"WATER", "water"}, {"MEOH", "methanol"}, {"ETOH", "ethanol"}, {"PROPANE", "propane"}});
  u3host::set_second_list({"MEOH", "PROPANE"});
  u3host::add_group("G1", {1, 3});
  u3host::add_group("G2", {-1, -2});
  u3host::add_group("G3", {4, 2, 1, 3});
  problem_streams.feed = u3host::add_material_stream("FEED", {{0.3, 0.5, 0.2, 0.1}, 330.0, 2.0e5});
  problem_streams.prod = u3host::add_material_stream("PROD", {{0.1, 0.6, 0.3, 0.0}, 350.0, 1.5e5});
  problem_streams.q1 = u3host::add_info_stream("Q1", u3host::StreamClass::heat, 1500.0);
  problem_streams.w1 = u3host::add_info_stream("W1", u3host::StreamClass::work, -20.0);
  u3host::add_block("B1", {"FEED", "Q1"}, {"PROD", "W1"});
  // From here on 10 bytes of the input are used: 4 for each level, 1 for the gate, 1 for stress.
  // The target's own reads start after them.
  u3host::set_diag(b.in(0, 8), b.in(0, 8));
  const std::uint8_t gate = b.byte();
  u3host::set_gate(gate % 3 == 0 ? u3host::Gate::all
                   : gate % 3 == 1 ? u3host::Gate::none
                                   : u3host::Gate::severity);
  U3_MSIDX_MB_CREATE(id2("MISSING").data());
  if (b.flag()) u3host::set_stress(true);
}

void check_clean(const char *target) {
  // An injected failure may still be pending here, so it is cancelled before the release and the
  // counts.
  u3host::fail_allocation_at(0);
  U3_MSIDX_MB_DESTROY();
  bool ok = u3host::check_guards();
  for (const auto &f : u3host::guard_faults()) std::fprintf(stderr, "%s: %s\n", target, f.c_str());
  const u3host::Census c = u3host::census();
  if (c.int_scratch + c.real_scratch != 0 || c.call_beads != 0 || c.sim_beads != 0) {
    std::fprintf(stderr, "%s: left behind: %s\n", target, u3host::to_string(c).c_str());
    ok = false;
  }
  // Aborts only after every fault found has been printed.
  if (!ok) std::abort();
}

}  // namespace u3fuzz
