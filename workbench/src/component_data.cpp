// component_data.cpp: a component's data from its table in the case: molar mass, boiling point,
// heat of vaporisation, liquid density, Antoine sets and heat capacity.
#include "component_data.hpp"

#include <string>

namespace u3run {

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
  // Equal truth values mean both forms or neither; past this test exactly one pointer is set,
  // which the branches below rely on.
  if ((constant != nullptr) == (shomate != nullptr))
    c.fail(&cp, at_cp, "give either constant or shomate");
  if (constant) {
    for (const char *key : {"tmin", "tmax"})
      if (cp.get(key))
        c.fail(cp.get(key), at_cp + "." + key, "a range belongs to a Shomate fit only");
    d.cp[0] = number(constant, 0.0);
  } else {
    if (shomate->size() != 5)
      c.fail(shomate, at_cp + ".shomate", "expected the five coefficients A, B, C, D, E");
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
    // For "antoine[2].tmin", stoul stops at the bracket and gives 2, the dot is at 10, and the
    // node is tmin of sets entry 1: the name counts from 1, the array from 0.
    const std::size_t k = std::stoul(field.substr(8)), dot = field.find('.');
    node = sets.get(k - 1)->as_table()->get(field.substr(dot + 1));
  } else if (field.rfind("cp[", 0) == 0) {
    const std::size_t k = std::stoul(field.substr(3));
    // A constant sits in cp[0] and has no index in the case, so the name loses it; with Shomate,
    // "cp[3]" is array entry 2, reported as cp.shomate[3].
    node = constant ? constant : shomate->get(k - 1);
    field = constant ? "cp.constant" : "cp.shomate[" + std::to_string(k) + "]";
  } else if (field == "cp_tmin" || field == "cp_tmax") {
    const std::string key = field.substr(3);  // "tmin", "tmax"
    node = cp.get(key);
    field = "cp." + key;
  } else {
    node = t.get(field);
  }
  // A field absent from the case has no node, so the component's table stands in for the position.
  c.fail(node ? node : &t, where + "." + field, fault->what);
}

}  // namespace u3run
