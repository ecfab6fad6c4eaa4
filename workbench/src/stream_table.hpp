// stream_table.hpp: the block's streams after the run, as aligned text.
#ifndef U3RUN_STREAM_TABLE_HPP
#define U3RUN_STREAM_TABLE_HPP

#include <string>

#include "case_file.hpp"
#include "engine.hpp"

namespace u3run {

// Inlets and outlets: temperature, pressure, vapour fraction, total and
// component flows, molar enthalpy; then the information streams.
std::string stream_table(const Case &c, const Plant &p);

}  // namespace u3run

#endif
