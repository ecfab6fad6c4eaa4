// message.hpp: issuing the engine's messages from plain C++ text.
//
// A message is a few text lines, the name of the routine that raises it, a
// code and a level.  The engine's gate (DMS_IRRCHK) decides from the level
// and the diagnostic level whether it is shown.  When it is, each of the
// first nine text lines goes into the engine's buffer DMS_ERROUT as six
// blanks and the line's first 74 characters (a shorter line padded with
// blanks), a code line such as "      (Error code: MYSTEP-00042)" follows
// unless the level is negative, the engine prints the prepared lines
// (DMS_ERRPRT) and one empty line goes to the report unit.  A rejected
// message leaves no trace at all.
//
// The code's sign picks the facility handed to the gate: "U3ER" "RR" for a
// code of zero or above, "RTOE" "RR" for a negative one; the code line shows
// the absolute value in five digits, or five asterisks when it does not fit.
//
// Every message of the library reaches the engine through emit(): the gate,
// the buffer and the print, whatever form its lines take (the stream
// utilities write theirs from column 1, without a code line).
//
// Caller text is copied as it stands: it is never interpreted as a format.
// Not re-entrant: the engine has one message buffer.
#ifndef U3_BASE_MESSAGE_HPP
#define U3_BASE_MESSAGE_HPP

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "u3frame.hpp"

namespace u3 {

// The gate levels of the routines of fixed severity; a lower level is a
// graver message.  Levels 0-3 carry an error code line, 4 and above an
// information code line.
enum class Severity : fint { terminal = 0, severe = 1, error = 2, warning = 3, info = 4 };

inline constexpr std::size_t kMsgWidth = 74;     // characters of a text line that are used
inline constexpr std::size_t kMsgIndent = 6;     // blanks before every printed line
inline constexpr std::size_t kMsgLineLen = 80;   // a line of the engine's buffer
inline constexpr std::size_t kMsgMaxLines = 9;   // text lines handed to the engine

// What the engine's gate (DMS_IRRCHK) is asked with, in the order of its
// eight arguments.
struct GateArgs {
  fint facility[2];  // the facility or module name, two packed words ("U3ER" "RR")
  fint level;        // the severity level: a lower one is graver
  fint number;       // the message's number under that name (the signalling
                     // routines pass 1: their code goes in the code line)
  fint kdiag;        // the diagnostic level in force for the caller
  fint marker;       // word 8 of DMS_GLOBAL, or MISSI for the stream utilities
  // Passed as every caller in the library passes them; their meaning is
  // the engine's.
  fint sixth = 0;
  fint seventh = 0;
  fint eighth = 2;
};

// Asks the gate; when it lets the message through, LINES go into the
// engine's buffer DMS_ERROUT from column 1, each cut or blank-padded to its
// 80 characters (at most the buffer's ten lines), and the engine prints
// them (DMS_ERRPRT).  True when the message passed; a rejected one leaves
// the buffer as it was.
bool emit(const GateArgs &gate, std::span<const std::string_view> lines);
inline bool emit(const GateArgs &gate, std::initializer_list<std::string_view> lines) {
  return emit(gate, std::span<const std::string_view>(lines.begin(), lines.size()));
}

// A message at an explicit gate LEVEL: 0-3 error code line, 4 and above
// information code line, negative no code line.  Lines beyond the ninth
// are ignored.
void signal_level(fint level, fint kdiag, std::string_view name, fint code,
                  std::span<const std::string_view> lines);
void signal_level(fint level, fint kdiag, std::string_view name, fint code,
                  std::span<const std::string> lines);

// A message of fixed severity.
inline void signal(Severity s, fint kdiag, std::string_view name, fint code,
                   std::span<const std::string_view> lines) {
  signal_level(static_cast<fint>(s), kdiag, name, code, lines);
}
inline void signal(Severity s, fint kdiag, std::string_view name, fint code,
                   std::span<const std::string> lines) {
  signal_level(static_cast<fint>(s), kdiag, name, code, lines);
}
// u3::signal(Severity::severe, kdiag, "U3_MSTRM_P2X", 1, {line1, line2});
inline void signal(Severity s, fint kdiag, std::string_view name, fint code,
                   std::initializer_list<std::string_view> lines) {
  signal_level(static_cast<fint>(s), kdiag, name, code,
               std::span<const std::string_view>(lines.begin(), lines.size()));
}

// Information text straight to the report unit, without the gate and
// without the engine's buffer: one empty line, then every line (no limit
// on their number) as six blanks and its first 74 characters.
void info(std::span<const std::string_view> lines);
void info(std::span<const std::string> lines);

// An internal inconsistency: one line on standard output, made of the
// items in order (the first begins "!! " and the routine's name), e.g.
// u3::inconsistency({"!! u3_istrm_nam: ", "unable to determine info stream class"}).
void inconsistency(std::initializer_list<std::string_view> items);

// The pieces of info(), for callers that produce their lines one by one.
void report_blank_line();
void report_text_line(std::string_view text);

// LINE as it stands, trailing blanks included, to output unit UNIT (its low
// 32 bits): the engine's line service behind every report line.
void write_unit_line(fint unit, std::string_view line);

// The first nine lines of a caller's CHARACTER array of NLINES elements of
// LEN characters each; a negative count is no lines.
class FortranLines {
 public:
  FortranLines(const char *lines, fint nlines, flen len) {
    if (nlines <= 0) return;
    n_ = static_cast<std::size_t>(std::min<fint>(nlines, kMsgMaxLines));
    for (std::size_t i = 0; i < n_; ++i) v_[i] = fstr_elem(lines, len, static_cast<fint>(i + 1));
  }
  std::span<const std::string_view> span() const { return {v_.data(), n_}; }

 private:
  std::array<std::string_view, kMsgMaxLines> v_;
  std::size_t n_ = 0;
};

// The code line "(Error code: " / "(Information code: " NAME "-" 00042 ")"
// after six blanks, blank-padded to 80 characters.  NAME is taken up to its
// last non-blank character and cut, where needed, so that the line fits.
std::string code_line(bool information, std::string_view name, fint code);

// The five-digit field of a code: |CODE| with leading zeros, "*****" when
// it exceeds 99999.
std::array<char, 5> code_digits(fint code);

}  // namespace u3

#endif  // U3_BASE_MESSAGE_HPP
