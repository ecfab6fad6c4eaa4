// lifecycle.cpp: one run of a block through the library's exports, in the
// engine's order.  The library's reports (pattern check, comparisons, the
// numeric-layer dump) go to the engine's report unit, captured and written to
// the report file at the end.
#include "lifecycle.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iterator>
#include <new>
#include <limits>
#include <numeric>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis.hpp"
#include "compress.hpp"
#include "engine.hpp"
#include "guarded_array.hpp"
#include "model.hpp"
#include "nearest.hpp"
#include "newton.hpp"
#include "output.hpp"
#include "profile.hpp"
#include "stream_table.hpp"
#include "verify.hpp"
#include "u3host_problem.hpp"
#include "u3util.h"

#include <unistd.h>

namespace u3run {
namespace {

constexpr std::int64_t kReportUnit = 61;
constexpr std::int64_t kNword = 12;  // words per name: 48 characters
constexpr std::int64_t kBlankWord = 0x2020202020202020LL;

// A fault of the run: reported, exit status 1.
struct Fault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The model's reason for the call that has just failed, after ": ".
std::string because(const Model &m) {
  const std::string why = m.reason();
  return why.empty() ? "" : ": " + why;
}

// A text of the model's on one line: control characters shown as blanks.
std::string one_line(std::string text) {
  for (char &c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return text;
}

// Whatever a model throws out of FUNCTION: a fault of the model's that says
// so, and the run is ended as after a failed call (the library's runs
// finished, the model's end called, the census compared).
struct ModelThrew : Fault {
  using Fault::Fault;
};

template <class Call>
void guarded(const char *function, Call call) {
  try {
    call();
  } catch (const std::exception &e) {
    throw ModelThrew(std::string("the model's ") + function + " threw an exception: " + one_line(e.what()));
  } catch (...) {
    throw ModelThrew(std::string("the model's ") + function + " threw an exception that is not a std::exception");
  }
}

// A model call that failed with IERR: the model said it could not do it.
struct Refused : Fault {
  using Fault::Fault;
};

void model_call(const Model &m, const char *what, std::int64_t ierr) {
  if (ierr != 0) throw Refused(std::string("the model's ") + what + " failed with IERR " + std::to_string(ierr) + because(m));
}

// A model that wrote outside an array it was handed: u3run's memory is
// whole (the guard zones took the words), but what the model gave is not
// to be trusted, so the run writes none of its files.
struct Overrun : Fault {
  using Fault::Fault;
};

// What the model was told of an array it is handed: its name, the size
// that bounds it (COUNT is VALUE, FROM where the model gave it) and what to
// suspect when the model writes past it ("" for "is COUNT too small?").
struct Announced {
  const char *array, *count;
  std::int64_t value;
  std::string from = "at set-up";
  const char *hint = "";
};

// After the model's FUNCTION: the guard zones of A, which the model had as
// WHAT, intact; else the first word written outside it, as an Overrun.
template <class T>
void check_guards(const char *function, GuardedArray<T> &a, const Announced &what) {
  const std::optional<std::int64_t> word = a.breach();
  if (!word) return;
  const std::string head = std::string("the model's ") + function + " wrote ";
  if (*word <= 0)
    throw Overrun(head + "before " + what.array + ": word " + std::to_string(*word) +
                  " was written (its words are numbered from 1)");
  const std::string hint = *what.hint ? what.hint : std::string("is ") + what.count + " too small?";
  throw Overrun(head + "past " + what.array + ": " + what.count + " is " + std::to_string(what.value) + " " +
                what.from + ", word " + std::to_string(*word) + " was written (" + hint + ")");
}

// What u3run allocates for each variable, equation and entry of the
// Jacobian that a model's set-up announces, in words, about: the values,
// bounds, attributes and names with their copies between guard zones, the
// residuals, the patterns and the values of the Jacobian, the compressed
// problem.
constexpr double kWordsPerVariable = 64, kWordsPerEquation = 64, kWordsPerEntry = 24;

// The machine's memory in bytes (0 when it cannot be had).
double machine_memory() {
  const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
  return pages > 0 && size > 0 ? static_cast<double>(pages) * static_cast<double>(size) : 0.0;
}

std::string bytes_text(double b) {
  static const char *const units[] = {"bytes", "kB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
  std::size_t u = 0;
  while (b >= 1000 && u + 1 < std::size(units)) {
    b /= 1000;
    ++u;
  }
  char t[48];
  std::snprintf(t, sizeof t, "%.3g %s", b, units[u]);
  return t;
}

// A size of set-up's: its name, its value, the words that u3run keeps for
// each, and the count of them that u3run adds (the stream variables).
struct Size {
  const char *name;
  std::int64_t value;
  double words, more = 0;
};

// Sizes for which u3run cannot allocate its arrays (more than the machine's
// memory, or beyond what an array can hold) are refused before anything is
// allocated, naming them.
void refuse_unallocatable(std::initializer_list<Size> sizes) {
  const double memory = machine_memory();
  const double most = std::min(static_cast<double>(std::numeric_limits<std::ptrdiff_t>::max()) / 16.0,
                               memory > 0 ? memory : std::numeric_limits<double>::max());
  std::string named;
  double total = 0;
  for (const Size &z : sizes) {
    const double bytes = 8.0 * z.words * (static_cast<double>(z.value) + z.more);
    total += bytes;
    if (bytes > most) named += (named.empty() ? "" : ", ") + std::string(z.name) + " " + std::to_string(z.value);
  }
  if (named.empty() && total <= most) return;
  if (named.empty())
    for (const Size &z : sizes) named += (named.empty() ? "" : ", ") + std::string(z.name) + " " + std::to_string(z.value);
  throw Fault("the model's set-up gave " + named + ": u3run's arrays for " + (named.find(',') == std::string::npos ? "it" : "them") +
              " would take about " + bytes_text(total) + ", more than " +
              (memory > 0 ? "this machine's memory (" + bytes_text(memory) + ")" : std::string("can be allocated")) +
              "; is the size right?");
}

// The room for U3NPAT's next call, HAVE so far: the NNZ entries found and
// one variable's NAE more, grown at least twofold, never beyond NAE x NY.
std::size_t npat_room(std::size_t have, std::int64_t nnz, std::int64_t nae, std::int64_t ny) {
  const std::size_t need = static_cast<std::size_t>(nnz) + static_cast<std::size_t>(nae);
  if (need <= have) return have;
  const std::size_t all = static_cast<std::size_t>(nae) * static_cast<std::size_t>(ny);
  return std::max(need, std::min(2 * have, all));
}

// A pattern; ID is new whenever its entries are (the numeric layer's column
// groups are made again for new entries).
struct Pattern {
  std::vector<std::int64_t> irow, icol;
  std::uint64_t id = 0;
};

// Everything of one block between set-up and clean-up.
class Run final : public System {
 public:
  Run(const Case &c, Model &m, Plant &p) : case_(c), model_(m), plant_(p) {}

  void set_up();
  void streams_into_x();
  void name();
  void derivatives();
  Findings verify();
  NewtonResult solve(std::ostream &out);
  void streams_back();
  // The model's fault at its end ("" for none).
  std::string clean_up();

  void residuals(std::vector<double> &x, std::vector<double> &f) override {
    f_.hold(f.data(), f.size());
    residuals(x, f_);
    std::copy(f_.begin(), f_.end(), f.begin());
  }
  bool residuals_at(std::vector<double> &x, std::vector<double> &f, std::string &why) override {
    try {
      residuals(x, f);
    } catch (const Refused &e) {
      why = e.what();
      return false;
    }
    return true;
  }
  void jacobian(std::vector<double> &x, std::vector<double> &vjac) override {
    if (numeric_values_) numeric_jacobian(x, pattern_, false, vjac);
    else analytic_jacobian(x, vjac);
  }
  std::string not_finite(const std::vector<double> &x, const std::vector<double> *f, const std::vector<double> *vjac,
                         const std::string &where) const override;
  // The checks at the start, after a solve that moved x.
  Findings verify_start();

  bool pattern_sound = true;
  bool compared = false;  // the library's comparisons were made (into the report)
  std::string table() const { return stream_table(case_, plant_); }
  // The model's sizes from set-up, for a message.
  std::string sizes() const {
    return "NYOWN " + std::to_string(nyown_) + ", NEQ " + std::to_string(neq_) + ", NZMAX " + std::to_string(nzmax_);
  }

 private:
  void residuals(std::vector<double> &x, GuardedArray<double> &f);
  template <class Call>
  void reverse(std::vector<double> &x, GuardedArray<double> &f, const std::int64_t &icallf, const char *what,
               const char *routine, Call call);
  void numeric_pattern(std::vector<double> x, Pattern &out);
  void numeric_jacobian(std::vector<double> &x, const Pattern &pat, bool with_fixed, std::vector<double> &vjac);
  void analytic_jacobian(std::vector<double> &x, std::vector<double> &vjac);
  void group(const Pattern &pat, bool with_fixed = false);
  void compare(const Pattern &analytic);
  PointJacobians point(const std::string &label, std::vector<double> x);
  std::optional<PointJacobians> moved_point(int k, std::vector<std::string> &notes);
  void refuse_repeated_entries() const;
  Names names() const;

  const Case &case_;
  Model &model_;
  Plant &plant_;
  u3run_block blk_{};
  std::int64_t nubead_ = 0, numflg_ = 0, cmpflg_ = 0, imovez_ = 1;
  double persiz_ = 0, zertol_ = 0, zmvtol_ = 0, cjrtol_ = 0, cjztol_ = 0;
  std::vector<std::int64_t> izsub_, dmin_, dqin_, dmout_, dqout_;
  std::int64_t nyown_ = 0, neq_ = 0, nzmax_ = 0, ny_ = 0;
  std::vector<double> x_, lb_, ub_, sbnd_, scl_;
  std::vector<double> start_;       // x at the start of the solve
  std::vector<std::int64_t> vattr_, eattr_, vnames_, enames_;
  Pattern analytic_;                // the model's own, when it has one
  Pattern pattern_;                 // the one the solve uses
  Compression compressed_;          // the solve's problem
  Pattern base_numeric_;            // the numerical pattern at the start, once found
  bool numeric_values_ = false;     // its values from U3NJAC
  // The pattern the numeric layer's column groups were made for, and whether
  // with the fixed variables.
  std::uint64_t grouped_ = 0, ids_ = 0;
  bool grouped_with_fixed_ = false;
  std::vector<double> pertol_ = std::vector<double>(100);
  // The arrays handed to the model's residuals and Jacobian, kept from call
  // to call.
  GuardedArray<double> f_, vjac_;
  bool mb_made_ = false, model_set_up_ = false;
};

void Run::set_up() {
  // Step 1: the MSIDX bead, the run-time entry, the stream form, the numeric layer.
  U3_MSIDX_MB_CREATE(plant_.cgid.data());
  mb_made_ = true;
  U3_INITKFP();
  U3_SET_EOFORM(&case_.options.form);
  std::int64_t ierr = 0;
  U3NU_CREATE(&nubead_, &ierr);
  if (ierr != 0) throw Fault("the numeric-layer bead could not be made");
  const Options &o = case_.options;
  numflg_ = option_code(o.numflg, U3NU_N2I_NUMFLG).first;
  cmpflg_ = option_code(o.cmpflg, U3NU_N2I_CMPFLG).first;
  imovez_ = option_code(o.imovez, U3NU_N2I_IMOVEZ).first;
  U3NU_SET_NUMFLG(&nubead_, &numflg_, &ierr);
  U3NU_SET_CMPFLG(&nubead_, &cmpflg_, &ierr);
  U3NU_SET_IMOVEZ(&nubead_, &imovez_, &ierr);
  if (o.persiz) U3NU_SET_PERSIZ(&nubead_, &*o.persiz, &ierr);
  if (o.zertol) U3NU_SET_ZERTOL(&nubead_, &*o.zertol, &ierr);
  if (o.zmvtol) U3NU_SET_ZMVTOL(&nubead_, &*o.zmvtol, &ierr);
  if (o.cjrtol) U3NU_SET_CJRTOL(&nubead_, &*o.cjrtol, &ierr);
  if (o.cjztol) U3NU_SET_CJZTOL(&nubead_, &*o.cjztol, &ierr);
  U3NU_GET_PUBPAR(&nubead_, &numflg_, &cmpflg_, &persiz_, &zertol_, &imovez_, &zmvtol_, &cjrtol_, &cjztol_, &ierr);
  U3GPERTOL(pertol_.data());

  // Step 2: the block's components, the descriptors, the sizes.
  izsub_.assign(static_cast<std::size_t>(plant_.ncomp), 0);
  std::int64_t nz = 0;
  U3GIDX_BLK(&plant_.ncomp, &nz, izsub_.data(), &ierr);
  if (ierr != 0 || nz < 1) throw Fault("the block's component list could not be had (U3GIDX_BLK IERR " + std::to_string(ierr) + ")");
  izsub_.resize(static_cast<std::size_t>(nz));
  set_service_components(izsub_);
  blk_.nmin = static_cast<std::int64_t>(plant_.min.size());
  blk_.nqin = static_cast<std::int64_t>(plant_.qin.size());
  blk_.nmout = static_cast<std::int64_t>(plant_.mout.size());
  blk_.nqout = static_cast<std::int64_t>(plant_.qout.size());
  blk_.nsubst = 1;
  blk_.subtype = 1;
  blk_.ncomp = plant_.ncomp;
  blk_.nzsub = nz;
  const auto bid = packed(case_.block_id, 2);
  blk_.blkid[0] = bid[0];
  blk_.blkid[1] = bid[1];
  blk_.kdiag = o.kdiag;
  blk_.lovbal = o.overall_balance ? -1 : 0;
  auto room = [](std::int64_t n) { return std::vector<std::int64_t>(static_cast<std::size_t>(16 * std::max<std::int64_t>(n, 1)), 0); };
  dmin_ = room(blk_.nmin);
  dqin_ = room(blk_.nqin);
  dmout_ = room(blk_.nmout);
  dqout_ = room(blk_.nqout);
  U3SDESC2(&blk_.nmin, &blk_.nqin, &blk_.nmout, &blk_.nqout, &blk_.nsubst, &blk_.subtype, &blk_.nzsub, izsub_.data(),
           plant_.ids_min.data(), plant_.ids_qin.data(), plant_.ids_mout.data(), plant_.ids_qout.data(), blk_.blkid,
           dmin_.data(), dqin_.data(), dmout_.data(), dqout_.data(), &ierr);
  if (ierr != 0) throw Fault("the stream descriptors could not be built (U3SDESC2 IERR " + std::to_string(ierr) + ")");
  U3SNY(&blk_.nmin, &blk_.nqin, &blk_.nmout, &blk_.nqout, dmin_.data(), dqin_.data(), dmout_.data(), dqout_.data(), &blk_.nys);
  blk_.eoform = U3_GET_EOFORM();
  model_set_up_ = true;
  guarded("u3run_model_setup", [&] {
    model_.setup(&blk_, izsub_.data(), dmin_.data(), dqin_.data(), dmout_.data(), dqout_.data(), &nyown_, &neq_,
                 &nzmax_, &ierr);
  });
  if (ierr == U3RUN_CASE_REFUSED && model_.explains()) {
    const std::string why = because(model_);
    throw CaseError(case_.path + ": the case does not fit the model " + case_.model + (why.empty() ? " (it gives no reason)" : why));
  }
  model_call(model_, "set-up", ierr);
  if (nyown_ < 0 || neq_ < 0 || nzmax_ < 0) throw Fault("the model's set-up gave a negative size");
  refuse_unallocatable({{"NYOWN", nyown_, kWordsPerVariable, static_cast<double>(blk_.nys)},
                        {"NEQ", neq_, kWordsPerEquation},
                        {"NZMAX", nzmax_, kWordsPerEntry}});
  ny_ = blk_.nys + nyown_;
}

void Run::streams_into_x() {
  // Step 3: the streams into x with bounds, step bounds, types, scales, fixed flags.
  const std::size_t n = static_cast<std::size_t>(ny_);
  x_.assign(n, 0.0);
  lb_.assign(n, -1e10);
  ub_.assign(n, 1e10);
  sbnd_.assign(n, 1e10);
  scl_.assign(n, 1.0);
  vattr_.assign(n, 0);
  const double fscl = 1.0, hscl = 1.0e7, pscl = 1.0e5, unused = 0.0;
  const std::int64_t nofix = 0, subpos = 1;
  U3SPTX(&blk_.nmin, &blk_.nqin, &blk_.nmout, &blk_.nqout, dmin_.data(), dqin_.data(), dmout_.data(), dqout_.data(),
         plant_.svmin.data(), plant_.qvin.data(), plant_.svmout.data(), plant_.qvout.data(), &blk_.nsubst, &subpos,
         &blk_.subtype, &plant_.lsvec, &fscl, &hscl, &pscl, &unused, &nofix, x_.data(), lb_.data(), ub_.data(),
         sbnd_.data(), vattr_.data(), scl_.data());
  std::vector<std::int64_t> fixed(n, 0);
  for (std::size_t j = 0; j < n; ++j) fixed[j] = (U3VFXD(&vattr_[j]) & 1) ? -1 : 0;
  std::int64_t ierr = 0;
  struct Values {
    const char *name;
    std::vector<double> &v;
    GuardedArray<double> a{};
  };
  Values values[] = {{"X", x_}, {"LB", lb_}, {"UB", ub_}, {"SBND", sbnd_}, {"SCL", scl_}};
  for (Values &v : values) v.a.hold(v.v.data(), n);
  GuardedArray<std::int64_t> gfixed;
  gfixed.hold(fixed.data(), n);
  guarded("u3run_model_init", [&] {
    model_.init(values[0].a.data(), values[1].a.data(), values[2].a.data(), values[3].a.data(), values[4].a.data(),
                gfixed.data(), &ierr);
  });
  const std::string from = "(NYS " + std::to_string(blk_.nys) + " + NYOWN " + std::to_string(nyown_) + " at set-up)";
  for (Values &v : values) {
    check_guards("u3run_model_init", v.a, {v.name, "NY", ny_, from, "is NYOWN too small?"});
    std::copy(v.a.begin(), v.a.end(), v.v.begin());
  }
  check_guards("u3run_model_init", gfixed, {"FIXED", "NY", ny_, from, "is NYOWN too small?"});
  std::copy(gfixed.begin(), gfixed.end(), fixed.begin());
  model_call(model_, "initial values", ierr);
  for (std::size_t j = 0; j < n; ++j) {
    if (!(scl_[j] > 0) || !(sbnd_[j] > 0) || !(lb_[j] <= ub_[j]))
      throw Fault("the model gave variable " + std::to_string(j + 1) + " a scale, step bound or bounds that do not fit");
    if (fixed[j] & 1) U3FXV(&vattr_[j]);
    else vattr_[j] &= ~u3host::kAttrFixed;
  }
}

void Run::name() {
  // Step 4: names of the stream variables, the model's variables and equations; the balances' scales.
  vnames_.assign(static_cast<std::size_t>(kNword * std::max<std::int64_t>(ny_, 1)), kBlankWord);
  enames_.assign(static_cast<std::size_t>(kNword * std::max<std::int64_t>(neq_, 1)), kBlankWord);
  U3SVL(&blk_.nmin, &blk_.nqin, &blk_.nmout, &blk_.nqout, dmin_.data(), dqin_.data(), dmout_.data(), dqout_.data(),
        blk_.blkid, &kNword, vnames_.data());
  std::int64_t ierr = 0;
  GuardedArray<std::int64_t> own, equations;
  own.fill(static_cast<std::size_t>(kNword * nyown_), kBlankWord);
  equations.fill(static_cast<std::size_t>(kNword * neq_), kBlankWord);
  guarded("u3run_model_names", [&] { model_.names(&kNword, own.data(), equations.data(), &ierr); });
  const std::string from = "at set-up (" + std::to_string(kNword) + " words a name)";
  check_guards("u3run_model_names", own, {"VNAMES", "NYOWN", nyown_, from});
  check_guards("u3run_model_names", equations, {"ENAMES", "NEQ", neq_, from});
  std::copy(own.begin(), own.end(), vnames_.begin() + kNword * blk_.nys);
  std::copy(equations.begin(), equations.end(), enames_.begin());
  model_call(model_, "names", ierr);
  // The case's fixed and free variables, by name.
  std::vector<std::string> names;
  for (std::int64_t j = 0; j < ny_; ++j) names.push_back(unpacked(&vnames_[static_cast<std::size_t>(kNword * j)], kNword));
  auto find = [&](const std::string &name, const char *list) {
    const auto at = std::find(names.begin(), names.end(), name);
    if (at != names.end()) return static_cast<std::size_t>(at - names.begin());
    std::string hint = suggestion(name, names, "the block's variables");
    if (hint.empty())
      hint = " (a stream's variables are named BLOCK.STREAM.STR.FLOW, BLOCK.STREAM.STR.COMPONENT.FLOW, "
             "BLOCK.STREAM.STR.ENTH and BLOCK.STREAM.STR.PRES; a heat or work stream's BLOCK.STREAM.STR.HEAT or "
             "BLOCK.STREAM.STR.WORK)";
    throw CaseError(case_.path + ": options." + list + ": no variable is named '" + name + "'" + hint);
  };
  for (const auto &v : case_.options.fixed) U3FXV(&vattr_[find(v, "fixed")]);
  for (const auto &v : case_.options.free) vattr_[find(v, "free")] &= ~u3host::kAttrFixed;
  std::int64_t neq = 0;
  std::vector<double> escl(static_cast<std::size_t>(blk_.nzsub + 2));
  const double fscl = 1.0, hscl = 1.0e7, unused = 0.0;
  U3SETF(&blk_.nmin, &blk_.nqin, &blk_.nmout, &blk_.nqout, &fscl, &hscl, &unused, &unused, &blk_.nzsub, &blk_.lovbal,
         &neq, escl.data());
}

// The model's residuals at X into F, which the library reads as it stands
// (its reverse communication) or the solve's are copied from.
void Run::residuals(std::vector<double> &x, GuardedArray<double> &f) {
  std::int64_t ierr = 0;
  {
    const Charge c(Share::model);
    guarded("u3run_model_residuals", [&] { model_.residuals(x.data(), f.data(), &ierr); });
  }
  check_guards("u3run_model_residuals", f, {"F", "NEQ", neq_});
  model_call(model_, "residuals", ierr);
}

// A run of the library's reverse communication: CALL makes one call of
// ROUTINE (which finds WHAT) and gives its IERR; the residuals at X into F
// whenever ICALLF asks for them.  When the model fails, the run is still
// taken to its end on the residuals it has, so that the library gives back
// the run's storage (else the census would find it left over), and then the
// model's failure is reported.
template <class Call>
void Run::reverse(std::vector<double> &x, GuardedArray<double> &f, const std::int64_t &icallf, const char *what,
                  const char *routine, Call call) {
  std::exception_ptr failed;
  for (;;) {
    const std::int64_t ierr = call();
    if (ierr != 0 && !failed)
      throw Fault(std::string("the ") + what + " failed (" + routine + " IERR " + std::to_string(ierr) + ")");
    if (ierr != 0 || icallf != 1) break;
    if (failed) continue;
    try {
      residuals(x, f);
    } catch (...) {
      failed = std::current_exception();
    }
  }
  if (failed) std::rethrow_exception(failed);
}

// U3NPAT by reverse communication, from a copy of X (it may move zeros).
// U3NPAT takes no capacity: it may need NAE x NY entries, far more than a
// model has, so the room starts at the model's NZMAX and, since one call
// records the entries of one variable (at most NAE), grows before any call
// that could fill it.
void Run::numeric_pattern(std::vector<double> x, Pattern &out) {
  GuardedArray<double> f;
  f.fill(static_cast<std::size_t>(neq_), 0.0);
  out.irow.assign(std::max<std::size_t>(static_cast<std::size_t>(nzmax_), 1), 0);
  out.icol.assign(out.irow.size(), 0);
  std::int64_t nnz = 0, icallf = 0;
  const std::int64_t rowoff = 0;
  reverse(x, f, icallf, "numerical pattern", "U3NPAT", [&] {
    const std::size_t need = npat_room(out.irow.size(), nnz, neq_, ny_);
    if (need > out.irow.size()) {
      out.irow.resize(need, 0);
      out.icol.resize(need, 0);
    }
    std::int64_t ierr = 0;
    library([&] {
      U3NPAT(&neq_, &ny_, x.data(), scl_.data(), vattr_.data(), f.data(), &nnz, out.irow.data(), out.icol.data(),
             pertol_.data(), &persiz_, &zertol_, &imovez_, &zmvtol_, &rowoff, &icallf, &ierr);
    });
    return ierr;
  });
  out.irow.resize(static_cast<std::size_t>(nnz));
  out.icol.resize(static_cast<std::size_t>(nnz));
  out.id = ++ids_;
}

// Column groups of PAT handed to the numeric-layer bead: of the free
// variables for the solve, of all for a comparison of the Jacobians.
void Run::group(const Pattern &pat, bool with_fixed) {
  if (grouped_ == pat.id && grouped_with_fixed_ == with_fixed) return;
  std::int64_t nz = static_cast<std::int64_t>(pat.irow.size()), nbvgrp = 0, ierr = 0;
  const std::int64_t rowoff = 0, ifxflg = with_fixed ? 0 : 1;
  library([&] {
    U3VGRP(&neq_, &ny_, &nz, pat.irow.data(), pat.icol.data(), vattr_.data(), &rowoff, &ifxflg, &nbvgrp, &ierr);
  });
  if (ierr != 0 || nbvgrp == 0) throw Fault("the column grouping failed (U3VGRP IERR " + std::to_string(ierr) + ")");
  library([&] { U3NU_PUT_NBVGRP(&nubead_, &nbvgrp, &ierr); });
  grouped_ = pat.id;
  grouped_with_fixed_ = with_fixed;
}

// U3NJAC's values on PAT, by column groups of the free variables or, for a
// comparison, of all.
void Run::numeric_jacobian(std::vector<double> &x, const Pattern &pat, bool with_fixed, std::vector<double> &vjac) {
  group(pat, with_fixed);
  std::int64_t nbgrp = 0, icallf = 0, ierr = 0;
  library([&] { U3NU_GET_NBVGRP(&nubead_, &nbgrp, &ierr); });
  GuardedArray<double> f;
  f.fill(static_cast<std::size_t>(neq_), 0.0);
  std::fill(vjac.begin(), vjac.end(), 0.0);
  reverse(x, f, icallf, "numerical Jacobian", "U3NJAC", [&] {
    library([&] {
      U3NJAC(&nbgrp, x.data(), scl_.data(), vattr_.data(), f.data(), pat.icol.data(), pertol_.data(), &persiz_,
             vjac.data(), &icallf, &ierr);
    });
    return ierr;
  });
}

void Run::analytic_jacobian(std::vector<double> &x, std::vector<double> &vjac) {
  std::int64_t ierr = 0, nz = static_cast<std::int64_t>(vjac.size());
  vjac_.hold(vjac.data(), vjac.size());
  {
    const Charge c(Share::model);
    guarded("u3run_model_jacobian", [&] { model_.jacobian(x.data(), &nz, vjac_.data(), &ierr); });
  }
  check_guards("u3run_model_jacobian", vjac_,
               {"VJAC", "NZ", nz, "from u3run_model_pattern", "does the Jacobian give more entries than the pattern?"});
  std::copy(vjac_.begin(), vjac_.end(), vjac.begin());
  model_call(model_, "Jacobian", ierr);
}

void Run::compare(const Pattern &analytic) {
  // The numerical pattern against the analytic one, by rows; then the two
  // Jacobians on the analytic pattern at the start.
  auto by_rows = [](const Pattern &p) {
    std::vector<std::size_t> o(p.irow.size());
    std::iota(o.begin(), o.end(), 0);
    std::stable_sort(o.begin(), o.end(), [&](std::size_t a, std::size_t b) { return p.irow[a] < p.irow[b]; });
    Pattern s;
    for (auto k : o) {
      s.irow.push_back(p.irow[k]);
      s.icol.push_back(p.icol[k]);
    }
    return s;
  };
  const std::int64_t iprint = case_.options.print;
  std::int64_t ierr = 0;
  compared = true;
  if (cmpflg_ == 1 || cmpflg_ == 3) {
    numeric_pattern(x_, base_numeric_);
    const Pattern &num = base_numeric_;
    const Pattern a = by_rows(analytic);
    std::int64_t nz1 = static_cast<std::int64_t>(a.irow.size()), nz2 = static_cast<std::int64_t>(num.irow.size());
    library([&] {
      U3NU_CMP_PAT(&neq_, &kNword, vnames_.data(), enames_.data(), "ANALYTIC", &nz1, a.irow.data(), a.icol.data(),
                   "NUMERICAL", &nz2, num.irow.data(), num.icol.data(), &kReportUnit, &iprint, &ierr, 8, 9);
    });
  }
  if (cmpflg_ == 2 || cmpflg_ == 3) {
    std::vector<double> ana(analytic.irow.size()), num(analytic.irow.size());
    std::vector<double> x(x_);
    std::int64_t nz = static_cast<std::int64_t>(ana.size());
    analytic_jacobian(x, ana);
    numeric_jacobian(x, analytic, true, num);
    library([&] {
      U3NU_CMP_JAC(&kNword, vnames_.data(), enames_.data(), &nz, analytic.irow.data(), analytic.icol.data(),
                   "ANALYTIC", ana.data(), "NUMERICAL", num.data(), &cjrtol_, &cjztol_, &kReportUnit, &iprint, &ierr,
                   8, 9);
    });
  }
}

void Run::derivatives() {
  // Steps 5 and 6: the analytic pattern and its check, the numeric layer
  // where the model has no derivatives or the options ask for it, the
  // comparisons, the numeric layer's dump.
  std::int64_t ierr = 0;
  eattr_ = equation_attributes(neq_);
  if (model_.analytic()) {
    GuardedArray<std::int64_t> irow, icol;
    irow.fill(static_cast<std::size_t>(nzmax_), 0);
    icol.fill(irow.size(), 0);
    std::int64_t nz = 0;
    {
      const Charge c(Share::model);
      guarded("u3run_model_pattern", [&] { model_.pattern(&nz, irow.data(), icol.data(), &ierr); });
    }
    check_guards("u3run_model_pattern", irow, {"IROW", "NZMAX", nzmax_});
    check_guards("u3run_model_pattern", icol, {"ICOL", "NZMAX", nzmax_});
    model_call(model_, "pattern", ierr);
    if (nz < 0) throw Fault("the model's pattern gives NZ " + std::to_string(nz) + ", a negative count of entries");
    if (nz > nzmax_)
      throw Fault("the model's pattern has " + std::to_string(nz) + " entries, more than its NZMAX (" +
                  std::to_string(nzmax_) + ")");
    analytic_.irow.assign(irow.begin(), irow.begin() + nz);
    analytic_.icol.assign(icol.begin(), icol.begin() + nz);
    analytic_.id = ++ids_;
    std::int64_t chk = 0;
    library([&] {
      U3NU_CHK_PAT(&case_.options.kdiag, &neq_, &ny_, &nz, analytic_.irow.data(), analytic_.icol.data(), &chk);
    });
    pattern_sound = chk == 0;
    if (!pattern_sound) throw Fault("the model's analytic pattern is not sound (see the report)");
    refuse_repeated_entries();
    if (cmpflg_ != 0) compare(analytic_);
    numeric_values_ = numflg_ != 0;
    if (numflg_ == 2) numeric_pattern(x_, pattern_);
    else pattern_ = analytic_;
  } else {
    numeric_pattern(x_, pattern_);
    numeric_values_ = true;
  }
  group(pattern_);
  library([&] { U3NU_DUMP(&nubead_, &kReportUnit, &ierr); });
  compressed_ = compress(vattr_, eattr_, pattern_.irow, pattern_.icol);
}

// The model's pattern may give each entry once only (the interface says
// so): an entry given again is a fault of the pattern check, named.
void Run::refuse_repeated_entries() const {
  std::vector<std::size_t> order(analytic_.irow.size());
  std::iota(order.begin(), order.end(), 0);
  const auto key = [&](std::size_t k) { return std::make_pair(analytic_.irow[k], analytic_.icol[k]); };
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
  std::vector<std::string> twice;
  std::size_t count = 0;
  const Names n = names();
  for (std::size_t k = 1; k < order.size(); ++k) {
    if (key(order[k]) != key(order[k - 1]) || (k > 1 && key(order[k - 1]) == key(order[k - 2]))) continue;
    ++count;
    if (twice.size() < 5)
      twice.push_back(n.equations[static_cast<std::size_t>(analytic_.irow[order[k]] - 1)] + " / " +
                      n.variables[static_cast<std::size_t>(analytic_.icol[order[k]] - 1)] + " (entries " +
                      std::to_string(order[k - 1] + 1) + " and " + std::to_string(order[k] + 1) + ")");
  }
  if (count == 0) return;
  std::string list;
  for (std::size_t k = 0; k < twice.size(); ++k) list += (k ? ", " : "") + twice[k];
  if (count > twice.size()) list += " and " + std::to_string(count - twice.size()) + " more";
  throw Fault("the model's pattern is not sound: " + std::to_string(count) + (count == 1 ? " entry is" : " entries are") +
              " given more than once, which the interface forbids: " + list);
}

std::string Run::not_finite(const std::vector<double> &x, const std::vector<double> *f,
                            const std::vector<double> *vjac, const std::string &where) const {
  std::vector<std::size_t> rows, entries;
  if (f)
    for (std::size_t i = 0; i < f->size(); ++i)
      if (!std::isfinite((*f)[i])) rows.push_back(i);
  if (vjac)
    for (std::size_t k = 0; k < vjac->size(); ++k)
      if (!std::isfinite((*vjac)[k])) entries.push_back(k);
  if (rows.empty() && entries.empty()) return "";
  const Names n = names();
  const auto value = [](double v) {
    if (std::isnan(v)) return std::string("nan");
    char b[32];
    std::snprintf(b, sizeof b, "%.6g", v);
    return std::string(b);
  };
  const auto listed = [](const std::vector<std::string> &items) {
    std::string s;
    for (std::size_t k = 0; k < items.size() && k < 5; ++k) s += (k ? ", " : "") + items[k];
    if (items.size() > 5) s += " and " + std::to_string(items.size() - 5) + " more";
    return s;
  };
  // The variables involved: those of the rows at fault, in the pattern of
  // the solve; any variable that is itself not finite first.
  std::vector<std::size_t> vars;
  for (std::size_t j = 0; j < x.size(); ++j)
    if (!std::isfinite(x[j])) vars.push_back(j);
  std::vector<char> row_bad(static_cast<std::size_t>(neq_), 0);
  for (std::size_t i : rows) row_bad[i] = 1;
  for (std::size_t k : entries) row_bad[static_cast<std::size_t>(pattern_.irow[k] - 1)] = 1;
  for (std::size_t k = 0; k < pattern_.irow.size(); ++k) {
    const std::size_t j = static_cast<std::size_t>(pattern_.icol[k] - 1);
    if (row_bad[static_cast<std::size_t>(pattern_.irow[k] - 1)] && std::find(vars.begin(), vars.end(), j) == vars.end())
      vars.push_back(j);
  }
  std::string s;
  if (!rows.empty()) {
    std::vector<std::string> items;
    for (std::size_t i : rows) items.push_back(n.equations[i] + " = " + value((*f)[i]));
    s = "the model's residuals are not finite " + where + ": " + std::to_string(rows.size()) +
        (rows.size() == 1 ? " equation, " : " equations, ") + listed(items);
  }
  if (!entries.empty()) {
    std::vector<std::string> items;
    for (std::size_t k : entries)
      items.push_back(n.equations[static_cast<std::size_t>(pattern_.irow[k] - 1)] + " / " +
                      n.variables[static_cast<std::size_t>(pattern_.icol[k] - 1)] + " = " + value((*vjac)[k]));
    s += (s.empty() ? "the " : "; and the ") + std::string(numeric_values_ ? "numerical" : "model's") +
         " Jacobian is not finite " + where + ": " + std::to_string(entries.size()) +
         (entries.size() == 1 ? " entry, " : " entries, ") + listed(items);
  }
  // No pattern entry of those rows (a numerical pattern found at values
  // that were not finite has none): the free variables.
  if (vars.empty())
    for (std::size_t j = 0; j < x.size(); ++j)
      if (!(U3VFXD(&vattr_[j]) & 1)) vars.push_back(j);
  std::vector<std::string> at;
  for (std::size_t j : vars) at.push_back(n.variables[j] + " = " + value(x[j]));
  if (!at.empty()) s += "; the point: " + listed(at);
  return s;
}

Names Run::names() const {
  Names n;
  for (std::int64_t i = 0; i < neq_; ++i) n.equations.push_back(unpacked(&enames_[static_cast<std::size_t>(kNword * i)], kNword));
  for (std::int64_t j = 0; j < ny_; ++j) n.variables.push_back(unpacked(&vnames_[static_cast<std::size_t>(kNword * j)], kNword));
  return n;
}

// Both Jacobians at X: the model's on its pattern, the numerical one on the
// numerical pattern found at X (at the start: the one already found).
PointJacobians Run::point(const std::string &label, std::vector<double> x) {
  PointJacobians p;
  p.label = label;
  Pattern found;
  const bool at_start = x == x_;
  if (!at_start || base_numeric_.id == 0) numeric_pattern(x, at_start ? base_numeric_ : found);
  const Pattern &num = at_start ? base_numeric_ : found;
  p.analytic = to_entries(neq_, ny_, analytic_.irow, analytic_.icol, {});
  p.numeric = to_entries(neq_, ny_, num.irow, num.icol, {});
  p.analytic.val.assign(analytic_.irow.size(), 0.0);
  p.numeric.val.assign(num.irow.size(), 0.0);
  std::vector<double> xa(x);
  analytic_jacobian(xa, p.analytic.val);
  numeric_jacobian(x, num, true, p.numeric.val);
  p.residuals.assign(static_cast<std::size_t>(neq_), 0.0);
  std::vector<double> xr(x);
  residuals(xr, p.residuals);
  // The numerical values at the analytic pattern, as the library's
  // comparison has them, for the analytic entries the numerical pattern lacks.
  if (!analytic_.irow.empty()) {
    p.numeric_at_analytic = to_entries(neq_, ny_, analytic_.irow, analytic_.icol, {});
    p.numeric_at_analytic.val.assign(analytic_.irow.size(), 0.0);
    std::vector<double> xn(x);
    numeric_jacobian(xn, analytic_, true, p.numeric_at_analytic.val);
  }
  return p;
}

// Point K about the start, as far as kMoves allows: the first move at which
// the model's residuals can be had and are finite, the Jacobians too; the
// moves given up said in NOTES.  None when every move fails.
std::optional<PointJacobians> Run::moved_point(int k, std::vector<std::string> &notes) {
  std::string failed;
  for (const double size : kMoves) {
    std::vector<double> x = perturbed(x_, lb_, ub_, scl_, k, size);
    std::string why;
    try {
      std::vector<double> f(static_cast<std::size_t>(neq_));
      std::vector<double> xr(x);
      residuals(xr, f);
      if (std::any_of(f.begin(), f.end(), [](double v) { return !std::isfinite(v); }))
        why = "its residuals are not finite there";
      else {
        PointJacobians p = point(perturbed_label(k, size), x);
        if (!failed.empty()) {
          p.label += ", nearer: " + failed;
          notes.push_back("Check: " + p.label);
        }
        return p;
      }
    } catch (const Overrun &) {
      throw;
    } catch (const Fault &e) {
      why = e.what();
    }
    char pct[32];
    std::snprintf(pct, sizeof pct, "%g", 100 * size);
    failed += std::string(failed.empty() ? "" : "; ") + "at " + pct + " % " + why;
  }
  notes.push_back(std::string("Check: no point ") + (k == 1 ? "above" : "below") +
                  " the start could be used, the nearest 0.1 % away: " + failed);
  return std::nullopt;
}

Findings Run::verify() {
  // The derivatives at the start and at two points about it; the structure
  // of the compressed square system with its values at the start.
  Findings r;
  r.full = names();
  for (std::int64_t k : compressed_.eqn) r.compressed.equations.push_back(r.full.equations[static_cast<std::size_t>(k - 1)]);
  for (std::int64_t k : compressed_.var) r.compressed.variables.push_back(r.full.variables[static_cast<std::size_t>(k - 1)]);
  const EntryRule rule{cjrtol_, cjztol_};
  std::vector<double> vjac(pattern_.irow.size());
  std::vector<double> x(x_);
  jacobian(x, vjac);
  try {
    if (model_.analytic()) {
      std::vector<PointJacobians> points;
      points.push_back(point("the start", x_));
      const bool finite_start = std::all_of(points[0].residuals.begin(), points[0].residuals.end(),
                                            [](double v) { return std::isfinite(v); });
      bool all_points = finite_start;
      if (finite_start) {
        for (int k = 1; k <= 2; ++k) {
          std::optional<PointJacobians> p = moved_point(k, r.notes);
          if (p) points.push_back(std::move(*p));
          else all_points = false;
        }
      } else {
        std::string at;
        for (std::size_t j = 0; j < x_.size(); ++j)
          if (!std::isfinite(x_[j])) at += (at.empty() ? ": " : ", ") + r.full.variables[j] + " is " + (std::isnan(x_[j]) ? "nan" : "inf");
        r.notes.push_back("Check: the residuals are not finite at the start" + (at.empty() ? std::string() : " (its values" + at + ")") +
                          "; no point about it is tried");
      }
      r.analytic = points.front().analytic;
      r.numeric = points.front().numeric;
      r.derivatives = compare_derivatives(points, rule, r.full);
      if (!all_points && finite_start) {
        r.derivatives.sound = false;
        r.derivatives.verdict = "Derivative fault: the model fails at every point tried about the start; " +
                                r.derivatives.verdict;
      }
    } else {
      r.derivatives.tolerance = rule.rtol;
      r.derivatives.zero_tolerance = rule.ztol;
      r.derivatives.sound = true;
      r.derivatives.verdict = "The model has no analytic derivatives: the numerical ones serve it, nothing to compare.";
      // Still, residuals or numerical derivatives that are not finite at
      // the start are named.
      PointJacobians start;
      start.label = "the start";
      start.numeric = to_entries(neq_, ny_, pattern_.irow, pattern_.icol, {});
      start.numeric.val.assign(pattern_.irow.size(), 0.0);
      std::vector<double> xn(x_), xr(x_);
      numeric_jacobian(xn, pattern_, true, start.numeric.val);
      start.analytic = start.numeric;
      start.residuals.assign(static_cast<std::size_t>(neq_), 0.0);
      residuals(xr, start.residuals);
      const DerivativeCheck own = compare_derivatives(std::span<const PointJacobians>(&start, 1), rule, r.full);
      if (!own.sound) r.derivatives = own;
      r.numeric = to_entries(neq_, ny_, pattern_.irow, pattern_.icol, {});
      r.analytic = r.numeric;
      r.analytic.row.clear();
      r.analytic.col.clear();
    }
    // The values scaled as the solve's residual norm weighs them: each
    // column by max(|x|, scale), each row by the equation's weight, so that
    // the condition estimate does not mistake units for ill-conditioning.
    const std::vector<double> w = equation_weights(neq_, pattern_.irow, pattern_.icol, vjac, x_, scl_);
    std::vector<double> kept(compressed_.entry.size());
    for (std::size_t k = 0; k < kept.size(); ++k) {
      const std::size_t e = static_cast<std::size_t>(compressed_.entry[k] - 1);
      const std::size_t i = static_cast<std::size_t>(pattern_.irow[e] - 1), j = static_cast<std::size_t>(pattern_.icol[e] - 1);
      kept[k] = w[i] * vjac[e] * std::max(std::fabs(x_[j]), scl_[j]);
    }
    r.structure = analyse_structure(to_entries(static_cast<std::int64_t>(compressed_.eqn.size()),
                                               static_cast<std::int64_t>(compressed_.var.size()), compressed_.row,
                                               compressed_.col, kept),
                                   r.compressed);
  } catch (const std::invalid_argument &e) {
    throw Fault(std::string("the workbench's analysis refused its own input: ") + e.what());
  }
  return r;
}

Findings Run::verify_start() {
  std::swap(x_, start_);
  try {
    Findings f = verify();
    std::swap(x_, start_);
    return f;
  } catch (...) {
    std::swap(x_, start_);
    throw;
  }
}

NewtonResult Run::solve(std::ostream &out) {
  // Step 7: Newton's method on the compressed problem.
  start_ = x_;
  const Bounds b{lb_, ub_, sbnd_, scl_, names().variables};
  return newton(*this, compressed_, pattern_.irow, pattern_.icol, x_, b,
                NewtonSettings{case_.options.max_iterations, case_.options.tolerance, case_.options.strict_steps}, out);
}

void Run::streams_back() {
  // Step 8: x back into the streams, each material stream flashed.
  const std::int64_t subpos = 1, flopt = 0;
  U3SXTP(&blk_.nmin, &blk_.nqin, &blk_.nmout, &blk_.nqout, dmin_.data(), dqin_.data(), dmout_.data(), dqout_.data(),
         &blk_.nsubst, &subpos, &blk_.subtype, &plant_.lsvec, &flopt, x_.data(), plant_.svmin.data(), plant_.qvin.data(),
         plant_.svmout.data(), plant_.qvout.data());
  write_streams(plant_);
}

std::string Run::clean_up() {
  // Step 9: the model, the numeric layer and the MSIDX bead released.
  std::string fault;
  if (model_set_up_ && model_.end) {
    try {
      guarded("u3run_model_end", [&] { model_.end(); });
    } catch (const ModelThrew &e) {
      fault = e.what();
    }
  }
  model_set_up_ = false;
  std::int64_t ierr = 0;
  if (nubead_ != 0) U3NU_DESTROY(&nubead_, &ierr);
  if (mb_made_) U3_MSIDX_MB_DESTROY();
  mb_made_ = false;
  set_service_components({});
  return fault;
}

void pass_params(const Case &c, Model &m) {
  if (c.params.empty()) return;
  if (!m.param)
    throw CaseError(c.path + ":" + std::to_string(c.params.begin()->second.line) + ": block.params." +
                    c.params.begin()->first + ": the model takes no parameters");
  for (const auto &[name, p] : c.params) {
    const std::int64_t len = static_cast<std::int64_t>(name.size());
    const std::int64_t kind = p.text ? U3RUN_PARAM_TEXT : U3RUN_PARAM_NUMBER;
    const std::int64_t n = static_cast<std::int64_t>(p.text ? p.texts.size() : p.numbers.size());
    std::int64_t width = 1;
    for (const auto &t : p.texts) width = std::max<std::int64_t>(width, static_cast<std::int64_t>(t.size()));
    std::string text;
    for (const auto &t : p.texts) text += t + std::string(static_cast<std::size_t>(width) - t.size(), ' ');
    std::vector<double> values(p.numbers);
    values.push_back(0.0);  // never an empty array
    text.push_back(' ');
    std::int64_t ierr = 0;
    const char *key = name.data();
    guarded("u3run_model_param",
            [&] { m.param(key, &len, &kind, &n, values.data(), text.data(), &width, &ierr); });
    if (ierr != U3RUN_PARAM_OK)
      throw CaseError(c.path + ":" + std::to_string(p.line) + ": block.params." + name + ": " +
                      (ierr == U3RUN_PARAM_UNKNOWN ? "the model has no such parameter" : "the model refuses this value") +
                      because(m));
  }
}

// The files of a run, each written whole: the report (the library's
// reports, then the findings), the JSON summary (in a check, beside the
// report when no other path is given), the spy plot.
bool write_outputs(const Case &c, Mode mode, const std::string &library_reports, const Findings *f,
                   const SolveOutcome *solve, std::ostream &err) {
  const bool checked = f != nullptr;
  std::string json = c.json;
  if (json.empty() && mode == Mode::check && !c.report.empty()) json = c.report + ".json";
  struct File {
    std::string path, text;
  };
  std::vector<File> files;
  // A failed solve marks each file failed: the report and the JSON say how
  // the solve ended, the spy plot (the start's patterns) in its caption.
  const std::string caption = solve && !solve->converged ? "The solve failed: " + solve->failure : "";
  if (!c.report.empty())
    files.push_back({c.report, library_reports + (checked ? findings_text(*f, solve) : solve ? solve_text(*solve) : "")});
  if (checked && !json.empty()) files.push_back({json, findings_json(*f, solve)});
  if (checked && !c.svg.empty()) files.push_back({c.svg, spy_svg(f->analytic, f->numeric, f->full, caption)});
  for (const File &file : files)
    if (!write_file_whole(file.path, file.text)) {
      err << "u3run: " << file.path << " could not be written\n";
      return false;
    }
  return true;
}

}  // namespace

int run_case(const Case &c, Mode mode, std::ostream &out, std::ostream &err) {
  std::string report;
  int status = kExitOk;
  std::optional<Findings> findings;
  std::optional<SolveOutcome> solved;
  bool untrusted = false;  // the model wrote outside its arrays: no files
  // A check always checks; a full run when a file is to show the findings,
  // or the options ask for the comparisons.
  const bool files = !c.report.empty() || !c.json.empty() || !c.svg.empty();
  try {
    Model model(c.model);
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
    try {
      run.set_up();
      out << "Block " << c.block_id << " (" << c.model << "): " << c.components.size() << " components, stream form "
          << U3_GET_EOFORM() << "\n";
      run.streams_into_x();
      run.name();
      run.derivatives();
      if (mode == Mode::solve && run.compared && c.report.empty())
        out << "The comparisons that options.cmpflg = \"" << c.options.cmpflg
            << "\" asks for are made, and go to a report: --report FILE or output.report\n";
      if (mode == Mode::check || files || run.compared) {
        findings = run.verify();
        if (mode == Mode::check) out << "Check: the model's pattern is sound\n";
        out << findings_verdicts(*findings);
        if (mode == Mode::check && !sound(*findings)) {
          status = kExitFault;
          if (c.report.empty())
            out << "The report names the entries, equations and variables at fault: u3run check --report FILE "
                << c.path << "\n";
        }
      }
      if (mode == Mode::solve) {
        const NewtonResult r = run.solve(out);
        solved = SolveOutcome{r.converged, r.iterations, r.norm, r.failure};
        if (!r.converged) {
          err << "u3run: the solve failed: " << r.failure << "\n";
          status = kExitFault;
          // Whether the derivatives or the structure are at fault at the
          // start: then check names them.
          std::optional<Findings> at_start = findings;
          if (!at_start) try {
              at_start = run.verify_start();
            } catch (const Overrun &) {
              throw;
            } catch (const std::exception &) {
            }
          if (at_start) {
            const bool derivatives = !at_start->derivatives.sound;
            const bool structure = !at_start->structure.sound || at_start->structure.numerically_singular;
            if (derivatives || structure)
              err << "u3run: at the start, "
                  << (derivatives && structure ? "the derivatives and the structure are"
                      : derivatives            ? "the derivatives are"
                                               : "the structure is")
                  << " at fault ("
                  << (derivatives ? at_start->derivatives.verdict : at_start->structure.verdict)
                  << "): u3run check --report FILE " << c.path << " names the entries, equations and variables\n";
          }
        } else {
          out << "Converged in " << r.iterations << (r.iterations == 1 ? " iteration" : " iterations") << "\n\n";
          run.streams_back();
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
    } catch (const std::exception &e) {
      err << "u3run: " << e.what() << "\n";
      status = kExitFault;
    } catch (...) {
      err << "u3run: the run ended by an exception that is not a std::exception\n";
      status = kExitFault;
    }
    if (const std::string fault = run.clean_up(); !fault.empty()) {
      err << "u3run: " << fault << "\n";
      status = kExitFault;
    }
    const u3host::Census after = u3host::census();
    if (!(after == before)) {
      err << "u3run: the plex is not as it was before the run: before " << u3host::to_string(before) << ", after "
          << u3host::to_string(after) << "\n";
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
  if (status == kExitBadCase || untrusted) return status;
  if (!write_outputs(c, mode, report, findings ? &*findings : nullptr, solved ? &*solved : nullptr, err))
    return kExitFault;
  return status;
}

}  // namespace u3run
