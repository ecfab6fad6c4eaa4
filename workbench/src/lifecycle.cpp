// lifecycle.cpp: one run of a block through the library's exports, in the engine's order (see
// run.hpp for the steps), its messages, and its files.  The library's reports (pattern check,
// comparisons, the numeric-layer dump) go to the engine's report unit, captured and written to
// the report file at the end.
#include "lifecycle.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "batch.hpp"
#include "output.hpp"
#include "policing.hpp"
#include "run.hpp"
#include "u3host_problem.hpp"
#include "u3util.h"

namespace u3run {
namespace {

// The case's parameters, each through the model's u3run_model_param before its set-up: a name
// or a value that the model refuses is a fault of the case.
void pass_params(const Case &c, Model &m) {
  if (c.params.empty()) return;
  if (!m.param)
    throw CaseError(c.params.begin()->second.at + ": block.params." + c.params.begin()->first +
                    ": the model takes no parameters");
  for (const auto &[name, p] : c.params) {
    const std::int64_t len = static_cast<std::int64_t>(name.size());
    const std::int64_t kind = p.text ? U3RUN_PARAM_TEXT : U3RUN_PARAM_NUMBER;
    const std::int64_t n = static_cast<std::int64_t>(p.text ? p.texts.size() : p.numbers.size());
    std::int64_t width = 1;
    for (const auto &t : p.texts)
      width = std::max<std::int64_t>(width, static_cast<std::int64_t>(t.size()));
    std::string text;
    for (const auto &t : p.texts)
      text += t + std::string(static_cast<std::size_t>(width) - t.size(), ' ');
    std::vector<double> values(p.numbers);
    values.push_back(0.0);  // never an empty array
    text.push_back(' ');
    std::int64_t ierr = 0;
    const char *key = name.data();
    guarded("u3run_model_param",
            [&] { m.param(key, &len, &kind, &n, values.data(), text.data(), &width, &ierr); });
    if (ierr != U3RUN_PARAM_OK)
      throw CaseError(p.at + ": block.params." + name + ": " +
                      (ierr == U3RUN_PARAM_UNKNOWN ? "the model has no such parameter"
                                                   : "the model refuses this value") +
                      because(m));
  }
}

// The files of a run, each written whole: the report (the library's
// reports, then the findings), the JSON summary (in a check, beside the
// report when no other path is given), the spy plot.
bool write_outputs(const Case &c, Mode mode, const std::string &library_reports,
                   const RunRecord &rec, std::ostream &err) {
  const Findings *f = rec.findings ? &*rec.findings : nullptr;
  const SolveOutcome *solve = rec.solve ? &*rec.solve : nullptr;
  const bool checked = f != nullptr;
  std::string json = c.json;
  if (json.empty() && mode == Mode::check && !c.report.empty()) json = c.report + ".json";
  struct File {
    std::string path, text;
  };
  std::vector<File> files;
  // A failed solve marks each file failed: the report and the JSON say how
  // the solve ended, the spy plot (the start's patterns) in its caption.
  const std::string caption =
      solve && !solve->converged ? "The solve failed: " + solve->failure : "";
  if (!c.report.empty())
    files.push_back({c.report, library_reports + (checked ? findings_text(*f, solve)
                                                  : solve ? solve_text(*solve)
                                                          : "")});
  if (!json.empty())
    files.push_back({json, results_json(c, mode == Mode::check, rec).dump(2) + "\n"});
  if (checked && !c.svg.empty())
    files.push_back({c.svg, spy_svg(f->analytic, f->numeric, f->full, caption)});
  for (const File &file : files)
    if (!write_file_whole(file.path, file.text)) {
      err << "u3run: " << file.path << " could not be written\n";
      return false;
    }
  return true;
}

// After a failed solve: whether the derivatives or the structure are at fault at the start
// (by FINDINGS when the run made them, else by the checks made there now), which u3run check
// then names.  A model that writes outside its arrays in those checks ends the run.
void say_start_faults(Run &run, const std::optional<Findings> &findings, const Case &c,
                      std::ostream &err) {
  std::optional<Findings> at_start = findings;
  if (!at_start) try {
      at_start = run.verify_start();
    } catch (const Overrun &) {
      throw;
    } catch (const std::exception &) {
    }
  if (!at_start) return;
  const bool derivatives = !at_start->derivatives.sound;
  const bool structure = !at_start->structure.sound || at_start->structure.numerically_singular;
  if (derivatives || structure)
    err << "u3run: at the start, "
        << (derivatives && structure ? "the derivatives and the structure are"
            : derivatives            ? "the derivatives are"
                                     : "the structure is")
        << " at fault ("
        << (derivatives ? at_start->derivatives.verdict : at_start->structure.verdict)
        << "): u3run check --report FILE " << c.path
        << " names the entries, equations and variables\n";
}

// A stream that writes to another and keeps what it wrote: the run's messages of faults,
// for its results.
class Kept : public std::streambuf {
 public:
  explicit Kept(std::ostream &to) : to_(to) {}
  // The lines written, each without its "u3run: ".
  std::vector<std::string> lines() const {
    std::vector<std::string> v;
    std::istringstream in(kept_);
    for (std::string l; std::getline(in, l);)
      v.push_back(l.compare(0, 7, "u3run: ") == 0 ? l.substr(7) : l);
    return v;
  }

 protected:
  int overflow(int ch) override {
    if (ch == traits_type::eof()) return traits_type::not_eof(ch);
    const char c = traits_type::to_char_type(ch);
    kept_.push_back(c);
    to_.put(c);
    return ch;
  }
  std::streamsize xsputn(const char *s, std::streamsize n) override {
    kept_.append(s, static_cast<std::size_t>(n));
    to_.write(s, n);
    return n;
  }

 private:
  std::ostream &to_;
  std::string kept_;
};

// The run itself, into REC; its library reports in REPORT; UNTRUSTED when the model wrote
// outside its arrays (then no file is written).
int run_block(const Case &c, Mode mode, std::ostream &out, std::ostream &err,
              const RunControl &control, RunRecord &rec, std::string &report, bool &untrusted) {
  int status = kExitOk;
  std::optional<Findings> &findings = rec.findings;
  std::optional<SolveOutcome> &solved = rec.solve;
  bool solving = false;  // in the solve: a fault there ends it, failed
  auto failed_solve = [&](const std::string &why) {
    if (solving && !solved) {
      const std::int64_t it = rec.iterations.empty() ? 0 : rec.iterations.back().iteration;
      solved = SolveOutcome{false, it, std::numeric_limits<double>::quiet_NaN(), why, "fault",
                            c.options.tolerance, c.options.max_iterations};
    }
  };
  // A check always checks; a full run when a file is to show the findings,
  // or the options ask for the comparisons.
  const bool files = !c.report.empty() || !c.json.empty() || !c.svg.empty();
  try {
    Model model(c.model);
    rec.library = model.path();
    rec.analytic = model.analytic();
    pass_params(c, model);
    Plant plant;
    try {
      plant = state_case(c);
    } catch (const std::invalid_argument &e) {
      throw CaseError(c.path + ": " + e.what());
    }
    u3host::set_report_unit(kReportUnit);
    u3host::capture_unit(kReportUnit);
    const u3host::Census before = u3host::census();
    Run run(c, model, plant);
    run.use_estimates(control.start);
    try {
      run.set_up();
      rec.sizes = run.model_sizes();
      out << "Block " << c.block_id << " (" << c.model << "): " << c.components.size()
          << " components, stream form " << U3_GET_EOFORM() << "\n";
      run.streams_into_x();
      run.name();
      run.derivatives();
      if (mode == Mode::solve && run.compared && c.report.empty() && !control.in_sweep)
        out << "The comparisons that options.cmpflg = \"" << c.options.cmpflg
            << "\" asks for are made, and go to a report: --report FILE or output.report\n";
      if (mode == Mode::check || files || run.compared) {
        findings = run.verify();
        if (mode == Mode::check) out << "Check: the model's pattern is sound\n";
        out << findings_verdicts(*findings);
        if (control.outcome) control.outcome->checked(*findings);
        if (mode == Mode::check && !sound(*findings)) {
          status = kExitFault;
          if (c.report.empty())
            out << "The report names the entries, equations and variables at fault: u3run check "
                   "--report FILE "
                << c.path << "\n";
        }
      }
      if (mode == Mode::solve) {
        solving = true;
        const NewtonResult r = run.solve(out, &rec.iterations);
        solving = false;
        solved = SolveOutcome{r.converged, r.iterations,       r.norm,
                              r.failure,   r.stop,             c.options.tolerance,
                              c.options.max_iterations};
        if (control.outcome) control.outcome->solve = solved;
        if (!r.converged) {
          err << "u3run: the solve failed: " << r.failure << "\n";
          status = kExitFault;
          say_start_faults(run, findings, c, err);
        } else {
          out << "Converged in " << r.iterations
              << (r.iterations == 1 ? " iteration" : " iterations") << "\n\n";
          run.streams_back();
          rec.streams = run.stream_results();
          out << run.table();
        }
      }
    } catch (const CaseError &e) {
      err << "u3run: " << e.what() << "\n";
      status = kExitBadCase;
    } catch (const Overrun &e) {
      err << "u3run: " << e.what() << "\n";
      status = kExitFault;
      untrusted = true;
    } catch (const std::bad_alloc &) {
      err << "u3run: out of memory with the model's sizes from set-up (" << run.sizes() << ")\n";
      status = kExitFault;
      failed_solve("out of memory");
    } catch (const std::exception &e) {
      err << "u3run: " << e.what() << "\n";
      status = kExitFault;
      failed_solve(e.what());
    } catch (...) {
      err << "u3run: the run ended by an exception that is not a std::exception\n";
      status = kExitFault;
      failed_solve("an exception that is not a std::exception");
    }
    rec.variables = run.variable_results();
    if (const std::string fault = run.clean_up(); !fault.empty()) {
      err << "u3run: " << fault << "\n";
      status = kExitFault;
    }
    const u3host::Census after = u3host::census();
    if (!(after == before)) {
      err << "u3run: the plex is not as it was before the run: before " << u3host::to_string(before)
          << ", after " << u3host::to_string(after) << "\n";
      status = kExitFault;
    }
    report = u3host::unit_text(kReportUnit);
  } catch (const CaseError &e) {
    err << "u3run: " << e.what() << "\n";
    return kExitBadCase;
  } catch (const ModelError &e) {
    err << "u3run: " << e.what() << "\n";
    return kExitBadCase;
  } catch (const std::exception &e) {
    err << "u3run: " << e.what() << "\n";
    return kExitFault;
  }
  return status;
}

}  // namespace

int run_case(const Case &c, Mode mode, std::ostream &out, std::ostream &err,
             const RunControl &control) {
  RunRecord own;
  RunRecord &rec = control.record ? *control.record : own;
  rec = RunRecord{};
  Kept kept(err);
  std::ostream errs(&kept);
  std::string report;
  bool untrusted = false;
  int status = run_block(c, mode, out, errs, control, rec, report, untrusted);
  rec.status = status;
  rec.faults = kept.lines();
  if (status == kExitBadCase || untrusted) return status;
  if (!write_outputs(c, mode, report, rec, err)) status = kExitFault;
  rec.status = status;
  return status;
}

}  // namespace u3run
