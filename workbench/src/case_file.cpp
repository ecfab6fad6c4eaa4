// case_file.cpp: reading a case file.  The file is checked against the table of its fields
// (case_fields.cpp), then its values are taken into a Case and checked for consistency (known
// components, sound streams, the components' data: component_data.cpp) before anything runs.
#include "case_file.hpp"

#include <nlohmann/json.hpp>
#include <toml++/toml.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>

#include "case_fields.hpp"
#include "component_data.hpp"
#include "nearest.hpp"
#include "u3host_problem.hpp"
#include "u3util.h"

namespace u3run {
namespace {

// Each stream's checks, with WHERE its path in the file.
// " (did you mean ...)" or the case's components IDS, for an unknown one.
std::string unknown_component(const std::string &id, const std::vector<std::string> &ids) {
  return "unknown component '" + id + "'" + suggestion(id, ids, "the case's components");
}

// The flows table is dereferenced without a test, so this relies on parse_case having run the
// field check first. IDS must already hold the IDs of all the case's components. An absent table
// leaves FLOWS empty, which is no fault.
void check_flows(const Checker &c, const toml::table &s, const std::string &where,
                 const std::vector<std::string> &ids,
                 std::vector<std::pair<std::string, double>> &flows) {
  const toml::node *fl = s.get("flows");
  if (!fl) return;
  for (const auto &[key, node] : *fl->as_table()) {
    const std::string id(key.str());
    if (std::find(ids.begin(), ids.end(), id) == ids.end())
      c.fail(&node, where + ".flows." + id, unknown_component(id, ids));
    // TOML has inf and nan as numbers, so the field's kind alone does not rule them out. An
    // integer such as 2 reads as 2.0.
    const double v = node.value_or(0.0);
    if (!std::isfinite(v) || v < 0)
      c.fail(&node, where + ".flows." + id, "a flow must be a number >= 0");
    // A flow of 0 is kept as an entry; data_floor and the check against the block's components
    // both pass over it.
    flows.emplace_back(id, v);
  }
}

// SEEN sets the scope in which an ID must be unique. parse_case passes one set for the components
// and another shared by inlets, outlets and info, so an inlet and an outlet cannot share an ID,
// while a stream and a component can.
void check_id(const Checker &c, const toml::node *n, const std::string &where,
              std::set<std::string> &seen) {
  // A missing ID reads as "" and is refused by the same test as an empty one.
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

// The stream's default precision gives six significant digits: 101325 stays "101325", 1234567
// becomes "1.23457e+06".
std::string shown(double v) {
  std::ostringstream o;
  o << v;
  return o.str();
}

// Runs after check_state and check_flows, since it needs the final T and P and the floor found
// from the flows. It warns only for a field that is present, so the defaults of MaterialStream
// never raise a warning. At most one warning is given for T; P is judged separately.
void warn_implausible(const Checker &c, const toml::table &s, const std::string &where,
                      const MaterialStream &m, double floor, std::vector<std::string> &warnings) {
  // The hint is built only when the value read as degrees Celsius would itself be plausible. For t
  // = 15 it says that 15 °C would be 288.15 K. It is not added to the warning above 5000 K.
  const std::string celsius =
      m.t + 273.15 >= kTlow && m.t + 273.15 <= kThigh
          ? " (" + shown(m.t) + " \u00b0C would be " + shown(m.t + 273.15) + " K)"
          : "";
  // The fixed limits come before the floor, so 15 K is reported as below 20 K, while 25 K passes
  // them and is caught only if the components' data start higher. A floor of 0 cannot trigger the
  // last branch, since check_state has refused T <= 0.
  if (s.get("t") && m.t < kTlow)
    warnings.push_back(c.said(s.get("t"), where + ".t",
                              shown(m.t) + " K is below 20 K: temperatures are in K" + celsius));
  else if (s.get("t") && m.t > kThigh)
    warnings.push_back(
        c.said(s.get("t"), where + ".t", shown(m.t) + " K is above 5000 K: temperatures are in K"));
  else if (s.get("t") && m.t < floor)
    warnings.push_back(c.said(
        s.get("t"), where + ".t",
        shown(m.t) + " K is below the data of every component of the stream (which start at " +
            shown(floor) + " K at the lowest): temperatures are in K" + celsius));
  // A pressure of 5, typed in bar, is read as 5 Pa and warned about. The limits themselves pass:
  // exactly 1000 Pa gives no warning.
  if (s.get("p") && (m.p < kPlow || m.p > kPhigh))
    warnings.push_back(c.said(s.get("p"), where + ".p",
                              shown(m.p) + " Pa is " +
                                  (m.p < kPlow ? "below 1 kPa" : "above 1 GPa") +
                                  ": pressures are in Pa (1 bar = 100000 Pa, 1 kPa = 1000 Pa)"));
}

// The lowest temperature of the vapour-pressure data of the components of
// FLOWS (of all the case's components when none flows): below it, the
// stream lies below every one of its components' data.
double data_floor(const std::vector<std::pair<std::string, double>> &flows,
                  const std::vector<Component> &comps) {
  // Data given in the case take precedence over the databank. A databank name must have been
  // looked up successfully before this point, as parse_case does while reading the components.
  auto lowest = [](const Component &k) {
    const u3host::ComponentData &d = k.given ? *k.given : u3host::component_data(k.data);
    double t = 0;
    // Here t == 0 means that no range has been taken yet; a component without such data therefore
    // returns 0.
    for (const auto &a : d.antoine) t = t == 0 ? a.tmin : std::min(t, a.tmin);
    return t;
  };
  // ANY is kept apart from the value because 0 is a real result. Components starting at 250 K and
  // 180 K give 180; one without data gives 0, which must stay the minimum and so switches the
  // floor warning off for the stream.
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
  // Reached when the stream has no flow above 0, either because none is given or because all are
  // 0.
  if (!any)
    for (const Component &k : comps) {
      const double t = lowest(k);
      floor = any ? std::min(floor, t) : t;
      any = true;
    }
  return floor;
}

// M comes in with its defaults, and these are passed as the fallback, so an absent field leaves
// 298.15 K or 101325 Pa. The message can then only concern a value that was given.
void check_state(const Checker &c, const toml::table &s, const std::string &where,
                 MaterialStream &m) {
  m.t = number(s.get("t"), m.t);
  m.p = number(s.get("p"), m.p);
  if (!std::isfinite(m.t) || m.t <= 0)
    c.fail(s.get("t"), where + ".t", "a temperature must be > 0 K");
  if (!std::isfinite(m.p) || m.p <= 0)
    c.fail(s.get("p"), where + ".p", "a pressure must be > 0 Pa");
}

// The case's tree as JSON: tables as objects, arrays as arrays, numbers, texts and booleans
// as they are, dates and times as their TOML text.
nlohmann::json as_json(const toml::node &n) {
  // Recurses through tables and arrays; every other kind of node is a leaf and ends the recursion.
  if (const toml::table *t = n.as_table()) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto &[key, v] : *t) j[std::string(key.str())] = as_json(v);
    return j;
  }
  if (const toml::array *a = n.as_array()) {
    nlohmann::json j = nlohmann::json::array();
    for (const auto &v : *a) j.push_back(as_json(v));
    return j;
  }
  if (const auto *v = n.as_string()) return v->get();
  // Integers and floating-point numbers are taken separately, so that an integer is not turned
  // into a floating-point number in the JSON.
  if (const auto *v = n.as_integer()) return v->get();
  if (const auto *v = n.as_floating_point()) return v->get();
  if (const auto *v = n.as_boolean()) return v->get();
  std::ostringstream o;
  n.visit([&](auto &&v) {
    // The visitor is compiled for every node type, hence the compile-time test. At run time only
    // dates and times get this far, the other kinds having returned above.
    if constexpr (toml::is_date<decltype(v)> || toml::is_time<decltype(v)> ||
                  toml::is_date_time<decltype(v)>)
      o << v;
  });
  return o.str();
}

}  // namespace

Case parse_case(const std::string &body, const std::string &path,
                const std::vector<Override> &overrides) {
  Origins origins;
  // The checker keeps a pointer to ORIGINS, which is still empty here and is filled by
  // apply_overrides. ORIGINS must therefore outlive the checker.
  Checker c(path, &origins);
  toml::table root;
  try {
    root = toml::parse(body, path);
  } catch (const toml::parse_error &e) {
    std::ostringstream m;
    m << path << ":" << e.source().begin.line << ":" << e.source().begin.column << ": "
      << e.description();
    throw CaseError(m.str());
  }
  // Overrides go in before the field check, so their values meet the same rules as those of the
  // file, and a fault in one is reported with its option.
  apply_overrides(root, overrides, origins);
  // Must come before any value is read: the code below dereferences as_table() and as_array() of
  // required fields and of array elements without testing them.
  c.table(root, "", "");

  Case k;
  k.path = path;
  for (const Override &o : overrides) k.overrides.push_back(o.field + "=" + o.value);
  // Taken from the tree, not from the Case, so defaults filled in later do not appear in it. A
  // number that is not finite is written as null by dump().
  k.fields_json = as_json(root).dump();
  k.title = text(root.get("title"));
  std::set<std::string> comp_ids, stream_ids;
  std::vector<std::string> comp_order;  // the components' IDs in the case's order
  std::size_t i = 0;
  for (const auto &e : *root["components"].as_array()) {
    const toml::table &t = *e.as_table();
    // The index is raised before use, so messages count from 1: the first component is
    // components[1].
    const std::string where = "components[" + std::to_string(++i) + "]";
    check_id(c, t.get("id"), where + ".id", comp_ids);
    comp_order.push_back(text(t.get("id")));
    // When data is a table, text() finds no string and gives "", so comp.data stays empty and
    // comp.given holds the data.
    Component comp{text(t.get("id")), text(t.get("data")), std::nullopt};
    if (const toml::table *given = t["data"].as_table()) {
      comp.given = given_data(c, *given, where + ".data");
      k.components.push_back(std::move(comp));
      continue;
    }
    // Without a databank name the ID in lower case serves as one: "H2O" is looked up as "h2o". The
    // ID itself keeps its case.
    if (comp.data.empty()) {
      comp.data = comp.id;
      std::transform(comp.data.begin(), comp.data.end(), comp.data.begin(),
                     [](unsigned char ch) { return std::tolower(ch); });
    }
    // The lookup is made only to see whether it throws; its result is dropped. The fault is placed
    // on data if that was given, otherwise on the ID from which the name was derived.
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
  if (k.components.empty())
    c.fail(root.get("components"), "components", "a case needs at least one component");

  // Either group may be absent here; the test after the info streams asks for at least one stream
  // in the two together. The components must be complete by now, as flows and floors are checked
  // against them.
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
      const std::string kind = text(t.get("kind")),
                        side = t.get("side") ? text(t.get("side")) : "in";
      if (kind != "heat" && kind != "work")
        c.fail(t.get("kind"), where + ".kind", "expected \"heat\" or \"work\"");
      if (side != "in" && side != "out")
        c.fail(t.get("side"), where + ".side", "expected \"in\" or \"out\"");
      q.work = kind == "work";
      q.outlet = side == "out";
      // An absent value is 0, and a negative one is accepted, unlike a flow.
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
    // The set is new, so only the length and blank rules can fail here: the block may share its ID
    // with a stream or a component.
    check_id(c, blk.get("id"), "block.id", blk_ids);
    k.block_id = text(blk.get("id"));
    k.model = text(blk.get("model"));
    if (k.model.empty()) c.fail(blk.get("model"), "block.model", "empty");
    // An absent list leaves block_components empty, which stands for all components. A list
    // written as [] is therefore refused below, as it would otherwise be read as all of them.
    if (const toml::array *a = blk["components"].as_array()) {
      std::set<std::string> seen;
      for (const auto &e : *a) {
        const std::string id = text(&e);
        if (!comp_ids.count(id)) c.fail(&e, "block.components", unknown_component(id, comp_order));
        if (!seen.insert(id).second) c.fail(&e, "block.components", "'" + id + "' is given twice");
        k.block_components.push_back(id);
      }
      if (k.block_components.empty())
        c.fail(a, "block.components", "a block needs at least one component");
      // A stream may carry only the block's components.
      auto check_stream = [&](const std::vector<MaterialStream> &ss, const char *group) {
        // Streams were stored in the order of the file, so s finds the same stream in the tree,
        // while the message counts from 1: s = 1 reads root[group][1] and says "outlets[2]". A
        // flow of 0 is allowed for a component outside the block.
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
        par.at = c.place(&node);
        auto take = [&](const toml::node &v) {
          if (v.is_string()) {
            par.text = true;
            par.texts.push_back(text(&v));
          } else {
            par.numbers.push_back(v.value_or(0.0));
          }
        };
        if (const toml::array *a = node.as_array()) {
          // The first element sets the type, so an empty array becomes a numeric parameter with no
          // values. A single value is stored as a list of one.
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
    // OUT is written only when the key is present, so the default in Options survives an absent
    // field. Both bounds are allowed values.
    auto integer = [&](const char *key, std::int64_t lo, std::int64_t hi, std::int64_t &out) {
      if (const toml::node *n = o->get(key)) {
        out = n->value_or<std::int64_t>(0);
        if (out < lo || out > hi)
          c.fail(n, std::string("options.") + key,
                 "expected " + std::to_string(lo) + " to " + std::to_string(hi));
      }
    };
    // An absent key leaves the optional empty, which keeps "not given" distinct from any number.
    auto positive = [&](const char *key, std::optional<double> &out) {
      if (const toml::node *n = o->get(key)) {
        out = n->value_or(0.0);
        if (!std::isfinite(*out) || *out <= 0)
          c.fail(n, std::string("options.") + key, "expected a number > 0");
      }
    };
    auto flag = [&](const char *key, std::string &out,
                    void (*n2i)(const int64_t *, int64_t *, int64_t *), const char *names) {
      if (const toml::node *n = o->get(key)) {
        out = text(n);
        // The length is tested first, so a longer text never reaches option_code. The library's
        // own table decides whether the name is known; NAMES serves only the message. The text is
        // stored, not the code.
        if (out.size() > 8 || option_code(out, n2i).second != 0)
          c.fail(n, std::string("options.") + key, std::string("expected ") + names);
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
    // Options holds the tolerance as a plain double, so it is read through an optional, and an
    // absent field keeps the default of 1e-10.
    std::optional<double> tol;
    positive("tolerance", tol);
    if (tol) op.tolerance = *tol;
    if (const toml::node *n = o->get("step_bounds")) {
      const std::string v = text(n);
      if (v != "region" && v != "strict")
        c.fail(n, "options.step_bounds",
               "unknown value '" + v + "'" + suggestion(v, {"region", "strict"}, "the values"));
      // "region" gives the same result as leaving the field out.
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
    // An empty path in Options' sibling fields means no output, so one written out as "" is
    // refused instead of being taken as absent.
    for (const char *key : {"report", "svg", "json"})
      if (const toml::node *n = o->get(key); n && text(n).empty())
        c.fail(n, std::string("output.") + key, "an empty path");
  }
  return k;
}

std::pair<std::int64_t, std::int64_t> option_code(const std::string &name,
                                                  void (*n2i)(const int64_t *, int64_t *,
                                                              int64_t *)) {
  // The packed words are held in a local so that the pointer passed to N2I stays valid during the
  // call.
  const auto w = u3host::packed_text(name, 2);
  std::int64_t ival = 0, ierr = 0;
  n2i(w.data(), &ival, &ierr);
  return {ival, ierr};
}

std::string case_text(const std::string &path) {
  // Binary mode keeps the bytes as they are, without translating line ends. An empty file gives ""
  // and is not an error at this point.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw CaseError(path + ": cannot be read");
  std::ostringstream body;
  body << in.rdbuf();
  return body.str();
}

Case read_case(const std::string &path, const std::vector<Override> &overrides) {
  return parse_case(case_text(path), path, overrides);
}

}  // namespace u3run
