// report_line.hpp: the fields of the numeric layer's report lines.
//
// A line is built from left to right in a fixed buffer: blanks, texts, a
// move to a column (counted from 1), integer fields right-justified in w
// characters (w asterisks when the value does not fit), real fields Ew.d
// with one digit before the point and a signed two-digit exponent
// (" 1.000000E-02" for 0.01 in E13.6; an exponent beyond 99 takes three
// digits in place of the "E"), real fields Fw.d, and 44-character name
// fields.  Caller text
// is copied as it stands; it never becomes a format.
#ifndef U3_NUMERIC_REPORT_LINE_HPP
#define U3_NUMERIC_REPORT_LINE_HPP

#include <cstddef>
#include <span>
#include <string_view>

#include "u3frame.hpp"

namespace u3::report {

// Characters of a name field.
inline constexpr std::size_t kNameField = 44;

class Line {
 public:
  // Room for the widest line of the reports.
  static constexpr std::size_t kRoom = 192;

  Line &blanks(std::size_t n);
  // Blanks up to column COL, so that what comes next starts there.
  Line &at(std::size_t col);
  Line &text(std::string_view s);
  Line &dashes(std::size_t n);
  Line &integer(fint v, std::size_t w);
  Line &real(double v, std::size_t w, int d);
  // A real field Fw.d: d decimals after the point, right-justified in w
  // characters (w asterisks when it does not fit; NaN and Infinity as
  // words).
  Line &fixed(double v, std::size_t w, int d);
  // The name of 1-based entry I of NAMES (NWORD packed words each): what
  // follows its first ".", in 44 characters.  A blank field for I < 1.
  Line &name(const fint *names, fint nword, fint i);

  std::string_view view() const { return {buf_, n_}; }
  // The line to output unit UNIT; the line is empty again afterwards.
  void write(fint unit);

 private:
  char buf_[kRoom];
  std::size_t n_ = 0;
};

// An empty line to UNIT.
void empty_line(fint unit);

// At most N characters of a heading.
inline std::string_view head(std::string_view h, std::size_t n) { return h.substr(0, std::min(n, h.size())); }

}  // namespace u3::report

#endif  // U3_NUMERIC_REPORT_LINE_HPP
