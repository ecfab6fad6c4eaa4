// plex_api.cpp: the set-up API's view of the plex: census, stress mode,
// guard checks, failure injection, bead inspection, engine tables.
#include <cinttypes>
#include <cstdio>
#include <string>

#include "plex.hpp"

namespace u3host {

using detail::plex;

// Forwards each set-up call to the one plex object that plex() returns, so counts, stress mode,
// guard faults and the allocation failure point are state shared by all callers. Nothing is kept
// here; to_string alone does work of its own, turning a census into one line of text.
Census census() { return plex().census(); }

std::string to_string(const Census &c) {
  // snprintf keeps at most 255 characters and the terminator, so extreme counts shorten the text
  // instead of overrunning b.
  char b[256];
  std::snprintf(b, sizeof b,
                "beads %" PRId64 " INTEGER + %" PRId64 " REAL (%" PRId64 " simulation, %" PRId64
                " of a call), scratch %" PRId64 " INTEGER + %" PRId64 " REAL, %" PRId64
                " engine tables, %" PRId64 " data words",
                c.int_beads, c.real_beads, c.sim_beads, c.call_beads, c.int_scratch, c.real_scratch,
                c.engine_tables, c.words);
  return b;
}

void set_stress(bool on) { plex().set_stress(on); }
bool stress() { return plex().stress(); }

bool check_guards() { return plex().check_guards("by check_guards()"); }
const std::vector<std::string> &guard_faults() { return plex().faults(); }

void fail_allocation_at(std::int64_t k) { plex().fail_at(k); }
std::int64_t allocation_count() { return plex().attempts(); }

std::int64_t bead_index(std::int64_t ibead) { return plex().locate(ibead); }
bool bead_is_real(std::int64_t ibead) { return plex().is_real(ibead); }
std::int64_t bead_length(std::int64_t ibead) { return plex().length(ibead); }

std::int64_t engine_table(std::int64_t n) { return plex().alloc_table(n); }

}  // namespace u3host
