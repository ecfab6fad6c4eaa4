// setup.cpp: the stand-in's lifecycle and problem set-up: reset, the
// component lists, diagnostic levels, and their plain C entries.
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "host.hpp"
#include "plex.hpp"
#include "problem.hpp"

namespace u3host {

namespace {

// Engine tables of the two component lists (0 when not set).
struct Problem {
  std::int64_t conventional = 0;
  std::int64_t second = 0;
};

Problem &problem() {
  static Problem p;
  return p;
}

// A table of two packed words per ID (IDs cut to 8 characters); returns the
// offset o with the ID of component K in IB(o + 2K - 1), IB(o + 2K).
std::int64_t id_table(std::int64_t &table, const std::vector<std::string> &ids) {
  if (table != 0) detail::plex().release_table(table);
  auto n = static_cast<std::int64_t>(ids.size());
  table = detail::plex().alloc_table(2 * n);
  for (std::int64_t k = 0; k < n; ++k) {
    u3host::pack_text(ids[static_cast<std::size_t>(k)], ib0() + table + 2 * k, 2);
  }
  return table - 1;
}

// Load state, before any test or program runs.
const bool loaded = [] {
  detail::set_common_defaults();
  return true;
}();

}  // namespace

namespace detail {
void reset_problem() { problem() = Problem{}; }
}  // namespace detail

void reset() {
  (void)loaded;
  detail::plex().clear();
  detail::set_common_defaults();
  detail::reset_messages();
  detail::reset_units();
  detail::reset_calls();
  detail::reset_problem();
  detail::reset_problem_data();
  detail::reset_eo_objects();
  detail::reset_history();
}

void set_components(const std::vector<std::string> &ids) {
  DMS_IPOFF4[1] = id_table(problem().conventional, ids);
  DMS_NCOMP[0] = static_cast<std::int64_t>(ids.size());
}

void set_second_list(const std::vector<std::string> &ids) {
  DMS_IPOFF4[3] = id_table(problem().second, ids);
  DMS_NCOMP[1] = static_cast<std::int64_t>(ids.size());
  detail::set_second_table(ids);
}

void set_diag(std::int64_t stream_level, std::int64_t global_level) {
  PPEXEC_USER[6] = stream_level;
  DMS_GLOBAL[5] = global_level;
}

void set_missing_value(double missing) { DMS_RGLOB[0] = missing; }

void set_flow_tolerance(double tolerance) { DMS_RGLOB[1] = tolerance; }

}  // namespace u3host

extern "C" {

void U3HOST_RESET(void) { u3host::reset(); }

void U3HOST_SETCOMP(const std::int64_t *ncomp, const std::int64_t ids[]) {
  std::int64_t n = ncomp && *ncomp > 0 ? *ncomp : 0;
  if (ids == nullptr) n = 0;
  std::vector<std::string> v;
  for (std::int64_t k = 0; k < n; ++k) v.push_back(u3host::unpacked_text(&ids[2 * k], 2));
  u3host::set_components(v);
}

void U3HOST_ADDINFO(const std::int64_t id[2], const std::int64_t *cls, const double *value,
                    std::int64_t *istrm) {
  std::string name = u3host::unpacked_text(id, 2);
  name.erase(name.find_last_not_of(' ') + 1);
  const u3host::StreamClass c = *cls == 2   ? u3host::StreamClass::heat
                                : *cls == 3 ? u3host::StreamClass::work
                                            : u3host::StreamClass::other;
  // The stream's beads may move the plex, where ISTRM may lie: it is
  // reached again to be written.  Nothing is thrown across a foreign
  // caller's frames.
  auto &p = u3host::detail::plex();
  const auto held = p.hold(istrm);
  std::int64_t number = 0;
  try {
    number = u3host::add_info_stream(name, c, *value);
  } catch (const std::exception &) {
    number = 0;
  }
  if (auto *at = static_cast<std::int64_t *>(p.reach(held))) *at = number;
}

}  // extern "C"
