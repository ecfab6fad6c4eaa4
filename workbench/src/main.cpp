// main.cpp: u3run, the workbench: runs a USER3 model end to end on the
// engine stand-in and checks its derivatives.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "batch.hpp"
#include "bundled.hpp"
#include "case_file.hpp"
#include "lifecycle.hpp"
#include "model.hpp"
#include "profile.hpp"
#include "sweep.hpp"

#ifndef U3RUN_VERSION
// Used only when the build does not define the version itself, so that --version has a text to
// print.
#define U3RUN_VERSION "0.0"
#endif

namespace {

// The usage, in the pieces between the lines that name the installation's paths and models.
constexpr char kHelpHead[] =
    R"txt(u3run: runs a USER3 equation-oriented model on the engine stand-in and checks it.

Usage:
)txt";
// The text starts right after the opening parenthesis, because help() has just ended the line that
// names the default case, and a line break here would split the usage list. The pieces are joined
// with nothing between them, so each must end its own last line.
constexpr char kHelpBody[] =
    R"txt(  u3run CASE            run the case file CASE: set-up, derivatives and their checks,
                        Newton's method, the streams back through the flash; prints the
                        progress and the stream table
  u3run check CASE      only the checks, no solve: the library's pattern check and comparisons,
                        the analytic Jacobian against the numerical one at the start and at
                        two points about it, and the structure of the square system of free
                        variables and equations (structural rank, under- and over-determined
                        blocks, condition estimate, the dependent equations of a numerically
                        singular one); prints both verdicts; exit 1 on a fault
                        The points: every variable moved up, then down, by about 10 % (7.5 to
                        12.5 %) of max(|x|, scale), a move that would leave a bound made the
                        other way, then kept within the bounds; where the model fails there or
                        its residuals are not finite, the next nearer of 3, 1, 0.3 and 0.1 %,
                        said in a line.  An entry differs by the library's rule: |num - ana| >=
                        cjrtol x max(|ana|, cjztol); an analytic entry that the numerical pattern
                        lacks is sound when its value agrees with the numerical derivative there
                        (0 for a structural zero); residuals and entries that are not finite
                        are named first
  u3run [check] CASE... several cases, each in a child process of its own, u3run run again
                        on it with the same options, so that a model that crashes takes no
                        other case down; each case's output whole, in the cases' order, then
                        a summary: each case's exit status (or the signal that ended it), its
                        solve and iterations, its verdicts; the exit status is the worst
                        case's (3 when one was ended by a signal); --report, --svg and --json
                        are refused with several cases (each case's [output] names its own)
  u3run --help          this text
  u3run --version       the version of u3run and of its model interface

Options (before or after the command and CASE; each overrides the case's [output] field):
  --report PATH         the report file: the library's pattern check, pattern and Jacobian
                        comparisons and numeric-layer dump, then the derivative summary and
                        the structure (a full run checks too when a file is asked for)
  --svg PATH            an SVG spy plot of the analytic and numerical patterns at the start
  --json PATH           the results as JSON (schema u3run-results/1): the case, the model, how
                        the solve ended and each iteration, the streams, the variables, the
                        checks' summary; check: the summary (REPORT.json by default when there
                        is a report); a sweep: every point's results
  --set FIELD=VALUE     set a field of the case, as if the file had it: FIELD as the messages
                        name it, elements of an array numbered from 1 (--set inlets[1].t=350,
                        --set block.params.dp=20000, --set 'inlets[1].flows={WATER=0.5}');
                        VALUE is TOML, or else a text; checked as the file's fields are
  --sweep FIELD=FROM:TO:N   solve the case at N values of the number FIELD, FROM to TO
                        linearly with both ends, each point from the last good point's solution
                        (its free variables' values in place of the estimates), one library
                        lifecycle per point; the progress on standard error, a table of the
                        points on standard output; a point that fails is said and the sweep goes
                        on; the exit status is the worst of the points'
  --csv PATH            a sweep's points as CSV, a row each: the value, converged, iterations,
                        residual_norm, every variable's value by name, each material stream's
                        ID.T, ID.P and ID.FLOW
  -j N                  with several cases, N at a time (default: one per processor)
  --profile             the time spent in the library, in the model and in u3run's own
                        code, on standard error at the end
Output files are written whole or not at all; after a failed solve each is marked failed
(the report's and the JSON's solve section, the spy plot's caption).  With options.cmpflg
set, a full run prints the checks' verdicts too.

The solve: Newton's method on the free variables and the retained equations (KLU).  Each
step is the Newton step shortened as a whole to a trust region, the box of the variables'
step bounds times a radius, then each variable kept within its bounds.  The radius is 1 at
the first iteration and follows the ratio of the actual to the predicted (linear) reduction
of the weighted residual norm, as the radius update of the trust-region method (Nocedal and
Wright, Numerical Optimization, 2nd ed., Algorithm 4.1): below 1/4 the radius shrinks to a
quarter of the step, above 3/4 it doubles when the region limited the step; a step that does
not reduce the norm (ratio below 1e-4), or at whose end the model's residuals fail, is
rejected and tried again shorter.  Each progress line names the variable that limited the
step.  options.step_bounds = "strict" keeps every step within the step bounds themselves.
The solve fails (exit 1) after max_iterations, or when no step however short reduces the
norm.

A pressure below 1 kPa or above 1 GPa, a temperature below 20 K, above 5000 K or below the
data of every component of its stream, in an inlet or an estimate, is warned of (the run
goes on): the units are Pa and K.

Exit status:
  0  the run succeeded (check: no fault found)
  1  a fault: no convergence, a residual or Jacobian value that is not finite (named,
     with the iteration and the point), a failed model call (with the model's reason when it
     gives one), a model that threw an exception or whose set-up gave sizes that
     cannot be allocated, a model that wrote past an array it was given (nothing is written),
     a wrong derivative or pattern, a structurally unsound or singular system
     (check), a leak of engine storage
  2  a bad case file or bad usage, a parameter value the model refuses, or a case
     that the model's set-up finds does not fit it (with the model's reason);
     nothing is written
  3  several cases: one or more was ended by a signal (the summary names it)

)txt";
// Closes the sentence about built-in models that help() begins, so it makes sense only straight
// after that line.
constexpr char kHelpModels[] =
    R"txt((the interface: u3run_model.h; a relative path is taken from the working directory).
)txt";
// Goes on from the line about the example sources, then gives the heading under which help() puts
// the text of case_schema_text().
constexpr char kHelpCases[] = R"txt(their cases are the bundled splitter.toml and fmixer.toml.

Case file (TOML); a missing optional field takes its default:
)txt";

// The default case, the directories and the list of models are asked for when the help is printed,
// so the text shows what this installation has. Sentences run across the pieces, so their order
// here cannot be changed alone.
void help(std::ostream &o) {
  o << kHelpHead << "  u3run                 run the bundled default case ("
    << u3run::default_case_path().string() << ")\n"
    << kHelpBody << "Built-in models (in " << u3run::models_dir().string()
    << "): " << u3run::builtin_model_names()
    << "; any other model is the path of its shared library\n"
    << kHelpModels << "Models to start from (in " << u3run::examples_dir().string()
    << "): splitter.c in C and fmixer.f90 in Fortran;\n"
    << kHelpCases << u3run::case_schema_text();
}

// Set while a case runs: a model that ends the process then (it calls exit) has not let the
// run come to its end, and that is a fault, never the status it passed to exit.
bool run_under_way = false;

// Runs at every normal end of the process, since main registers it with atexit. After an ordinary
// return from main the flag is already false and nothing happens. When the model calls exit inside
// a run, the stack is not unwound, so the destructor of RunUnderWay has not run and the flag is
// still true: that is how the two ends are told apart.
void unfinished_run() {
  if (!run_under_way) return;
  // _Exit need not flush any stream, so what u3run wrote to std::cout and what the model printed
  // through C's stdout are both pushed out first. That also keeps the message below after the
  // run's progress.
  std::cout.flush();
  std::fflush(stdout);
  std::fputs("u3run: the process was ended (exit) before the run came to its end: a fault of the model\n",
             stderr);
  // Replaces the status given to exit, so a model that calls exit(0) still ends the process with
  // 1. It has to be _Exit, because calling exit again from within an exit handler is undefined
  // behaviour.
  std::_Exit(u3run::kExitFault);
}

// Holds run_under_way true for a scope. The destructor clears it on a return and on an exception
// alike, so an error that is caught and reported does not count as a model's exit. The flag is a
// plain bool and not a counter: two of these must not be nested, or the end of the inner one would
// switch the guard off for the rest of the outer one.
struct RunUnderWay {
  RunUnderWay() { run_under_way = true; }
  ~RunUnderWay() { run_under_way = false; }
  // The end of a copy would clear the flag while the run is still going on.
  RunUnderWay(const RunUnderWay &) = delete;
  RunUnderWay &operator=(const RunUnderWay &) = delete;
};

// Hands back the status for bad usage, 2, so that a caller can report and leave in one statement.
int usage(const std::string &what) {
  std::cerr << "u3run: " << what << " (u3run --help for the usage)\n";
  return u3run::kExitBadCase;
}

// The command line: options, the command, the cases; several cases run each in a child
// (batch.hpp), one here.
int run(int argc, char **argv, u3run::Outcome &outcome) {
  // Started before the options are read, so whether --profile was given is not yet known; that
  // option decides only whether the times are printed.
  u3run::profile().start();
  u3run::Mode mode = u3run::Mode::solve;
  bool profiled = false;
  std::string report, svg, json, csv, sweep;
  std::vector<std::string> paths, file_options, sets;
  std::set<int> batch_words;  // the cases and -j: what a child of several cases is not given
  // Stays 0 when no -j is given, and goes to the batch like that.
  unsigned jobs = 0;
  bool commanded = false;
  // Options stand before or after the command and the case files alike; the
  // first word that is not an option is the command when it is "check".
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Help and version end the loop at once, so words after them are not looked at, while a bad
    // word before them is still refused: "--help --bogus" prints the help, "--bogus --help" is a
    // usage error.
    if (a == "--help" || a == "-h") {
      help(std::cout);
      return u3run::kExitOk;
    }
    if (a == "--version") {
      std::cout << "u3run " << U3RUN_VERSION << " (model interface version " << U3RUN_MODEL_VERSION
                << ")\n";
      return u3run::kExitOk;
    }
    if (a == "--profile") {
      profiled = true;
      continue;
    }
    // The four options share one path: the next word is taken as the value, and a repeated option
    // keeps its last value. The option's name also goes into file_options, which is handed to the
    // batch when there are several cases.
    if (a == "--report" || a == "--svg" || a == "--json" || a == "--csv") {
      if (i + 1 >= argc) return usage(a + " needs a path");
      (a == "--report" ? report : a == "--svg" ? svg : a == "--json" ? json : csv) = argv[++i];
      file_options.push_back(a);
      continue;
    }
    if (a.rfind("-j", 0) == 0) {  // -j N or -jN
      // Both forms must be marked before the count is parsed, because parsing "-j N" moves i on to
      // N. "-j4" marks one word, "-j 4" marks two.
      batch_words.insert(i);
      if (a == "-j" && i + 1 < argc) batch_words.insert(i + 1);
      // "-j4" gives the text "4", "-j 4" takes the next word, and a "-j" that ends the line gives
      // an empty text.
      const auto n = u3run::parse_jobs(a != "-j" ? a.substr(2) : ++i < argc ? argv[i] : "");
      if (!n) return usage("-j needs a count of cases at a time, from 1 to 1024");
      jobs = *n;
      continue;
    }
    // Each --set adds an entry, so the settings keep their order on the command line, while
    // --sweep fills one text. Neither is parsed here: that waits for the try block below, where a
    // CaseError is caught.
    if (a == "--set" || a == "--sweep") {
      if (i + 1 >= argc)
        return usage(a + (a == "--set" ? " needs FIELD=VALUE" : " needs FIELD=FROM:TO:N"));
      if (a == "--sweep" && !sweep.empty()) return usage("one --sweep at most");
      (a == "--set" ? sets.emplace_back() : sweep) = argv[++i];
      continue;
    }
    // Must come after the tests for the known options, since it refuses whatever else begins with
    // a dash.
    if (!a.empty() && a[0] == '-') return usage("unknown option " + a);
    // "check" is the command only once and only ahead of the case files. In "u3run check check"
    // the second word is therefore a case file of that name, while "u3run a.toml check" is refused
    // below.
    if (a == "check" && !commanded && paths.empty()) {
      mode = u3run::Mode::check;
      commanded = true;
      continue;
    }
    if (a == "check" && !paths.empty()) return usage("the command check stands before the case files");
    commanded = true;
    batch_words.insert(i);
    paths.push_back(a);
  }
  if (paths.size() > 1 && !sweep.empty()) return usage("--sweep solves one case");
  // With several cases this process reads none of them itself. It returns here, so the tests of
  // option combinations further down are left to the children, which get the same options.
  if (paths.size() > 1) {
    u3run::Batch b{paths, {}, file_options, jobs};
    // The words are picked by position, not by text, so a value that happens to equal a case's
    // name is still passed on. For "u3run -j 2 --profile a.toml b.toml", positions 1, 2, 4 and 5
    // are left out and each child is given --profile.
    for (int i = 1; i < argc; ++i)
      if (!batch_words.count(i)) b.options.emplace_back(argv[i]);
    return u3run::run_batch(b, argv[0], std::cout, std::cerr);
  }
  std::string path = paths.empty() ? "" : paths.front();
  if (path.empty()) {
    // Only a solve falls back on the bundled case, and that includes a sweep without a CASE.
    if (mode == u3run::Mode::check) return usage("check needs a case file");
    path = u3run::default_case_path().string();
  }
  // Combinations can be judged only once the whole line is read, as options may come in any order.
  // They are tested before a file is opened, so bad usage is reported even when the case file does
  // not exist.
  if (!csv.empty() && sweep.empty()) return usage("--csv writes the points of a --sweep");
  if (!sweep.empty() && mode == u3run::Mode::check) return usage("check takes no --sweep");
  if (!sweep.empty() && (!report.empty() || !svg.empty()))
    return usage("--sweep writes its points to --json and --csv, not to --report or --svg");
  u3run::Case c;
  // Settings, the sweep's range and the case file all report their faults as CaseError, so one
  // handler turns each of them into a message and status 2.
  try {
    std::vector<u3run::Override> overrides;
    for (const std::string &s : sets) overrides.push_back(u3run::parse_set(s));
    if (!sweep.empty()) {
      // Covers the whole sweep, so a model that calls exit at any of the points is caught.
      const RunUnderWay under_way;
      const int status = u3run::run_sweep(path, overrides, u3run::parse_sweep(sweep), json, csv,
                                          std::cout, std::cerr);
      if (profiled) std::cerr << "Profile:\n" << u3run::profile().text();
      return status;
    }
    c = u3run::read_case(path, overrides);
  } catch (const u3run::CaseError &e) {
    std::cerr << "u3run: " << e.what() << "\n";
    return u3run::kExitBadCase;
  }
  for (const std::string &w : c.warnings) std::cerr << "u3run: warning: " << w << "\n";
  // These come after read_case because it fills the whole case, and paths set earlier would be
  // lost. An option that was not given is empty and leaves the path from the case file as it is.
  if (!report.empty()) c.report = report;
  if (!svg.empty()) c.svg = svg;
  if (!json.empty()) c.json = json;
  u3run::RunControl control;
  // The record belongs to main, which needs it after run() has returned; run_case fills it with
  // the checks' verdicts and the end of the solve.
  control.outcome = &outcome;
  // Declared outside the block so that the guard covers run_case alone and the profile is printed
  // with the flag already cleared.
  int status;
  {
    const RunUnderWay under_way;
    status = u3run::run_case(c, mode, std::cout, std::cerr, control);
  }
  if (profiled) std::cerr << "Profile:\n" << u3run::profile().text();
  return status;
}

}  // namespace

// The exit handler is registered before any model is loaded. Handlers run in reverse order, so it
// comes after those registered later and flushes what they printed too. The two batch calls
// enclose run(), and the second is reached for help, bad usage and failed runs as well, then with
// an outcome that may hold nothing. A process ended through unfinished_run never gets to it.
int main(int argc, char **argv) {
  std::atexit(unfinished_run);
  u3run::batch_child_begin();
  u3run::Outcome outcome;
  const int status = run(argc, argv, outcome);
  u3run::batch_child_end(status, outcome);
  return status;
}
