// case_fields.cpp: the table of the case file's fields, the walk of a file's tree against it,
// and --help's text of it.
#include "case_fields.hpp"

#include <algorithm>
#include <sstream>
#include <string_view>
#include <vector>

#include "nearest.hpp"

namespace u3run {
namespace {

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
    {"components[].data.rho_liq", Kind::number, false,
     "liquid density, kg/m3 (default 0: the flash takes 1000)"},
    {"components[].data.antoine", Kind::tables, true,
     "Antoine sets: log10(P/bar) = a - b/(T/K + c) from tmin to tmax"},
    {"components[].data.antoine[].a", Kind::number, true, "Antoine a"},
    {"components[].data.antoine[].b", Kind::number, true, "Antoine b, K (> 0)"},
    {"components[].data.antoine[].c", Kind::number, true, "Antoine c, K (tmin + c > 0)"},
    {"components[].data.antoine[].tmin", Kind::number, true,
     "lower end of the set's range, K (> 0)"},
    {"components[].data.antoine[].tmax", Kind::number, true,
     "upper end of the set's range, K (> tmin)"},
    {"components[].data.cp", Kind::table, true,
     "ideal-gas heat capacity: constant, or shomate with tmin and tmax"},
    {"components[].data.cp.constant", Kind::number, false,
     "constant heat capacity, J/(mol K), > 0"},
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
    {"options.form", Kind::integer, false,
     "EO stream form: 0 component flows (default), 1 to 3 fractions"},
    {"options.overall_balance", Kind::boolean, false,
     "the overall mass balance with the component ones (default true)"},
    {"options.numflg", Kind::text, false,
     "numerical derivatives: \"NO\" (default), \"PARTIAL\", \"FULL\""},
    {"options.cmpflg", Kind::text, false,
     "comparison with numerical ones: \"NO\" (default), \"SPAT\", \"DERIV\", \"ALL\""},
    {"options.persiz", Kind::number, false, "perturbation multiplier (default 1e-6)"},
    {"options.zertol", Kind::number, false,
     "zero tolerance of the numerical pattern (default 1e-8)"},
    {"options.imovez", Kind::text, false,
     "move zero values before perturbing: \"YES\" (default) or \"NO\""},
    {"options.zmvtol", Kind::number, false, "amount a zero value is moved by (default 0.01)"},
    {"options.cjrtol", Kind::number, false,
     "relative threshold of the Jacobian comparison (default 0.01)"},
    {"options.cjztol", Kind::number, false,
     "absolute-relative switch of the Jacobian comparison (default 1e-6)"},
    {"options.diagnostics", Kind::integer, false, "diagnostic level, 0 to 9 (default 4)"},
    {"options.print", Kind::integer, false,
     "print level of the comparison reports, 0 to 9 (default 5)"},
    {"options.fixed", Kind::texts, false, "variables to fix, by name"},
    {"options.free", Kind::texts, false, "variables to free, by name"},
    {"options.max_iterations", Kind::integer, false, "Newton iterations at most (default 50)"},
    {"options.tolerance", Kind::number, false,
     "convergence tolerance of the weighted residual norm (default 1e-10)"},
    {"options.step_bounds", Kind::text, false,
     "\"region\" (default): a trust region that starts at the step bounds and widens or shrinks; "
     "\"strict\": "
     "every step within them"},
    {"output", Kind::table, false, "where the results go"},
    {"output.report", Kind::text, false, "report file (default: none)"},
    {"output.svg", Kind::text, false, "SVG spy plot of the patterns (default: none)"},
    {"output.json", Kind::text, false,
     "JSON results of the run, or the summary of `check` (default: none)"},
};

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

}  // namespace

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

std::string Checker::said(const toml::node *at, const std::string &where,
                          const std::string &what) const {
  std::ostringstream m;
  if (at && origins_)
    if (const auto o = origins_->find(at); o != origins_->end()) {
      m << o->second << ": " << where << ": " << what;
      return m.str();
    }
  m << path_;
  if (at && at->source().begin.line > 0)
    m << ":" << at->source().begin.line << ":" << at->source().begin.column;
  m << ": " << where << ": " << what;
  return m.str();
}

std::string Checker::place(const toml::node *at) const {
  if (at && origins_)
    if (const auto o = origins_->find(at); o != origins_->end()) return o->second;
  return path_ + ":" + std::to_string(at ? at->source().begin.line : 0);
}

bool Checker::fits(const toml::node &n, Kind k) const {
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
             (n.is_array() &&
              (n.as_array()->empty() || n.as_array()->is_homogeneous(toml::node_type::string) ||
               std::all_of(n.as_array()->begin(), n.as_array()->end(),
                           [](const toml::node &e) { return e.is_number(); })));
  }
  return false;
}

void Checker::table(const toml::table &t, const std::string &pattern,
                    const std::string &where) const {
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
