// sweep.cpp: the points of a sweep, each a run of its own (set-up to clean-up, the census
// compared) from the last good point's solution; their results gathered into one JSON
// document and one CSV table, written whole at the end.
#include "sweep.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>

#include "case_file.hpp"
#include "lifecycle.hpp"
#include "output.hpp"
#include "results.hpp"

namespace u3run {
namespace {

// Turns one FIELD=FROM:TO:N argument into N cases, parses them all before the first one runs, and
// then solves them in order. Each point starts from the solution of the latest point that
// succeeded, so the order of the points matters and a failed one does not spoil its successors.
// The points' records are kept until the end, when the table, the JSON document and the CSV text
// are made from them. The bound here limits N when the argument is parsed.
constexpr std::int64_t kMostPoints = 100000;

// The whole string must be a finite number: "12x" stops strtod early and "1e999" overflows to
// infinity, and both give nothing. The empty string needs its own test, as strtod would return 0
// with its end pointer where the length check expects it.
std::optional<double> number(const std::string &s) {
  if (s.empty()) return std::nullopt;
  char *end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// A cell of the CSV table: quoted when it holds a comma, a quote or a line break.
std::string cell(const std::string &s) {
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string q = "\"";
  for (const char ch : s) {
    if (ch == '"') q.push_back('"');
    q.push_back(ch);
  }
  return q + "\"";
}

// A value that is not finite leaves its cell empty.
std::string csv_number(double v) { return std::isfinite(v) ? round_trip(v) : ""; }

// A number of the table on standard output, to ten digits (the files have them all).
std::string shown(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.10g", v);
  return b;
}

// One point's outcome, kept whether or not it succeeded. FROM counts from zero, and the messages
// and the JSON add one; it is empty when the point started from the case's estimates.
struct Point {
  double value = 0;
  int status = 0;
  std::optional<std::size_t> from;  // the point whose solution it started from
  RunRecord record;
  nlohmann::ordered_json results;
};

// False also for a run that ended before its solve, where record.solve is empty.
bool converged(const Point &p) { return p.record.solve && p.record.solve->converged; }

std::string csv_text(const Sweep &s, const std::vector<Point> &points) {
  // The columns: every variable and every material stream of any point, in the order first
  // met.
  std::vector<std::string> vars, streams;
  // The sets only tell whether a name was met before; the vectors hold the column order. All
  // points are scanned because one that ended early may lack variables or streams that others
  // have.
  std::set<std::string> seen_vars, seen_streams;
  for (const Point &p : points) {
    for (const VariableResult &v : p.record.variables)
      if (seen_vars.insert(v.name).second) vars.push_back(v.name);
    for (const StreamResult &m : p.record.streams)
      if (m.kind == "material" && seen_streams.insert(m.id).second) streams.push_back(m.id);
  }
  std::string t = cell(s.field) + ",converged,iterations,residual_norm";
  for (const std::string &v : vars) t += "," + cell(v);
  for (const std::string &m : streams)
    t += "," + cell(m + ".T") + "," + cell(m + ".P") + "," + cell(m + ".FLOW");
  t += "\n";
  for (const Point &p : points) {
    const bool ok = converged(p);
    // The iteration count is given for a failed solve too, but the residual norm only for a
    // converged one.
    t += csv_number(p.value) + (ok ? ",true," : ",false,") +
         (p.record.solve ? std::to_string(p.record.solve->iterations) : "") + "," +
         (ok ? csv_number(p.record.solve->norm) : "");
    for (const std::string &name : vars) {
      t += ",";
      // The comma is already written, so a point that failed still has a cell in this column and
      // the later ones stay in line.
      if (!ok) continue;
      for (const VariableResult &v : p.record.variables)
        if (v.name == name) {
          t += csv_number(v.value);
          break;
        }
    }
    for (const std::string &id : streams) {
      const StreamResult *m = nullptr;
      for (const StreamResult &r : p.record.streams)
        if (r.kind == "material" && r.id == id) m = &r;
      if (ok && m)
        t += "," + csv_number(m->t) + "," + csv_number(m->p) + "," + csv_number(m->total);
      else
        t += ",,,";
    }
    t += "\n";
  }
  return t;
}

nlohmann::ordered_json sweep_json(const Sweep &s, const std::vector<Override> &sets,
                                  const std::vector<Point> &points, int status) {
  nlohmann::ordered_json ps = nlohmann::ordered_json::array();
  for (std::size_t k = 0; k < points.size(); ++k) {
    const Point &p = points[k];
    // Points are numbered from 1 here, as in the messages, and started_from uses the same
    // numbering or is null.
    ps.push_back({{"point", k + 1},
                  {"value", p.value},
                  {"started_from",
                   p.from ? nlohmann::ordered_json(*p.from + 1) : nlohmann::ordered_json(nullptr)},
                  {"exit_status", p.status},
                  {"results", p.results}});
  }
  nlohmann::ordered_json over = nlohmann::ordered_json::array();
  for (const Override &o : sets) over.push_back(o.field + "=" + o.value);
  return {
      {"schema", kResultsSchema},
      {"command", "sweep"},
      {"exit_status", status},
      {"sweep",
       {{"field", s.field}, {"from", s.from}, {"to", s.to}, {"points", s.n}, {"overrides", over}}},
      {"points", ps}};
}

// The table of the points on standard output: each outlet's temperature and vapour fraction.
std::string points_table(const Sweep &s, const std::vector<Point> &points) {
  std::vector<std::string> outlets;
  for (const Point &p : points)
    for (const StreamResult &m : p.record.streams)
      if (m.kind == "material" && m.direction == "out" &&
          std::find(outlets.begin(), outlets.end(), m.id) == outlets.end())
        outlets.push_back(m.id);
  // The field's column is as wide as its name, but at least 12 characters, so the header and the
  // values below it line up.
  const int width = static_cast<int>(std::max<std::size_t>(s.field.size(), 12));
  char b[256];
  std::string t;
  std::snprintf(b, sizeof b, "  %5s  %-*s  %-9s  %10s", "point", width, s.field.c_str(),
                "converged", "iterations");
  t += b;
  std::vector<int> widths;  // of each outlet's two columns
  for (const std::string &id : outlets) {
    const std::string temperature = id + " T, K", vapour = id + " vapour fraction";
    // Outlet o has its temperature's width at widths[2 * o] and its vapour fraction's at widths[2
    // * o + 1]; the rows below rely on this pairing.
    widths.push_back(static_cast<int>(std::max<std::size_t>(temperature.size(), 16)));
    widths.push_back(static_cast<int>(std::max<std::size_t>(vapour.size(), 16)));
    std::snprintf(b, sizeof b, "  %*s  %*s", widths[widths.size() - 2], temperature.c_str(),
                  widths.back(), vapour.c_str());
    t += b;
  }
  t += "\n";
  for (std::size_t k = 0; k < points.size(); ++k) {
    const Point &p = points[k];
    const bool ok = converged(p);
    std::snprintf(b, sizeof b, "  %5zu  %-*s  %-9s  %10s", k + 1, width, shown(p.value).c_str(),
                  ok ? "yes" : "no",
                  p.record.solve ? std::to_string(p.record.solve->iterations).c_str() : "-");
    t += b;
    for (std::size_t o = 0; o < outlets.size(); ++o) {
      const StreamResult *m = nullptr;
      for (const StreamResult &r : p.record.streams)
        if (r.kind == "material" && r.id == outlets[o]) m = &r;
      // The strings made by shown live until the call ends, so their c_str() pointers hold while
      // snprintf reads them. A failed point shows a dash even where its record has the stream.
      std::snprintf(b, sizeof b, "  %*s  %*s", widths[2 * o], ok && m ? shown(m->t).c_str() : "-",
                    widths[2 * o + 1], ok && m ? shown(m->vfrac).c_str() : "-");
      t += b;
    }
    t += "\n";
  }
  return t;
}

}  // namespace

Sweep parse_sweep(const std::string &arg) {
  Sweep s;
  s.origin = "--sweep " + arg;
  const std::string usage =
      s.origin +
      ": expected FIELD=FROM:TO:N, N values from FROM to TO (N at least 2), e.g. "
      "--sweep block.params.dp=0:40000:5";
  // The split is at the first "=", and one at the very front would leave no field name.
  const std::size_t eq = arg.find('=');
  if (eq == std::string::npos || eq == 0) throw CaseError(usage);
  s.field = arg.substr(0, eq);
  const std::string range = arg.substr(eq + 1);
  const std::size_t c1 = range.find(':'),
                    c2 = c1 == std::string::npos ? c1 : range.find(':', c1 + 1);
  // Exactly two colons are needed: c2 stays npos when either is absent, and the second search
  // refuses a third. "0:40000:5" has them at 1 and 7, giving "0", "40000" and "5".
  if (c2 == std::string::npos || range.find(':', c2 + 1) != std::string::npos)
    throw CaseError(usage);
  const auto from = number(range.substr(0, c1)), to = number(range.substr(c1 + 1, c2 - c1 - 1));
  const std::string count = range.substr(c2 + 1);
  if (!from || !to) throw CaseError(s.origin + ": FROM and TO must be finite numbers");
  char *end = nullptr;
  const long long n = std::strtoll(count.c_str(), &end, 10);
  // A count too large for long long is clamped by strtoll to its largest value, which the upper
  // bound then refuses.
  if (count.empty() || end != count.c_str() + count.size() || n < 2 || n > kMostPoints)
    throw CaseError(s.origin + ": N must be a whole number from 2 to " +
                    std::to_string(kMostPoints) + ", the number of points with both ends");
  s.from = *from;
  s.to = *to;
  s.n = n;
  return s;
}

std::vector<double> sweep_values(const Sweep &s) {
  std::vector<double> v;
  // The ends are taken as given, so rounding cannot shift them. For 0:40000:5 the point k = 1 is 0
  // + 40000 * 1 / 4 = 10000. N of at least 2 keeps the divisor above zero.
  for (std::int64_t k = 0; k < s.n; ++k)
    v.push_back(k == 0         ? s.from
                : k == s.n - 1 ? s.to
                               : s.from + (s.to - s.from) * static_cast<double>(k) /
                                              static_cast<double>(s.n - 1));
  return v;
}

int run_sweep(const std::string &path, const std::vector<Override> &sets, const Sweep &s,
              const std::string &json, const std::string &csv, std::ostream &out,
              std::ostream &err) {
  // Every point's case read and checked before any runs: a value that the case cannot take
  // is refused as the file's own would be, naming the option and the point.
  const std::vector<double> values = sweep_values(s);
  std::vector<Case> cases;
  std::vector<std::string> warnings;
  try {
    const std::string text = case_text(path);
    for (std::size_t k = 0; k < values.size(); ++k) {
      std::vector<Override> o = sets;
      // The swept value joins a fresh copy of SETS, so no point inherits another's value; its
      // origin text lets an error name the option and the point.
      o.push_back(
          {s.field, round_trip(values[k]),
           s.origin + " (point " + std::to_string(k + 1) + ", " + round_trip(values[k]) + ")"});
      cases.push_back(parse_case(text, path, o));
      // A warning common to many points is kept once.
      for (const std::string &w : cases.back().warnings)
        if (std::find(warnings.begin(), warnings.end(), w) == warnings.end()) warnings.push_back(w);
    }
  } catch (const CaseError &e) {
    err << "u3run: " << e.what() << "\n";
    return kExitBadCase;
  }
  for (const std::string &w : warnings) err << "u3run: warning: " << w << "\n";
  // A path given by the caller comes before the case's own, which is read from the first point.
  const std::string json_path = json.empty() ? cases.front().json : json;
  if (!cases.front().report.empty() || !cases.front().svg.empty())
    err << "u3run: the sweep writes no report or spy plot (output.report, output.svg): they are "
           "a single run's\n";

  std::vector<Point> points(values.size());
  std::optional<Estimates> start;  // the last good point's solution
  std::optional<std::size_t> good;
  int status = kExitOk;
  for (std::size_t k = 0; k < values.size(); ++k) {
    Point &p = points[k];
    Case &c = cases[k];
    // The paths are cleared on each point's case, after the sweep has taken its JSON path from the
    // first, so that no point carries an output path into its run.
    c.report.clear();
    c.svg.clear();
    c.json.clear();
    p.value = values[k];
    p.from = good;
    err << "Point " << k + 1 << " of " << values.size() << ": " << s.field << " = "
        << round_trip(values[k])
        << (good ? " (from point " + std::to_string(*good + 1) + "'s solution)"
                 : std::string(" (from the case's estimates)"))
        << "\n";
    // Both of the run's streams are ERR, which leaves OUT to the summary and table. The estimates
    // are null until a point has succeeded.
    p.status = run_case(c, Mode::solve, err, err, {start ? &*start : nullptr, &p.record, true});
    p.results = results_json(c, false, p.record);
    // Only a point that both exited well and converged moves the starting solution on. If point 1
    // succeeds and point 2 fails, point 3 starts from point 1.
    if (p.status == kExitOk && converged(p)) {
      start = solution(p.record);
      good = k;
    } else {
      err << "u3run: point " << k + 1 << " (" << s.field << " = " << round_trip(values[k])
          << ") failed (exit status " << p.status << ")";
      if (k + 1 < values.size())
        err << "; the sweep goes on from "
            << (good ? "point " + std::to_string(*good + 1) + "'s solution"
                     : std::string("the case's estimates"));
      err << "\n";
    }
    // The sweep's status is the largest of its points': 0, 2, 0 gives 2, so a later success does
    // not hide a failure.
    status = std::max(status, p.status);
  }
  std::size_t failed = 0;
  for (const Point &p : points) failed += p.status != kExitOk;
  out << "Sweep of " << s.field << " from " << round_trip(s.from) << " to " << round_trip(s.to)
      << " in " << s.n << " points: " << (points.size() - failed) << " solved"
      << (failed ? ", " + std::to_string(failed) + " failed" : std::string()) << "\n"
      << points_table(s, points);
  // The two files are written independently: a failure of the first is reported and the second is
  // still tried.
  bool written = true;
  if (!json_path.empty() &&
      !write_file_whole(json_path, sweep_json(s, sets, points, status).dump(2) + "\n")) {
    err << "u3run: " << json_path << " could not be written\n";
    written = false;
  }
  if (!csv.empty() && !write_file_whole(csv, csv_text(s, points))) {
    err << "u3run: " << csv << " could not be written\n";
    written = false;
  }
  // An unwritten file raises the status to at least kExitFault, even when every point was solved.
  return written ? status : std::max(status, kExitFault);
}

}  // namespace u3run
