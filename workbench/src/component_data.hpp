// component_data.hpp: a component's data given in the case as a table, taken into the
// stand-in's units and checked by the stand-in's own rule, a fault named by the case's field.
#ifndef U3RUN_COMPONENT_DATA_HPP
#define U3RUN_COMPONENT_DATA_HPP

#include <toml++/toml.h>

#include <string>

#include "case_fields.hpp"
#include "u3host_problem.hpp"

namespace u3run {

// The data at WHERE (its fields' kinds already checked); CaseError with the field the stand-in
// finds at fault.
u3host::ComponentData given_data(const Checker &c, const toml::table &t, const std::string &where);

}  // namespace u3run

#endif
