// stream_report.hpp: the messages of the stream transfers, written straight
// into the engine's message buffer.
//
// Each message is asked of the engine's gate under the module name of the
// stream utilities ("U3_M" "STRM") with two codes, the diagnostic level of
// the stream utilities (word 7 of PPEXEC_USER), the missing-position marker
// (word 2), 0, 0 and 2.  When the gate lets it through, its lines go into
// DMS_ERROUT from column 1 of the 80-character lines, exactly as given
// (indentation included), and the engine prints them.
#ifndef U3_STREAMS_STREAM_REPORT_HPP
#define U3_STREAMS_STREAM_REPORT_HPP

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "u3frame.hpp"

namespace u3 {

// True when the engine's gate lets a message with codes LEVEL and ARG3 through.
inline bool stream_gate(fint level, fint arg3) {
  const fint name[2] = {pack4("U3_M"), pack4("STRM")};
  const fint kdiag = cword(PPEXEC_USER, 7), missi = cword(PPEXEC_USER, 2), zero = 0, two = 2;
  return DMS_IRRCHK(name, &level, &arg3, &kdiag, &missi, &zero, &zero, &two) != 0;
}

// LINES into the engine's buffer (at most its ten lines, each cut or
// blank-padded to 80 characters) and printed.
inline void print_stream_lines(std::initializer_list<std::string_view> lines) {
  constexpr std::size_t kLines = sizeof DMS_ERROUT / sizeof DMS_ERROUT[0];
  constexpr flen kWidth = sizeof DMS_ERROUT[0];
  fint n = 0;
  for (std::string_view line : lines) {
    if (static_cast<std::size_t>(n) == kLines) break;
    fassign(DMS_ERROUT[n], kWidth, line);
    ++n;
  }
  DMS_ERRPRT(&n);
}

// A message of the stream utilities: asked of the gate, printed when it passes.
inline void stream_message(fint level, fint arg3, std::initializer_list<std::string_view> lines) {
  if (stream_gate(level, arg3)) print_stream_lines(lines);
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
