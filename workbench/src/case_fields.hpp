// case_fields.hpp: the fields of the case file, stated once, in the table kFields: the check
// of a file (unknown field, wrong type, missing field) walks its TOML tree against the table,
// and --help prints it; and how a field's value is read and a fault in it said.
#ifndef U3RUN_CASE_FIELDS_HPP
#define U3RUN_CASE_FIELDS_HPP

#include <toml++/toml.h>

#include <string>
#include <utility>

#include "case_file.hpp"
#include "overrides.hpp"

namespace u3run {

enum class Kind {
  text,
  number,
  integer,
  boolean,
  table,
  tables,
  texts,
  numbers,
  text_or_table,
  param
};

// A field of the format: its path ("[]" an element of an array of tables, "*" any key), its
// kind, whether it is required, and its line of --help.
struct Field {
  const char *path;
  Kind kind;
  bool required;
  const char *help;
};

// "a text", "a number"...: what a field of kind K holds.
const char *kind_name(Kind k);

// The checks of one case file, its faults said with the file, the line and the field.
class Checker {
 public:
  // ORIGINS: the nodes that the command line's overrides put in, said with their option.
  explicit Checker(std::string path, const Origins *origins = nullptr)
      : path_(std::move(path)), origins_(origins) {}

  [[noreturn]] void fail(const toml::node *at, const std::string &where,
                         const std::string &what) const {
    throw CaseError(said(at, where, what));
  }
  // "FILE:LINE:COLUMN: WHERE: WHAT", or "OPTION: WHERE: WHAT" for a node an override put in.
  std::string said(const toml::node *at, const std::string &where, const std::string &what) const;
  // Where AT was given: "FILE:LINE", or the override's option.
  std::string place(const toml::node *at) const;

  // Whether N is of kind K.
  bool fits(const toml::node &n, Kind k) const;

  // The table at PATTERN (shown as WHERE): each key known and of its kind, each required key
  // present.
  void table(const toml::table &t, const std::string &pattern, const std::string &where) const;

  const std::string &path() const { return path_; }

 private:
  std::string path_;
  const Origins *origins_;
};

// A field's value: its text ("" when absent), its number (DFLT when absent).
inline std::string text(const toml::node *n) {
  return n ? n->value_or(std::string()) : std::string();
}
inline double number(const toml::node *n, double dflt) { return n ? n->value_or(dflt) : dflt; }

}  // namespace u3run

#endif
