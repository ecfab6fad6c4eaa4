// units.cpp: the engine's numbered output units: kept in memory, appended
// to a file, or written to standard output.
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "host.hpp"
#include "u3host.hpp"

namespace {

struct Route {
  bool capture = false;
  bool discard = false;
  std::string text;  // captured lines
  std::string path;  // file the lines are appended to
};

std::map<std::int32_t, Route> &routes() {
  static std::map<std::int32_t, Route> r;
  return r;
}

}  // namespace

namespace u3host {

namespace detail {

void write_line(std::int32_t unit, std::string_view line) {
  auto it = routes().find(unit);
  if (it != routes().end() && it->second.discard) return;
  if (it != routes().end() && it->second.capture) {
    it->second.text.append(line);
    it->second.text.push_back('\n');
    return;
  }
  if (it != routes().end() && !it->second.path.empty()) {
    if (std::FILE *f = std::fopen(it->second.path.c_str(), "ab")) {
      if (!line.empty()) std::fwrite(line.data(), 1, line.size(), f);
      std::fputc('\n', f);
      std::fclose(f);
      return;
    }
    // A file that cannot be opened: the line goes to standard output.
  }
  if (!line.empty()) std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void reset_units() { routes().clear(); }

}  // namespace detail

void set_report_unit(std::int64_t unit) { DMS_GLOBAL[4] = unit; }
std::int64_t report_unit() { return detail::unit_of(DMS_GLOBAL[4]); }

void capture_unit(std::int64_t unit) {
  Route &r = routes()[detail::unit_of(unit)];
  r.capture = true;
  r.discard = false;
  r.path.clear();
}

std::string unit_text(std::int64_t unit) {
  auto it = routes().find(detail::unit_of(unit));
  return it != routes().end() && it->second.capture ? it->second.text : std::string();
}

void unit_to_file(std::int64_t unit, const std::string &path) {
  Route &r = routes()[detail::unit_of(unit)];
  r.capture = false;
  r.discard = false;
  r.text.clear();
  r.path = path;
}

void discard_unit(std::int64_t unit) {
  Route &r = routes()[detail::unit_of(unit)];
  r = Route{};
  r.discard = true;
}

}  // namespace u3host

extern "C" {

// One line of LINE_LEN characters, trailing blanks included, to a unit.
void DMS_WRITLN(const int64_t *unit, const char *line, int64_t line_len) {
  std::string_view s = line && line_len > 0 ? std::string_view(line, static_cast<std::size_t>(line_len))
                                            : std::string_view();
  u3host::detail::write_line(unit ? u3host::detail::unit_of(*unit) : 6, s);
}

}  // extern "C"
