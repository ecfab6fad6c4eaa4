// stream_report.hpp: the messages of the stream transfers, written straight
// into the engine's message buffer.
//
// Each message is asked of the engine's gate under the module name of the
// stream utilities ("U3_M" "STRM") with two codes, the diagnostic level of
// the stream utilities (word 7 of PPEXEC_USER), the missing-position marker
// (word 2), 0, 0 and 2.  When the gate lets it through, its lines go into
// DMS_ERROUT from column 1 of the 80-character lines, exactly as given
// (indentation included), and the engine prints them (u3::emit).
#ifndef U3_STREAMS_STREAM_REPORT_HPP
#define U3_STREAMS_STREAM_REPORT_HPP

#include <initializer_list>
#include <string>
#include <string_view>

#include "base/message.hpp"
#include "u3frame.hpp"

namespace u3 {

// A message of the stream utilities with codes LEVEL and NUMBER: asked of
// the gate, its LINES printed as given when it passes.
inline void stream_message(fint level, fint number,
                           std::initializer_list<std::string_view> lines) {
  const GateArgs gate{{pack4("U3_M"), pack4("STRM")}, level, number, cword(PPEXEC_USER, 7),
                      cword(PPEXEC_USER, 2)};
  emit(gate, lines);
}

// An INTEGER as a Fortran I3 field: right-justified in three characters,
// three asterisks when it does not fit (below -99 or above 999).
inline std::string i3_field(fint v) {
  if (v < -99 || v > 999) return "***";
  std::string s = std::to_string(v);
  return std::string(3 - s.size(), ' ') + s;
}

}  // namespace u3

#endif  // U3_STREAMS_STREAM_REPORT_HPP
