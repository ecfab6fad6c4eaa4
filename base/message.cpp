// message.cpp: the gate, the engine's message buffer and the report unit
// behind every message the library issues.
#include "message.hpp"

#include <cstdio>

#include <algorithm>
#include <cstdint>

namespace u3 {

namespace {

// The low 32 bits of a unit number.
fint unit_number(fint unit) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(unit)));
}

// The report unit: word 5 of DMS_GLOBAL.
fint report_unit() { return unit_number(cword(DMS_GLOBAL, 5)); }

// NAME up to its last non-blank character, as the engine measures it.
std::string_view significant(std::string_view name) {
  if (name.empty()) return name;
  fint n = DMS_STRLEN(name.data(), static_cast<fint>(name.size()));
  return name.substr(0, std::clamp<fint>(n, 0, static_cast<fint>(name.size())));
}

// Six blanks and the first 74 characters of TEXT, blank-padded: 80 characters.
std::string text_line(std::string_view text) {
  return std::string(kMsgIndent, ' ') + fixed(text, kMsgWidth);
}

}  // namespace

bool emit(const GateArgs &gate, std::span<const std::string_view> lines) {
  if (DMS_IRRCHK(gate.facility, &gate.level, &gate.number, &gate.kdiag, &gate.marker,
                 &gate.sixth, &gate.seventh, &gate.eighth) == 0)
    return false;
  constexpr std::size_t kBufferLines = sizeof DMS_ERROUT / sizeof DMS_ERROUT[0];
  constexpr flen kWidth = sizeof DMS_ERROUT[0];
  const fint n = static_cast<fint>(std::min(lines.size(), kBufferLines));
  for (fint i = 0; i < n; ++i) fassign(DMS_ERROUT[i], kWidth, lines[static_cast<std::size_t>(i)]);
  DMS_ERRPRT(&n);
  return true;
}

std::array<char, 5> code_digits(fint code) {
  // The magnitude in unsigned arithmetic: the most negative code has one too.
  std::uint64_t m = code < 0 ? 0 - static_cast<std::uint64_t>(code) : static_cast<std::uint64_t>(code);
  std::array<char, 5> d;
  if (m > 99999) {
    d.fill('*');
    return d;
  }
  for (std::size_t i = d.size(); i-- > 0; m /= 10) d[i] = static_cast<char>('0' + m % 10);
  return d;
}

std::string code_line(bool information, std::string_view name, fint code) {
  std::string_view head = information ? "(Information code: " : "(Error code: ";
  auto digits = code_digits(code);
  // Indent, head, "-", five digits, ")": what remains of 80 is for the name.
  std::size_t room = kMsgLineLen - kMsgIndent - head.size() - 1 - digits.size() - 1;
  std::string_view nm = significant(name);
  std::string line(kMsgIndent, ' ');
  line.append(head).append(nm.substr(0, std::min(room, nm.size()))).append("-");
  line.append(digits.data(), digits.size()).append(")");
  line.resize(kMsgLineLen, ' ');
  return line;
}

void signal_level(fint level, fint kdiag, std::string_view name, fint code,
                  std::span<const std::string_view> lines) {
  const GateArgs gate{{pack4(code >= 0 ? "U3ER" : "RTOE"), pack4("RR")}, level, 1, kdiag,
                      cword(DMS_GLOBAL, 8)};

  // The text lines, then the code line unless the level is negative.
  std::array<std::string, kMsgMaxLines + 1> prepared;
  std::array<std::string_view, kMsgMaxLines + 1> view;
  std::size_t n = std::min(lines.size(), kMsgMaxLines);
  for (std::size_t i = 0; i < n; ++i) prepared[i] = text_line(lines[i]);
  if (level >= 0)
    prepared[n++] = code_line(level >= static_cast<fint>(Severity::info), name, code);
  std::copy_n(prepared.begin(), n, view.begin());

  if (emit(gate, std::span<const std::string_view>(view.data(), n))) report_blank_line();
}

void signal_level(fint level, fint kdiag, std::string_view name, fint code,
                  std::span<const std::string> lines) {
  std::array<std::string_view, kMsgMaxLines> v;
  std::size_t n = std::min(lines.size(), kMsgMaxLines);
  std::copy_n(lines.begin(), n, v.begin());
  signal_level(level, kdiag, name, code, std::span<const std::string_view>(v.data(), n));
}

void write_unit_line(fint unit, std::string_view line) {
  const fint u = unit_number(unit);
  static const char kBlank = ' ';
  DMS_WRITLN(&u, line.empty() ? &kBlank : line.data(), static_cast<fint>(line.size()));
}

void report_blank_line() { write_unit_line(report_unit(), {}); }

void report_text_line(std::string_view text) { write_unit_line(report_unit(), text_line(text)); }

void info(std::span<const std::string_view> lines) {
  report_blank_line();
  for (std::string_view l : lines) report_text_line(l);
}

void info(std::span<const std::string> lines) {
  report_blank_line();
  for (const std::string &l : lines) report_text_line(l);
}

void inconsistency(std::initializer_list<std::string_view> items) {
  std::string line;
  for (std::string_view item : items) line.append(item);
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

}  // namespace u3
