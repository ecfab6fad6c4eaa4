// case_file.hpp: a case of the workbench as read from its TOML file, and the
// reader that refuses a bad file before anything runs.
#ifndef U3RUN_CASE_FILE_HPP
#define U3RUN_CASE_FILE_HPP

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "overrides.hpp"
#include "u3host_problem.hpp"

namespace u3run {

// A bad case: the message names the file, the line (when known) and the
// field's path, e.g. "case.toml:7:9: inlets[2].t: expected a number".
struct CaseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Component {
  std::string id;                              // engine ID, 1 to 8 characters
  std::string data;                            // name in the bundled databank ("" when given)
  std::optional<u3host::ComponentData> given;  // data given in the case
};

struct MaterialStream {
  std::string id;
  double t = 298.15, p = 101325.0;                    // K, Pa
  std::vector<std::pair<std::string, double>> flows;  // component ID, kmol/s
};

struct InfoStream {
  std::string id;
  bool work = false;  // heat (W) or work (W)
  bool outlet = false;
  double value = 0;
};

// A model parameter: numbers or texts, as the plug-in interface passes them.
struct Param {
  bool text = false;
  std::vector<double> numbers;
  std::vector<std::string> texts;
  std::int64_t line = 0;
  std::string at;  // where it was given, for a message: "FILE:LINE", or the option that set it
};

struct Options {
  std::int64_t form = 0;  // EO stream form
  bool overall_balance = true;
  std::string numflg = "NO", cmpflg = "NO", imovez = "YES";
  std::optional<double> persiz, zertol, zmvtol, cjrtol, cjztol;
  std::int64_t kdiag = 4;                // diagnostic level
  std::int64_t print = 5;                // print level of the comparison reports
  std::vector<std::string> fixed, free;  // variable names
  std::int64_t max_iterations = 50;
  double tolerance = 1e-10;   // on the weighted residual norm
  bool strict_steps = false;  // step_bounds = "strict": every step within the step bounds
};

struct Case {
  std::string path;  // the file read ("" for none)
  std::string title;
  std::vector<std::string> overrides;  // the fields set from the command line, "FIELD=VALUE"
  std::string fields_json;             // the case's fields as read (overrides applied), as JSON
  std::vector<Component> components;
  std::vector<MaterialStream> inlets, outlets;
  std::vector<InfoStream> info;
  std::string block_id;
  std::string model;                          // built-in name or library path
  std::vector<std::string> block_components;  // the block's subset; empty: all
  std::map<std::string, Param> params;
  Options options;
  std::string report, svg, json;  // output paths ("" : none)
  // Values that are allowed but unlikely meant (a pressure typed in bar, a
  // temperature in degrees Celsius), each "FILE:LINE:COLUMN: FIELD: why".
  std::vector<std::string> warnings;
};

// Reads and checks a case, with OVERRIDES applied to its fields before the checks; CaseError
// for a bad one.
Case read_case(const std::string &path, const std::vector<Override> &overrides = {});
// The same from text (PATH only names it in messages).
Case parse_case(const std::string &text, const std::string &path,
                const std::vector<Override> &overrides = {});
// The text of a case file; CaseError when it cannot be read.
std::string case_text(const std::string &path);

// The code of a numeric-layer option's name and the library's IERR (0: known),
// by the library's own table (U3NU_N2I_NUMFLG, _CMPFLG, _IMOVEZ).
std::pair<std::int64_t, std::int64_t> option_code(const std::string &name,
                                                  void (*n2i)(const int64_t *, int64_t *,
                                                              int64_t *));

// The fields of the case file, for --help and the README.
std::string case_schema_text();

}  // namespace u3run

#endif
