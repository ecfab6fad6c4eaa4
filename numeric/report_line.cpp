// report_line.cpp: the fields of the numeric layer's report lines.
#include "report_line.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/message.hpp"
#include "base/packtext.hpp"

namespace u3::report {

namespace {

// S right-justified in W characters, or W asterisks when it is longer.
void justify(char *out, std::size_t w, const char *s, std::size_t len) {
  if (len > w) {
    std::memset(out, '*', w);
    return;
  }
  std::memset(out, ' ', w - len);
  std::memcpy(out + (w - len), s, len);
}

// NaN or an infinity as its word into S: its length, 0 for a finite V.
std::size_t non_finite(double v, char (&s)[64]) {
  if (std::isnan(v)) return static_cast<std::size_t>(std::snprintf(s, sizeof s, "%s", "NaN"));
  if (std::isinf(v))
    return static_cast<std::size_t>(
        std::snprintf(s, sizeof s, "%s", v < 0 ? "-Infinity" : "Infinity"));
  return 0;
}

}  // namespace

Line &Line::blanks(std::size_t n) {
  n = std::min(n, kRoom - n_);
  std::memset(buf_ + n_, ' ', n);
  n_ += n;
  return *this;
}

Line &Line::at(std::size_t col) { return col > n_ + 1 ? blanks(col - 1 - n_) : *this; }

Line &Line::text(std::string_view s) {
  const std::size_t n = std::min(s.size(), kRoom - n_);
  if (n) std::memcpy(buf_ + n_, s.data(), n);
  n_ += n;
  return *this;
}

Line &Line::dashes(std::size_t n) {
  n = std::min(n, kRoom - n_);
  std::memset(buf_ + n_, '-', n);
  n_ += n;
  return *this;
}

Line &Line::integer(fint v, std::size_t w) {
  if (w > kRoom - n_) return *this;
  // Digits from the right, the magnitude in unsigned arithmetic.
  char d[24];
  std::size_t k = sizeof d;
  std::uint64_t m = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  do {
    d[--k] = static_cast<char>('0' + m % 10);
    m /= 10;
  } while (m);
  if (v < 0) d[--k] = '-';
  justify(buf_ + n_, w, d + k, sizeof d - k);
  n_ += w;
  return *this;
}

Line &Line::real(double v, std::size_t w, int d) {
  if (w > kRoom - n_) return *this;
  char s[64];
  std::size_t len = non_finite(v, s);
  if (len == 0) {
    // d.ddddddE+xx; an exponent of three digits stands in place of the "E".
    len = static_cast<std::size_t>(std::snprintf(s, sizeof s, "%.*E", d, v));
    const char *e = std::strchr(s, 'E');
    if (e && std::strlen(e) > 4) {
      const std::size_t at = static_cast<std::size_t>(e - s);
      std::memmove(s + at, s + at + 1, len - at);
      --len;
    }
  }
  justify(buf_ + n_, w, s, std::min(len, sizeof s - 1));
  n_ += w;
  return *this;
}

Line &Line::fixed(double v, std::size_t w, int d) {
  if (w > kRoom - n_) return *this;
  char s[64];
  std::size_t len = non_finite(v, s);
  if (len == 0) {
    // A number whose digits do not fit the buffer fits no field of a line:
    // asterisks.
    const int r = std::fabs(v) < 1e40 ? std::snprintf(s, sizeof s, "%.*f", d, v) : -1;
    len = r >= 0 && static_cast<std::size_t>(r) < sizeof s ? static_cast<std::size_t>(r) : w + 1;
  }
  justify(buf_ + n_, w, s, len);
  n_ += w;
  return *this;
}

Line &Line::name(const fint *names, fint nword, fint i) {
  if (kNameField > kRoom - n_) return *this;
  std::span<char> field(buf_ + n_, kNameField);
  n_ += kNameField;
  if (i < 1 || nword < 1) {
    std::memset(field.data(), ' ', kNameField);
    return *this;
  }
  const std::size_t nw = static_cast<std::size_t>(nword);
  unpack_after_marker('.', Marker::first,
                      {names + static_cast<std::size_t>(i - 1) * nw, nw}, field);
  return *this;
}

void Line::write(fint unit) {
  write_unit_line(unit, view());
  n_ = 0;
}

void empty_line(fint unit) { write_unit_line(unit, {}); }

}  // namespace u3::report
