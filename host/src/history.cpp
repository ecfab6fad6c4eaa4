// history.cpp: the EO framework's history device and its printf-like
// service, kept in memory for tests or written to standard output.
//
// As strict as the framework: a format is checked in full before anything is
// written, and one that asks for a conversion outside the documented set, or
// a device other than the history device, is refused and recorded.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "host.hpp"
#include "u3host.hpp"

struct rt_device {
  const char *name;
};

namespace {

rt_device history_device{"history"};

struct History {
  bool capture = false;
  std::string text;
  std::vector<std::string> faults;
};

History &history() {
  static History h;
  return h;
}

// The length modifiers, by how they change the argument's type.
enum class Length { none, hh, h, l, ll, z, j, t };

// One conversion of a format: the text of its specification and what it takes.
struct Conversion {
  std::string spec;  // "%-08.3lli"
  char conv = 0;     // 'i'
  Length length = Length::none;
};

bool is_integer(char c) {
  return c == 'd' || c == 'i' || c == 'u' || c == 'x' || c == 'X' || c == 'o';
}
bool is_floating(char c) {
  return c == 'f' || c == 'F' || c == 'e' || c == 'E' || c == 'g' || c == 'G';
}

// The conversion that begins at FMT[AT] (a '%'); AT is left after it.  An
// empty conv for one outside the supported set.
Conversion parse(std::string_view fmt, std::size_t &at) {
  Conversion c;
  const std::size_t start = at++;
  auto peek = [&] { return at < fmt.size() ? fmt[at] : '\0'; };
  while (std::string_view("-+ #0").find(peek()) != std::string_view::npos && peek() != '\0') ++at;
  while (peek() >= '0' && peek() <= '9') ++at;
  if (peek() == '.') {
    ++at;
    while (peek() >= '0' && peek() <= '9') ++at;
  }
  const char m = peek();
  if (m == 'h' || m == 'l') {
    ++at;
    const bool twice = peek() == m;
    if (twice) ++at;
    c.length = m == 'h' ? (twice ? Length::hh : Length::h) : (twice ? Length::ll : Length::l);
  } else if (m == 'z' || m == 'j' || m == 't') {
    ++at;
    c.length = m == 'z' ? Length::z : m == 'j' ? Length::j : Length::t;
  }
  const char conv = peek();
  if (conv == '\0') return c;
  ++at;
  c.spec.assign(fmt.substr(start, at - start));
  const bool ok = is_integer(conv) ||
                  (is_floating(conv) && (c.length == Length::none || c.length == Length::l)) ||
                  ((conv == 'c' || conv == 's' || conv == '%') && c.length == Length::none);
  if (ok) c.conv = conv;
  return c;
}

void refuse(const std::string &why) { history().faults.push_back("rtoprintf: " + why); }

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
template <class T>
void append(std::string &out, const std::string &spec, T v) {
  const int n = std::snprintf(nullptr, 0, spec.c_str(), v);
  if (n <= 0) return;
  std::string piece(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(piece.data(), piece.size(), spec.c_str(), v);
  out.append(piece.data(), static_cast<std::size_t>(n));
}
#pragma GCC diagnostic pop

// The argument of conversion C taken from AP and formatted onto OUT.
void format_one(std::string &out, const Conversion &c, va_list *ap) {
  if (c.conv == '%') {
    out.push_back('%');
  } else if (is_floating(c.conv)) {
    append(out, c.spec, va_arg(*ap, double));
  } else if (c.conv == 's') {
    const char *s = va_arg(*ap, const char *);
    append(out, c.spec, s ? s : "(null)");
  } else if (c.conv == 'c') {
    append(out, c.spec, va_arg(*ap, int));
  } else {
    const bool sign = c.conv == 'd' || c.conv == 'i';
    switch (c.length) {
      case Length::none:
      case Length::hh:
      case Length::h:
        if (sign)
          append(out, c.spec, va_arg(*ap, int));
        else
          append(out, c.spec, va_arg(*ap, unsigned));
        break;
      case Length::l:
        if (sign)
          append(out, c.spec, va_arg(*ap, long));
        else
          append(out, c.spec, va_arg(*ap, unsigned long));
        break;
      case Length::ll:
        if (sign)
          append(out, c.spec, va_arg(*ap, long long));
        else
          append(out, c.spec, va_arg(*ap, unsigned long long));
        break;
      case Length::z:
        append(out, c.spec, va_arg(*ap, std::size_t));
        break;
      case Length::j:
        if (sign)
          append(out, c.spec, va_arg(*ap, std::intmax_t));
        else
          append(out, c.spec, va_arg(*ap, std::uintmax_t));
        break;
      case Length::t:
        append(out, c.spec, va_arg(*ap, std::ptrdiff_t));
        break;
    }
  }
}

}  // namespace

rt_device *rtHisDev = &history_device;

namespace u3host {

namespace detail {
void reset_history() {
  history() = History{};
  rtHisDev = &history_device;
}
}  // namespace detail

void capture_history() {
  history().capture = true;
  history().text.clear();
}
std::string history_text() { return history().text; }
const std::vector<std::string> &history_faults() { return history().faults; }

}  // namespace u3host

extern "C" int rtoprintf(rt_device *dev, const char *format, ...) {
  if (dev != &history_device) {
    refuse("not a device of the framework");
    return -1;
  }
  if (format == nullptr) {
    refuse("no format");
    return -1;
  }
  const std::string_view fmt(format);
  std::vector<Conversion> convs;
  for (std::size_t at = 0; (at = fmt.find('%', at)) != std::string_view::npos;) {
    Conversion c = parse(fmt, at);
    if (c.conv == 0) {
      refuse("conversion not supported in \"" + std::string(fmt) + "\"");
      return -1;
    }
    convs.push_back(std::move(c));
  }

  std::string out;
  va_list ap;
  va_start(ap, format);
  std::size_t from = 0, k = 0;
  for (std::size_t at = 0; (at = fmt.find('%', from)) != std::string_view::npos; ++k) {
    out.append(fmt.substr(from, at - from));
    format_one(out, convs[k], &ap);
    from = at + convs[k].spec.size();
  }
  va_end(ap);
  out.append(fmt.substr(from));

  if (history().capture) {
    history().text += out;
  } else {
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
  }
  return static_cast<int>(out.size());
}
