// case_file.cpp: reading a case file.  The fields of the format are stated
// once, in the table kFields: the check of the file (unknown field, wrong
// type, missing field) walks the TOML tree against it, and --help prints it.
// The values are then taken into a Case and checked for consistency (known
// components, sound streams) before anything runs.
#include "case_file.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>

#include <toml++/toml.h>

#include "engine.hpp"
#include "nearest.hpp"
#include "u3host_problem.hpp"
#include "u3util.h"

namespace u3run {
namespace {

enum class Kind { text, number, integer, boolean, table, tables, texts, numbers, text_or_table, param };

struct Field {
  const char *path;  // "[]" an element of an array of tables, "*" any key
  Kind kind;
  bool required;
  const char *help;
};

constexpr Field kFields[] = {
    {"title", Kind::text, false, "one line naming the case"},
    {"components", Kind::tables, true, "the problem's components, in their order"},
    {"components[].id", Kind::text, true, "component ID, 1 to 8 characters"},
    {"components[].data", Kind::text_or_table, false,
     "databank name (default: the ID in lower case), or the component's data as a table"},
    {"components[].data.mw", Kind::number, true, "molar mass, g/mol (= kg/kmol), > 0"},
    {"components[].data.tb", Kind::number, false, "normal boiling point, K (default 0: none)"},
    {"components[].data.dhvap", Kind::number, false,
     "heat of vaporisation at tb, kJ/mol (default 0: from the highest Antoine set)"},
    {"components[].data.rho_liq", Kind::number, false, "liquid density, kg/m3 (default 0: the flash takes 1000)"},
    {"components[].data.antoine", Kind::tables, true,
     "Antoine sets: log10(P/bar) = a - b/(T/K + c) from tmin to tmax"},
    {"components[].data.antoine[].a", Kind::number, true, "Antoine a"},
    {"components[].data.antoine[].b", Kind::number, true, "Antoine b, K (> 0)"},
    {"components[].data.antoine[].c", Kind::number, true, "Antoine c, K (tmin + c > 0)"},
    {"components[].data.antoine[].tmin", Kind::number, true, "lower end of the set's range, K (> 0)"},
    {"components[].data.antoine[].tmax", Kind::number, true, "upper end of the set's range, K (> tmin)"},
    {"components[].data.cp", Kind::table, true, "ideal-gas heat capacity: constant, or shomate with tmin and tmax"},
    {"components[].data.cp.constant", Kind::number, false, "constant heat capacity, J/(mol K), > 0"},
    {"components[].data.cp.shomate", Kind::numbers, false,
     "Shomate A, B, C, D, E: Cp/(J/(mol K)) = A + B u + C u^2 + D u^3 + E/u^2, u = T/(1000 K)"},
    {"components[].data.cp.tmin", Kind::number, false, "lower end of the Shomate fit's range, K"},
    {"components[].data.cp.tmax", Kind::number, false, "upper end of the Shomate fit's range, K"},
    {"inlets", Kind::tables, false, "inlet material streams"},
    {"inlets[].id", Kind::text, true, "stream ID, 1 to 8 characters"},
    {"inlets[].t", Kind::number, true, "temperature, K"},
    {"inlets[].p", Kind::number, true, "pressure, Pa"},
    {"inlets[].flows", Kind::table, true, "component molar flows, kmol/s, by component ID"},
    {"inlets[].flows.*", Kind::number, false, "flow of that component, kmol/s (>= 0)"},
    {"outlets", Kind::tables, false, "outlet material streams, with estimates"},
    {"outlets[].id", Kind::text, true, "stream ID"},
    {"outlets[].t", Kind::number, false, "temperature estimate, K (default 298.15)"},
    {"outlets[].p", Kind::number, false, "pressure estimate, Pa (default 101325)"},
    {"outlets[].flows", Kind::table, false, "flow estimates, kmol/s (default 0)"},
    {"outlets[].flows.*", Kind::number, false, "flow estimate of that component"},
    {"info", Kind::tables, false, "information streams"},
    {"info[].id", Kind::text, true, "stream ID"},
    {"info[].kind", Kind::text, true, "\"heat\" (a duty) or \"work\""},
    {"info[].side", Kind::text, false, "\"in\" (default) or \"out\""},
    {"info[].value", Kind::number, true, "duty or work, W (an estimate for an outlet)"},
    {"block", Kind::table, true, "the block"},
    {"block.id", Kind::text, true, "block ID, 1 to 8 characters"},
    {"block.model", Kind::text, true, "a built-in model's name, or the path of a model's library"},
    {"block.components", Kind::texts, false, "the block's components (IDs; default: all)"},
    {"block.params", Kind::table, false, "the model's parameters, by the model's names"},
    {"block.params.*", Kind::param, false, "a number, a text, or a list of either"},
    {"options", Kind::table, false, "options of the run"},
    {"options.form", Kind::integer, false, "EO stream form: 0 component flows (default), 1 to 3 fractions"},
    {"options.overall_balance", Kind::boolean, false, "the overall mass balance with the component ones (default true)"},
    {"options.numflg", Kind::text, false, "numerical derivatives: \"NO\" (default), \"PARTIAL\", \"FULL\""},
    {"options.cmpflg", Kind::text, false, "comparison with numerical ones: \"NO\" (default), \"SPAT\", \"DERIV\", \"ALL\""},
    {"options.persiz", Kind::number, false, "perturbation multiplier (default 1e-6)"},
    {"options.zertol", Kind::number, false, "zero tolerance of the numerical pattern (default 1e-8)"},
    {"options.imovez", Kind::text, false, "move zero values before perturbing: \"YES\" (default) or \"NO\""},
    {"options.zmvtol", Kind::number, false, "amount a zero value is moved by (default 0.01)"},
    {"options.cjrtol", Kind::number, false, "relative threshold of the Jacobian comparison (default 0.01)"},
    {"options.cjztol", Kind::number, false, "absolute-relative switch of the Jacobian comparison (default 1e-6)"},
    {"options.diagnostics", Kind::integer, false, "diagnostic level, 0 to 9 (default 4)"},
    {"options.print", Kind::integer, false, "print level of the comparison reports, 0 to 9 (default 5)"},
    {"options.fixed", Kind::texts, false, "variables to fix, by name"},
    {"options.free", Kind::texts, false, "variables to free, by name"},
    {"options.max_iterations", Kind::integer, false, "Newton iterations at most (default 50)"},
    {"options.tolerance", Kind::number, false, "convergence tolerance of the weighted residual norm (default 1e-10)"},
    {"options.step_bounds", Kind::text, false,
     "\"region\" (default): a trust region that starts at the step bounds and widens or shrinks; \"strict\": "
     "every step within them"},
    {"output", Kind::table, false, "where the results go"},
    {"output.report", Kind::text, false, "report file (default: none)"},
    {"output.svg", Kind::text, false, "SVG spy plot of the patterns (default: none)"},
    {"output.json", Kind::text, false, "JSON summary of `check` (default: none)"},
};

const char *kind_name(Kind k) {
  switch (k) {
    case Kind::text: return "a text";
    case Kind::number: return "a number";
    case Kind::integer: return "an integer";
    case Kind::boolean: return "true or false";
    case Kind::table: return "a table";
    case Kind::tables: return "an array of tables";
    case Kind::texts: return "an array of texts";
    case Kind::numbers: return "an array of numbers";
    case Kind::text_or_table: return "a text or a table";
    case Kind::param: return "a number, a text, or an array of numbers or of texts";
  }
  return "";
}

const Field *field(const std::string &pattern) {
  for (const auto &f : kFields)
    if (pattern == f.path) return &f;
  return nullptr;
}

// The keys of the fields under PREFIX ("" the top level, else a path and a dot).
std::vector<std::string> keys_under(const std::string &prefix) {
  std::vector<std::string> keys;
  for (const auto &f : kFields) {
    const std::string p = f.path;
    if (p.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string rest = p.substr(prefix.size());
    if (!rest.empty() && rest.find_first_of(".[*") == std::string::npos) keys.push_back(rest);
  }
  return keys;
}

class Checker {
 public:
  explicit Checker(std::string path) : path_(std::move(path)) {}

  [[noreturn]] void fail(const toml::node *at, const std::string &where, const std::string &what) const {
    throw CaseError(said(at, where, what));
  }
  // "FILE:LINE:COLUMN: WHERE: WHAT".
  std::string said(const toml::node *at, const std::string &where, const std::string &what) const {
    std::ostringstream m;
    m << path_;
    if (at && at->source().begin.line > 0)
      m << ":" << at->source().begin.line << ":" << at->source().begin.column;
    m << ": " << where << ": " << what;
    return m.str();
  }

  bool fits(const toml::node &n, Kind k) const {
    switch (k) {
      case Kind::text: return n.is_string();
      case Kind::number: return n.is_number();
      case Kind::integer: return n.is_integer();
      case Kind::boolean: return n.is_boolean();
      case Kind::table: return n.is_table();
      case Kind::tables: return n.is_array_of_tables() || (n.is_array() && n.as_array()->empty());
      case Kind::texts: return n.is_array() && n.as_array()->is_homogeneous(toml::node_type::string);
      case Kind::numbers:
        return n.is_array() && std::all_of(n.as_array()->begin(), n.as_array()->end(),
                                           [](const toml::node &e) { return e.is_number(); });
      case Kind::text_or_table: return n.is_string() || n.is_table();
      case Kind::param:
        return n.is_number() || n.is_string() ||
               (n.is_array() && (n.as_array()->empty() || n.as_array()->is_homogeneous(toml::node_type::string) ||
                                 std::all_of(n.as_array()->begin(), n.as_array()->end(),
                                             [](const toml::node &e) { return e.is_number(); })));
    }
    return false;
  }

  // The table at PATTERN (shown as WHERE): each key known and of its kind,
  // each required key present.
  void table(const toml::table &t, const std::string &pattern, const std::string &where) const {
    const std::string prefix = pattern.empty() ? "" : pattern + ".";
    const std::string shown = where.empty() ? "" : where + ".";
    for (const auto &[key, node] : t) {
      const std::string k(key.str());
      const Field *f = field(prefix + k);
      std::string child = prefix + k;
      if (!f) {
        f = field(prefix + "*");
        child = prefix + "*";
      }
      if (!f) fail(&node, shown + k, "unknown field" + suggestion(k, keys_under(prefix)));
      if (!fits(node, f->kind)) fail(&node, shown + k, std::string("expected ") + kind_name(f->kind));
      if (f->kind == Kind::table || (f->kind == Kind::text_or_table && node.is_table()))
        table(*node.as_table(), child, shown + k);
      if (f->kind == Kind::tables) {
        std::size_t i = 0;
        for (const auto &e : *node.as_array())
          table(*e.as_table(), child + "[]", shown + k + "[" + std::to_string(++i) + "]");
      }
    }
    for (const auto &f : kFields) {
      const std::string p = f.path;
      if (!f.required || p.compare(0, prefix.size(), prefix) != 0) continue;
      const std::string rest = p.substr(prefix.size());
      if (rest.find_first_of(".[*") != std::string::npos) continue;
      if (!t.contains(rest)) fail(&t, shown + rest, "missing field");
    }
  }

  const std::string &path() const { return path_; }

 private:
  std::string path_;
};

std::string text(const toml::node *n) { return n ? n->value_or(std::string()) : std::string(); }
double number(const toml::node *n, double dflt) { return n ? n->value_or(dflt) : dflt; }

// Each stream's checks, with WHERE its path in the file.
// " (did you mean ...)" or the case's components IDS, for an unknown one.
std::string unknown_component(const std::string &id, const std::vector<std::string> &ids) {
  return "unknown component '" + id + "'" + suggestion(id, ids, "the case's components");
}

void check_flows(const Checker &c, const toml::table &s, const std::string &where, const std::vector<std::string> &ids,
                 std::vector<std::pair<std::string, double>> &flows) {
  const toml::node *fl = s.get("flows");
  if (!fl) return;
  for (const auto &[key, node] : *fl->as_table()) {
    const std::string id(key.str());
    if (std::find(ids.begin(), ids.end(), id) == ids.end())
      c.fail(&node, where + ".flows." + id, unknown_component(id, ids));
    const double v = node.value_or(0.0);
    if (!std::isfinite(v) || v < 0) c.fail(&node, where + ".flows." + id, "a flow must be a number >= 0");
    flows.emplace_back(id, v);
  }
}

void check_id(const Checker &c, const toml::node *n, const std::string &where, std::set<std::string> &seen) {
  const std::string id = text(n);
  if (id.empty() || id.size() > 8 || id.find(' ') != std::string::npos)
    c.fail(n, where, "an ID is 1 to 8 characters without blanks");
  if (!seen.insert(id).second) c.fail(n, where, "the ID '" + id + "' is given twice");
}

// Pressures and temperatures that are allowed but hardly meant: beyond 1 kPa
// to 1 GPa, or 20 to 5000 K, or below the lowest temperature of every one of
// the stream's components' vapour-pressure data (FLOOR, 0 for none), as a
// pressure typed in bar or a temperature in degrees Celsius would be.
constexpr double kPlow = 1.0e3, kPhigh = 1.0e9, kTlow = 20.0, kThigh = 5000.0;

std::string shown(double v) {
  std::ostringstream o;
  o << v;
  return o.str();
}

void warn_implausible(const Checker &c, const toml::table &s, const std::string &where, const MaterialStream &m,
                      double floor, std::vector<std::string> &warnings) {
  const std::string celsius = m.t + 273.15 >= kTlow && m.t + 273.15 <= kThigh
                                  ? " (" + shown(m.t) + " \u00b0C would be " + shown(m.t + 273.15) + " K)"
                                  : "";
  if (s.get("t") && m.t < kTlow)
    warnings.push_back(c.said(s.get("t"), where + ".t", shown(m.t) + " K is below 20 K: temperatures are in K" + celsius));
  else if (s.get("t") && m.t > kThigh)
    warnings.push_back(c.said(s.get("t"), where + ".t", shown(m.t) + " K is above 5000 K: temperatures are in K"));
  else if (s.get("t") && m.t < floor)
    warnings.push_back(c.said(s.get("t"), where + ".t",
                              shown(m.t) + " K is below the data of every component of the stream (which start at " +
                                  shown(floor) + " K at the lowest): temperatures are in K" + celsius));
  if (s.get("p") && (m.p < kPlow || m.p > kPhigh))
    warnings.push_back(c.said(s.get("p"), where + ".p",
                              shown(m.p) + " Pa is " + (m.p < kPlow ? "below 1 kPa" : "above 1 GPa") +
                                  ": pressures are in Pa (1 bar = 100000 Pa, 1 kPa = 1000 Pa)"));
}

// The lowest temperature of the vapour-pressure data of the components of
// FLOWS (of all the case's components when none flows): below it, the
// stream lies below every one of its components' data.
double data_floor(const std::vector<std::pair<std::string, double>> &flows, const std::vector<Component> &comps) {
  auto lowest = [](const Component &k) {
    const u3host::ComponentData &d = k.given ? *k.given : u3host::component_data(k.data);
    double t = 0;
    for (const auto &a : d.antoine) t = t == 0 ? a.tmin : std::min(t, a.tmin);
    return t;
  };
  double floor = 0;
  bool any = false;
  for (const auto &[id, v] : flows)
    if (v > 0)
      for (const Component &k : comps)
        if (k.id == id) {
          const double t = lowest(k);
          floor = any ? std::min(floor, t) : t;
          any = true;
        }
  if (!any)
    for (const Component &k : comps) {
      const double t = lowest(k);
      floor = any ? std::min(floor, t) : t;
      any = true;
    }
  return floor;
}

void check_state(const Checker &c, const toml::table &s, const std::string &where, MaterialStream &m) {
  m.t = number(s.get("t"), m.t);
  m.p = number(s.get("p"), m.p);
  if (!std::isfinite(m.t) || m.t <= 0) c.fail(s.get("t"), where + ".t", "a temperature must be > 0 K");
  if (!std::isfinite(m.p) || m.p <= 0) c.fail(s.get("p"), where + ".p", "a pressure must be > 0 Pa");
}

// A component's data given as a table at WHERE (its fields' kinds already
// checked), in the stand-in's units, refused with the field the stand-in
// finds at fault.
u3host::ComponentData given_data(const Checker &c, const toml::table &t, const std::string &where) {
  u3host::ComponentData d;
  d.mw = number(t.get("mw"), 0.0);
  d.tb = number(t.get("tb"), 0.0);
  d.dhvap = number(t.get("dhvap"), 0.0) * 1.0e6;  // kJ/mol -> J/kmol, as the data files are read
  d.rho_liq = number(t.get("rho_liq"), 0.0);
  const toml::array &sets = *t.get("antoine")->as_array();
  for (const auto &e : sets) {
    const toml::table &a = *e.as_table();
    d.antoine.push_back({number(a.get("a"), 0.0), number(a.get("b"), 0.0), number(a.get("c"), 0.0),
                         number(a.get("tmin"), 0.0), number(a.get("tmax"), 0.0)});
  }
  const toml::table &cp = *t.get("cp")->as_table();
  const toml::node *constant = cp.get("constant");
  const toml::array *shomate = cp.get("shomate") ? cp.get("shomate")->as_array() : nullptr;
  const std::string at_cp = where + ".cp";
  if ((constant != nullptr) == (shomate != nullptr))
    c.fail(&cp, at_cp, "give either constant or shomate");
  if (constant) {
    for (const char *key : {"tmin", "tmax"})
      if (cp.get(key)) c.fail(cp.get(key), at_cp + "." + key, "a range belongs to a Shomate fit only");
    d.cp[0] = number(constant, 0.0);
  } else {
    if (shomate->size() != 5) c.fail(shomate, at_cp + ".shomate", "expected the five coefficients A, B, C, D, E");
    for (const char *key : {"tmin", "tmax"})
      if (!cp.get(key)) c.fail(&cp, at_cp + "." + key, "missing field (the Shomate fit's range)");
    d.shomate = true;
    for (std::size_t i = 0; i < 5; ++i) d.cp[i] = number(shomate->get(i), 0.0);
    d.cp_tmin = number(cp.get("tmin"), 0.0);
    d.cp_tmax = number(cp.get("tmax"), 0.0);
  }
  const auto fault = u3host::component_data_fault(d);
  if (!fault) return d;
  // The stand-in's name of the field, as the case file names it.
  std::string field = fault->field;
  const toml::node *node = nullptr;
  if (field.rfind("antoine[", 0) == 0) {
    const std::size_t k = std::stoul(field.substr(8)), dot = field.find('.');
    node = sets.get(k - 1)->as_table()->get(field.substr(dot + 1));
  } else if (field.rfind("cp[", 0) == 0) {
    const std::size_t k = std::stoul(field.substr(3));
    node = constant ? constant : shomate->get(k - 1);
    field = constant ? "cp.constant" : "cp.shomate[" + std::to_string(k) + "]";
  } else if (field == "cp_tmin" || field == "cp_tmax") {
    const std::string key = field.substr(3);  // "tmin", "tmax"
    node = cp.get(key);
    field = "cp." + key;
  } else {
    node = t.get(field);
  }
  c.fail(node ? node : &t, where + "." + field, fault->what);
}

}  // namespace

Case parse_case(const std::string &body, const std::string &path) {
  Checker c(path);
  toml::table root;
  try {
    root = toml::parse(body, path);
  } catch (const toml::parse_error &e) {
    std::ostringstream m;
    m << path << ":" << e.source().begin.line << ":" << e.source().begin.column << ": " << e.description();
    throw CaseError(m.str());
  }
  c.table(root, "", "");

  Case k;
  k.path = path;
  k.title = text(root.get("title"));
  std::set<std::string> comp_ids, stream_ids;
  std::vector<std::string> comp_order;  // the components' IDs in the case's order
  std::size_t i = 0;
  for (const auto &e : *root["components"].as_array()) {
    const toml::table &t = *e.as_table();
    const std::string where = "components[" + std::to_string(++i) + "]";
    check_id(c, t.get("id"), where + ".id", comp_ids);
    comp_order.push_back(text(t.get("id")));
    Component comp{text(t.get("id")), text(t.get("data")), std::nullopt};
    if (const toml::table *given = t["data"].as_table()) {
      comp.given = given_data(c, *given, where + ".data");
      k.components.push_back(std::move(comp));
      continue;
    }
    if (comp.data.empty()) {
      comp.data = comp.id;
      std::transform(comp.data.begin(), comp.data.end(), comp.data.begin(), [](unsigned char ch) { return std::tolower(ch); });
    }
    try {
      u3host::component_data(comp.data);
    } catch (const std::invalid_argument &) {
      c.fail(t.get("data") ? t.get("data") : t.get("id"), where + (t.get("data") ? ".data" : ".id"),
             "unknown component '" + comp.data + "' (not in the databank, " +
                 (std::filesystem::path(u3host::data_directory()) / "components.csv").string() +
                 "; give its name there as data = \"NAME\", or its data as a table)");
    }
    k.components.push_back(comp);
  }
  if (k.components.empty()) c.fail(root.get("components"), "components", "a case needs at least one component");

  for (const char *group : {"inlets", "outlets"}) {
    const toml::array *a = root[group].as_array();
    if (!a) continue;
    i = 0;
    for (const auto &e : *a) {
      const toml::table &t = *e.as_table();
      const std::string where = std::string(group) + "[" + std::to_string(++i) + "]";
      MaterialStream m;
      check_id(c, t.get("id"), where + ".id", stream_ids);
      m.id = text(t.get("id"));
      check_state(c, t, where, m);
      check_flows(c, t, where, comp_order, m.flows);
      warn_implausible(c, t, where, m, data_floor(m.flows, k.components), k.warnings);
      (group[0] == 'i' ? k.inlets : k.outlets).push_back(m);
    }
  }
  if (const toml::array *a = root["info"].as_array()) {
    i = 0;
    for (const auto &e : *a) {
      const toml::table &t = *e.as_table();
      const std::string where = "info[" + std::to_string(++i) + "]";
      InfoStream q;
      check_id(c, t.get("id"), where + ".id", stream_ids);
      q.id = text(t.get("id"));
      const std::string kind = text(t.get("kind")), side = t.get("side") ? text(t.get("side")) : "in";
      if (kind != "heat" && kind != "work") c.fail(t.get("kind"), where + ".kind", "expected \"heat\" or \"work\"");
      if (side != "in" && side != "out") c.fail(t.get("side"), where + ".side", "expected \"in\" or \"out\"");
      q.work = kind == "work";
      q.outlet = side == "out";
      q.value = number(t.get("value"), 0.0);
      if (!std::isfinite(q.value)) c.fail(t.get("value"), where + ".value", "not a finite number");
      k.info.push_back(q);
    }
  }
  if (k.inlets.empty() && k.outlets.empty())
    c.fail(&root, "inlets", "a block needs at least one material stream");

  const toml::table &blk = *root["block"].as_table();
  {
    std::set<std::string> blk_ids;
    check_id(c, blk.get("id"), "block.id", blk_ids);
    k.block_id = text(blk.get("id"));
    k.model = text(blk.get("model"));
    if (k.model.empty()) c.fail(blk.get("model"), "block.model", "empty");
    if (const toml::array *a = blk["components"].as_array()) {
      std::set<std::string> seen;
      for (const auto &e : *a) {
        const std::string id = text(&e);
        if (!comp_ids.count(id)) c.fail(&e, "block.components", unknown_component(id, comp_order));
        if (!seen.insert(id).second) c.fail(&e, "block.components", "'" + id + "' is given twice");
        k.block_components.push_back(id);
      }
      if (k.block_components.empty()) c.fail(a, "block.components", "a block needs at least one component");
      // A stream may carry only the block's components.
      auto check_stream = [&](const std::vector<MaterialStream> &ss, const char *group) {
        for (std::size_t s = 0; s < ss.size(); ++s)
          for (const auto &[id, v] : ss[s].flows)
            if (v != 0 && !seen.count(id))
              c.fail(root[group][s]["flows"][id].node(),
                     std::string(group) + "[" + std::to_string(s + 1) + "].flows." + id,
                     "component '" + id + "' is not one of the block's components");
      };
      check_stream(k.inlets, "inlets");
      check_stream(k.outlets, "outlets");
    }
    if (const toml::table *p = blk["params"].as_table()) {
      for (const auto &[key, node] : *p) {
        Param par;
        par.line = node.source().begin.line;
        auto take = [&](const toml::node &v) {
          if (v.is_string()) {
            par.text = true;
            par.texts.push_back(text(&v));
          } else {
            par.numbers.push_back(v.value_or(0.0));
          }
        };
        if (const toml::array *a = node.as_array()) {
          par.text = !a->empty() && (*a)[0].is_string();
          for (const auto &v : *a) take(v);
        } else {
          take(node);
        }
        k.params.emplace(std::string(key.str()), par);
      }
    }
  }

  if (const toml::table *o = root["options"].as_table()) {
    Options &op = k.options;
    auto integer = [&](const char *key, std::int64_t lo, std::int64_t hi, std::int64_t &out) {
      if (const toml::node *n = o->get(key)) {
        out = n->value_or<std::int64_t>(0);
        if (out < lo || out > hi)
          c.fail(n, std::string("options.") + key, "expected " + std::to_string(lo) + " to " + std::to_string(hi));
      }
    };
    auto positive = [&](const char *key, std::optional<double> &out) {
      if (const toml::node *n = o->get(key)) {
        out = n->value_or(0.0);
        if (!std::isfinite(*out) || *out <= 0) c.fail(n, std::string("options.") + key, "expected a number > 0");
      }
    };
    auto flag = [&](const char *key, std::string &out, void (*n2i)(const int64_t *, int64_t *, int64_t *),
                    const char *names) {
      if (const toml::node *n = o->get(key)) {
        out = text(n);
        if (out.size() > 8 || option_code(out, n2i).second != 0) c.fail(n, std::string("options.") + key, std::string("expected ") + names);
      }
    };
    integer("form", 0, 3, op.form);
    if (const toml::node *n = o->get("overall_balance")) op.overall_balance = n->value_or(true);
    flag("numflg", op.numflg, U3NU_N2I_NUMFLG, "\"NO\", \"PARTIAL\" or \"FULL\"");
    flag("cmpflg", op.cmpflg, U3NU_N2I_CMPFLG, "\"NO\", \"SPAT\", \"DERIV\" or \"ALL\"");
    flag("imovez", op.imovez, U3NU_N2I_IMOVEZ, "\"YES\" or \"NO\"");
    positive("persiz", op.persiz);
    positive("zertol", op.zertol);
    positive("zmvtol", op.zmvtol);
    positive("cjrtol", op.cjrtol);
    positive("cjztol", op.cjztol);
    integer("diagnostics", 0, 9, op.kdiag);
    integer("print", 0, 9, op.print);
    integer("max_iterations", 1, 10000, op.max_iterations);
    std::optional<double> tol;
    positive("tolerance", tol);
    if (tol) op.tolerance = *tol;
    if (const toml::node *n = o->get("step_bounds")) {
      const std::string v = text(n);
      if (v != "region" && v != "strict")
        c.fail(n, "options.step_bounds",
               "unknown value '" + v + "'" + suggestion(v, {"region", "strict"}, "the values") );
      op.strict_steps = v == "strict";
    }
    for (auto [key, out] : {std::pair{"fixed", &op.fixed}, std::pair{"free", &op.free}})
      if (const toml::array *a = (*o)[key].as_array())
        for (const auto &e : *a) out->push_back(text(&e));
  }
  if (const toml::table *o = root["output"].as_table()) {
    k.report = text(o->get("report"));
    k.svg = text(o->get("svg"));
    k.json = text(o->get("json"));
    for (const char *key : {"report", "svg", "json"})
      if (const toml::node *n = o->get(key); n && text(n).empty())
        c.fail(n, std::string("output.") + key, "an empty path");
  }
  return k;
}

std::pair<std::int64_t, std::int64_t> option_code(const std::string &name,
                                                 void (*n2i)(const int64_t *, int64_t *, int64_t *)) {
  const auto w = packed(name, 2);
  std::int64_t ival = 0, ierr = 0;
  n2i(w.data(), &ival, &ierr);
  return {ival, ierr};
}

Case read_case(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw CaseError(path + ": cannot be read");
  std::ostringstream body;
  body << in.rdbuf();
  return parse_case(body.str(), path);
}

std::string case_schema_text() {
  std::ostringstream s;
  std::size_t width = 0;
  for (const auto &f : kFields) width = std::max(width, std::string_view(f.path).size() + 1);
  for (const auto &f : kFields) {
    std::string p = f.path;
    s << "  " << p << std::string(width - p.size(), ' ') << kind_name(f.kind)
      << (f.required ? ", required" : "") << ": " << f.help << "\n";
  }
  return s.str();
}

}  // namespace u3run
