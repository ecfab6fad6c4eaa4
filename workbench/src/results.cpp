// results.cpp: the JSON document of a run.  Numbers are nlohmann-json's doubles, written so
// that they read back to the same value; one that is not finite is null.
#include "results.hpp"

#include <cmath>

#include "analysis.hpp"
#include "u3run_model.h"

namespace u3run {
namespace {

using json = nlohmann::ordered_json;

json number(double v) { return std::isfinite(v) ? json(v) : json(nullptr); }
json text_or_null(const std::string &s) { return s.empty() ? json(nullptr) : json(s); }

json case_json(const Case &c) {
  json j = {{"path", c.path}, {"title", c.title}, {"overrides", c.overrides}};
  j["fields"] = c.fields_json.empty() ? json(nullptr) : json::parse(c.fields_json);
  return j;
}

json model_json(const Case &c, const RunRecord &r) {
  json j = {{"block", c.block_id},
            {"model", c.model},
            {"library", text_or_null(r.library)},
            {"analytic_derivatives", r.analytic},
            {"interface_version", U3RUN_MODEL_VERSION}};
  json comps = json::array();
  if (c.block_components.empty())
    for (const Component &k : c.components) comps.push_back(k.id);
  else
    comps = c.block_components;
  j["components"] = comps;
  if (r.sizes)
    j["sizes"] = {{"nys", r.sizes->nys},
                  {"nyown", r.sizes->nyown},
                  {"ny", r.sizes->nys + r.sizes->nyown},
                  {"neq", r.sizes->neq},
                  {"nzmax", r.sizes->nzmax}};
  else
    j["sizes"] = nullptr;
  return j;
}

json iteration_json(const Iteration &i) {
  return {{"iteration", i.iteration},
          {"residual_norm", number(i.norm)},
          {"trial_norm", number(i.trial)},
          {"step_norm", number(i.step)},
          {"radius", number(i.radius)},
          {"accepted", i.accepted},
          {"limited_by", text_or_null(i.limited_by)},
          {"limit", text_or_null(i.limit)},
          {"at_bounds", i.at_bounds},
          {"refused", text_or_null(i.refused)},
          {"progress", i.iteration == 0 ? json(nullptr) : json(i.progress)}};
}

json solve_json(const SolveOutcome &s, const std::vector<Iteration> &its) {
  json j = {{"converged", s.converged},
            {"iterations", s.iterations},
            {"stopped", s.stop},
            {"tolerance", number(s.tolerance)},
            {"max_iterations", s.max_iterations}};
  if (s.converged)
    j["residual_norm"] = number(s.norm);
  else
    j["failure"] = s.failure;
  json steps = json::array();
  for (const Iteration &i : its) steps.push_back(iteration_json(i));
  j["history"] = steps;
  return j;
}

json stream_json(const Case &c, const StreamResult &s) {
  json j = {{"id", s.id}, {"kind", s.kind}, {"direction", s.direction}};
  if (s.kind != "material") {
    j["value"] = number(s.value);
    return j;
  }
  json flows = json::object();
  for (std::size_t i = 0; i < s.flows.size() && i < c.components.size(); ++i)
    flows[c.components[i].id] = number(s.flows[i]);
  j["temperature"] = number(s.t);
  j["pressure"] = number(s.p);
  j["vapour_fraction"] = number(s.vfrac);
  j["flows"] = flows;
  j["total_flow"] = number(s.total);
  j["enthalpy"] = number(s.h);
  j["molar_mass"] = number(s.mw);
  return j;
}

json variable_json(std::size_t k, const VariableResult &v) {
  return {
      {"index", k + 1},           {"name", v.name},           {"value", number(v.value)},
      {"start", number(v.start)}, {"lower", number(v.lower)}, {"upper", number(v.upper)},
      {"fixed", v.fixed},         {"scale", number(v.scale)}, {"step_bound", number(v.step_bound)}};
}

}  // namespace

Estimates solution(const RunRecord &r) {
  Estimates e;
  for (const VariableResult &v : r.variables)
    if (!v.fixed && std::isfinite(v.value)) e[v.name] = v.value;
  return e;
}

json results_json(const Case &c, bool check, const RunRecord &r) {
  json j = {{"schema", kResultsSchema}, {"command", check ? "check" : "run"},
            {"exit_status", r.status},  {"faults", r.faults},
            {"case", case_json(c)},     {"model", model_json(c, r)}};
  if (r.solve)
    j["solve"] = solve_json(*r.solve, r.iterations);
  else if (!check && r.status != 0)
    // A run ended by a fault before its solve: the solve did not converge, for that reason.
    j["solve"] = solve_json(SolveOutcome{false, 0, 0.0, r.faults.empty() ? "" : r.faults.front(),
                                         "fault", c.options.tolerance, c.options.max_iterations},
                            {});
  if (r.solve && r.solve->converged) {
    json streams = json::array();
    for (const StreamResult &s : r.streams) streams.push_back(stream_json(c, s));
    j["streams"] = streams;
  }
  json vars = json::array();
  for (std::size_t k = 0; k < r.variables.size(); ++k)
    vars.push_back(variable_json(k, r.variables[k]));
  j["variables"] = vars;
  // The checks' summary, at the top level, as `u3run check` has always written it: the
  // derivatives' rows and columns are the full problem's, the structure's the compressed
  // one's, each part named by its own names.
  if (r.findings) {
    const Findings &f = *r.findings;
    // (Through text, which gives every double back as it was, into this document's order.)
    const json summary = json::parse(summary_json(f.derivatives, f.structure, f.full).dump());
    j["sound"] = summary["sound"];
    j["derivatives"] = summary["derivatives"];
    j["structure"] =
        json::parse(summary_json(f.derivatives, f.structure, f.compressed)["structure"].dump());
  }
  return j;
}

}  // namespace u3run
