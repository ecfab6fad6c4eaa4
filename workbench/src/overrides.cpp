// overrides.cpp: a field of the case set from the command line: its path followed through the
// case's tree, the tables and arrays missing on it made, its value read as TOML.
#include "overrides.hpp"

#include <charconv>
#include <cstdint>
#include <optional>
#include <utility>

#include "case_file.hpp"

namespace u3run {
namespace {

// A step of a field's path: a key, or an element number (from 1).
struct Step {
  std::string key;
  bool element = false;
  std::int64_t index = 0;  // of an element
};

[[noreturn]] void refuse(const Override &o, const std::string &what) {
  throw CaseError(o.origin + ": " + what);
}

bool bare(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
         ch == '_' || ch == '-';
}

// Reads keys and elements in turn: inlets[1].t gives the key inlets, element 1 and the key t.
// After a key or a ']' only '.', '[' or the end may follow, so a[1]b is refused. Whether the steps
// suit the tree is left to apply.
std::vector<Step> steps(const Override &o) {
  const std::string &f = o.field;
  const std::string usage = "'" + f +
                            "' is not a field's path (keys joined by '.', an element of an array "
                            "as [N] from 1, e.g. inlets[1].t or block.params.dp)";
  std::vector<Step> s;
  std::size_t i = 0;
  bool key_next = true;  // at the start and after a '.'
  while (i < f.size()) {
    if (key_next) {
      std::string key;
      if (f[i] == '"') {
        const std::size_t end = f.find('"', i + 1);
        // A quoted key runs to the very next quote, with no escapes read, and may hold dots or
        // brackets; an empty one is refused.
        if (end == std::string::npos || end == i + 1) refuse(o, usage);
        key = f.substr(i + 1, end - i - 1);
        i = end + 1;
      } else {
        while (i < f.size() && bare(f[i])) key.push_back(f[i++]);
        if (key.empty()) refuse(o, usage);
      }
      s.push_back({key, false, 0});
      key_next = false;
    } else if (f[i] == '.') {
      ++i;
      key_next = true;
      // A '.' at the end must be refused here, since the loop would stop before it could miss the
      // key.
      if (i == f.size()) refuse(o, usage);
    } else if (f[i] == '[') {
      const std::size_t end = f.find(']', i);
      if (end == std::string::npos || end == i + 1) refuse(o, usage);
      std::int64_t n = 0;
      const char *first = f.data() + i + 1, *last = f.data() + end;
      const auto r = std::from_chars(first, last, n);
      // Stopping short of the bracket refuses [1x], and a number too large for 64 bits comes back
      // as an error. A 0 passes, for apply to refuse with a message about numbering from 1.
      if (r.ec != std::errc() || r.ptr != last || n < 0) refuse(o, usage);
      s.push_back({"", true, n});
      i = end + 1;
    } else {
      refuse(o, usage);
    }
  }
  if (s.empty()) refuse(o, usage);
  return s;
}

// The field's path up to step K, as u3run's messages write it.
std::string shown(const std::vector<Step> &s, std::size_t k) {
  std::string p;
  for (std::size_t i = 0; i < k; ++i)
    p += s[i].element ? "[" + std::to_string(s[i].index) + "]" : (i ? "." : "") + s[i].key;
  return p;
}

// The value of the override as TOML ("v = VALUE" read as a document); a value that does not
// read so is a text, as a shell would pass a word.
toml::table value_of(const Override &o) {
  // A line break could end the value and begin further keys of the document, so such a value is
  // never parsed.
  const bool one_line = o.value.find_first_of("\r\n") == std::string::npos;
  if (one_line) try {
      toml::table t = toml::parse("v = " + o.value, o.origin);
      if (t.size() == 1 && t.contains("v")) return t;
    } catch (const toml::parse_error &) {
    }
  toml::table t;
  // Reached by an unquoted word such as both, and by an empty value, which is no TOML.
  t.insert("v", o.value);
  return t;
}

// Notes the whole subtree by node address, so that a fault deep inside an inline table still leads
// to its option. The nodes must already stand in the tree, as moving a value there makes a new
// node.
void remember(const toml::node &n, const std::string &origin, Origins &origins) {
  origins[&n] = origin;
  if (const toml::table *t = n.as_table())
    for (const auto &[k, v] : *t) remember(v, origin, origins);
  if (const toml::array *a = n.as_array())
    for (const auto &v : *a) remember(v, origin, origins);
}

// Has to run before the nodes are replaced: it walks them, and an address left in the map could
// later be that of an unrelated node.
void forget(const toml::node &n, Origins &origins) {
  origins.erase(&n);
  if (const toml::table *t = n.as_table())
    for (const auto &[k, v] : *t) forget(v, origins);
  if (const toml::array *a = n.as_array())
    for (const auto &v : *a) forget(v, origins);
}

const char *what_it_is(const toml::node &n) {
  if (n.is_table()) return "a table";
  if (n.is_array()) return "an array";
  if (n.is_string()) return "a text";
  if (n.is_number()) return "a number";
  if (n.is_boolean()) return "true or false";
  return "a value";
}

void apply(toml::table &root, const Override &o, Origins &origins) {
  const std::vector<Step> s = steps(o);
  toml::table value = value_of(o);
  toml::node &v = *value.get("v");
  toml::node *at = &root;
  for (std::size_t k = 0; k < s.size(); ++k) {
    const bool last = k + 1 == s.size();
    const std::string here = shown(s, k + 1);
    // What to make when the path goes on past a step that is missing.
    auto make = [&](auto &&put) -> toml::node * {
      // Looks one step ahead, so it may be called only when step K is not the last. For
      // inlets[1].t a missing inlets becomes an array, and its missing element 1 a table.
      if (s[k + 1].element) return put(toml::array{});
      return put(toml::table{});
    };
    if (!s[k].element) {
      toml::table *t = at->as_table();
      if (!t)
        refuse(o, shown(s, k) + " is " + what_it_is(*at) + ", not a table: '" + o.field +
                      "' cannot go on past it");
      if (const toml::node *old = t->get(s[k].key); old && last) forget(*old, origins);
      if (last) {
        // The visit gives the value its concrete type, which the insertion needs; the value is
        // moved from, and so used once.
        v.visit([&](auto &&n) { t->insert_or_assign(s[k].key, std::move(n)); });
        remember(*t->get(s[k].key), o.origin, origins);
        return;
      }
      toml::node *child = t->get(s[k].key);
      if (!child) {
        child = make([&](auto &&n) {
          t->insert_or_assign(s[k].key, std::move(n));
          return t->get(s[k].key);
        });
        remember(*child, o.origin, origins);
      }
      at = child;
      continue;
    }
    toml::array *a = at->as_array();
    if (!a)
      refuse(o, shown(s, k) + " is " + what_it_is(*at) + ", not an array: '" + o.field +
                    "' cannot go on past it");
    const std::int64_t n = s[k].index, size = static_cast<std::int64_t>(a->size());
    const std::string of = shown(s, k);
    if (n == 0)
      refuse(o, here +
                    ": the elements of an array are numbered from 1, as u3run's messages "
                    "number them: the first is " +
                    of + "[1]");
    // With two elements, 3 adds one and 4 is refused, so an array never gets gaps.
    if (n > size + 1)
      refuse(o, here + ": " + of + " has " + std::to_string(size) +
                    (size == 1 ? " element" : " elements") + ": " + of + "[" +
                    std::to_string(size + 1) + "] would add one, " + here + " is beyond it");
    const auto pos = static_cast<std::size_t>(n - 1);
    if (last) {
      if (n <= size) forget(*a->get(pos), origins);
      v.visit([&](auto &&e) {
        if (n > size)
          a->push_back(std::move(e));
        else
          a->replace(a->cbegin() + static_cast<std::ptrdiff_t>(pos), std::move(e));
      });
      remember(*a->get(pos), o.origin, origins);
      return;
    }
    if (n > size) {
      make([&](auto &&e) {
        a->push_back(std::move(e));
        return a->get(pos);
      });
      remember(*a->get(pos), o.origin, origins);
    }
    at = a->get(pos);
  }
}

}  // namespace

// An empty VALUE is let through, and any later '=' stays in it, as inline tables need.
Override parse_set(const std::string &arg) {
  const std::size_t eq = arg.find('=');
  if (eq == std::string::npos || eq == 0)
    throw CaseError("--set " + arg + ": expected FIELD=VALUE, e.g. --set block.params.dp=20000");
  return {arg.substr(0, eq), arg.substr(eq + 1), "--set " + arg};
}

void apply_overrides(toml::table &root, const std::vector<Override> &overrides, Origins &origins) {
  // Each override sees the tree the earlier ones left, so one may add inlets[3] and the next set a
  // field in it.
  for (const Override &o : overrides) apply(root, o, origins);
}

std::string round_trip(double v) {
  // Plain digits where they are short (200000, not 2e+05), else the exponent form.
  char b[64];
  const double a = v < 0 ? -v : v;
  const bool plain = a == 0 || (a >= 1e-5 && a < 1e16);
  // With no precision given, to_chars writes the shortest digits that read back exactly; the
  // bounds on the plain form keep it well within the 64 characters.
  const auto r = std::to_chars(b, b + sizeof b, v,
                               plain ? std::chars_format::fixed : std::chars_format::scientific);
  return std::string(b, r.ptr);
}

}  // namespace u3run
