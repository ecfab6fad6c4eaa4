// attr_name.cpp: parsing the EO variable names of component attributes.
#include "attr_name.hpp"

#include <algorithm>
#include <cstring>

namespace u3::attr {

namespace {

struct Rule {
  Keyword keyword;
  std::string_view text;
  int fields;  // after the keyword, the attribute last
};

// Each pass's keywords in the order they are tested: POLSITESEG before
// POLSITE, which it contains.
constexpr Rule kCatalyst[] = {{Keyword::catscalar, "CATSCALAR", 1},
                              {Keyword::catsite, "CATSITE", 2}};
constexpr Rule kPolymer[] = {{Keyword::polscalar, "POLSCALAR", 1},
                             {Keyword::polseg, "POLSEG", 2},
                             {Keyword::polsiteseg, "POLSITESEG", 3},
                             {Keyword::polsite, "POLSITE", 2}};

Id8 id8(std::string_view s) {
  Id8 id;
  id.fill(' ');
  std::memcpy(id.data(), s.data(), std::min(s.size(), id.size()));
  return id;
}

// An integer in free format: blanks around it, an optional sign, digits.
std::optional<fint> integer(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  fint v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    const fint d = c - '0';
    // Accumulated as a negative number, whose range is the wider.
    if (v < (INT64_MIN + d) / 10) return std::nullopt;
    v = v * 10 - d;
  }
  if (!negative) {
    if (v == INT64_MIN) return std::nullopt;
    v = -v;
  }
  return v;
}

}  // namespace

bool has_segment(Keyword k) { return k == Keyword::polseg || k == Keyword::polsiteseg; }

bool has_site(Keyword k) {
  return k == Keyword::catsite || k == Keyword::polsiteseg || k == Keyword::polsite;
}

Fields parse_name(std::string_view name, Pass pass) {
  Fields f;
  f.attribute.fill(' ');
  f.segment.fill(' ');
  const Rule *rule = nullptr;
  std::size_t at = std::string_view::npos;
  if (pass == Pass::catalyst) {
    for (const Rule &r : kCatalyst)
      if ((at = name.find(r.text)) != std::string_view::npos) {
        rule = &r;
        break;
      }
  } else {
    for (const Rule &r : kPolymer)
      if ((at = name.find(r.text)) != std::string_view::npos) {
        rule = &r;
        break;
      }
  }
  if (rule == nullptr) return f;
  f.keyword = rule->keyword;

  // The fields, each up to its comma, the last up to the ")".
  std::size_t p = at + rule->text.size() + 1;
  std::string_view field[3];
  for (int k = 0; k < rule->fields; ++k) {
    const bool last = k == rule->fields - 1;
    if (p > name.size()) return f;
    const std::size_t end = name.find(last ? ')' : ',', p);
    if (end == std::string_view::npos) {
      // A last field without its ")": the attribute as far as the name goes.
      if (last) f.attribute = id8(name.substr(p));
      return f;
    }
    field[k] = name.substr(p, end - p);
    p = end + 1;
  }
  f.attribute = id8(field[rule->fields - 1]);
  if (has_segment(f.keyword)) f.segment = id8(field[0]);
  if (has_site(f.keyword)) {
    const std::optional<fint> site = integer(field[f.keyword == Keyword::polsiteseg ? 1 : 0]);
    if (!site) return f;
    f.site = *site;
  }
  f.complete = true;
  return f;
}

std::optional<fint> value_position(const Fields &f, fint l, fint s, fint nvalues) {
  if (!f.complete || nvalues <= 0) return std::nullopt;
  if (has_segment(f.keyword) && (s < 1 || l < 1 || l > s)) return std::nullopt;
  if (has_site(f.keyword) && f.site < 1) return std::nullopt;
  fint pos = 0;
  switch (f.keyword) {
    case Keyword::catscalar:
    case Keyword::polscalar: pos = 0; break;
    case Keyword::catsite:
    case Keyword::polsite: pos = f.site - 1; break;
    case Keyword::polseg: pos = l - 1; break;
    case Keyword::polsiteseg:
      // (site - 1) * S + L - 1 without overflow: site - 1 at most
      // (NVALUES - L) / S keeps it below NVALUES.
      if (f.site - 1 > (nvalues - l) / s) return std::nullopt;
      pos = (f.site - 1) * s + l - 1;
      break;
    case Keyword::none: return std::nullopt;
  }
  if (pos < 0 || pos >= nvalues) return std::nullopt;
  return pos;
}

}  // namespace u3::attr
