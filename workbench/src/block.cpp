// block.cpp: the steps of a run that state the block: the MSIDX bead and the numeric layer,
// the descriptors and the model's set-up, the streams into x and the model's initial values,
// the names, and at the end x back into the streams and the clean-up.
#include "block.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "nearest.hpp"
#include "policing.hpp"
#include "run.hpp"
#include "u3host_problem.hpp"
#include "u3util.h"

namespace u3run {

std::string name_at(const std::vector<std::int64_t> &names, std::int64_t k) {
  std::string s = u3host::unpacked_text(&names[static_cast<std::size_t>(kNword * k)], kNword);
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

Names Variables::names(std::int64_t neq, std::int64_t ny) const {
  Names n;
  for (std::int64_t i = 0; i < neq; ++i) n.equations.push_back(name_at(enames, i));
  for (std::int64_t j = 0; j < ny; ++j) n.variables.push_back(name_at(vnames, j));
  return n;
}

void Run::set_up() {
  u3run_block &blk = block_.blk;
  // Step 1: the MSIDX bead, the run-time entry, the stream form, the numeric layer.
  U3_MSIDX_MB_CREATE(plant_.cgid.data());
  mb_made_ = true;
  U3_INITKFP();
  U3_SET_EOFORM(&case_.options.form);
  numeric_.open(case_.options);
  const Options &o = case_.options;
  std::int64_t ierr = 0;

  // Step 2: the block's components, the descriptors, the sizes.
  block_.izsub.assign(static_cast<std::size_t>(plant_.ncomp), 0);
  std::int64_t nz = 0;
  U3GIDX_BLK(&plant_.ncomp, &nz, block_.izsub.data(), &ierr);
  if (ierr != 0 || nz < 1)
    throw Fault("the block's component list could not be had (U3GIDX_BLK IERR " +
                std::to_string(ierr) + ")");
  block_.izsub.resize(static_cast<std::size_t>(nz));
  set_service_components(block_.izsub);
  blk.nmin = static_cast<std::int64_t>(plant_.min.size());
  blk.nqin = static_cast<std::int64_t>(plant_.qin.size());
  blk.nmout = static_cast<std::int64_t>(plant_.mout.size());
  blk.nqout = static_cast<std::int64_t>(plant_.qout.size());
  blk.nsubst = 1;
  blk.subtype = 1;
  blk.ncomp = plant_.ncomp;
  blk.nzsub = nz;
  const auto bid = u3host::packed_text(case_.block_id, 2);
  blk.blkid[0] = bid[0];
  blk.blkid[1] = bid[1];
  blk.kdiag = o.kdiag;
  blk.lovbal = o.overall_balance ? -1 : 0;
  auto room = [](std::int64_t n) {
    return std::vector<std::int64_t>(static_cast<std::size_t>(16 * std::max<std::int64_t>(n, 1)),
                                     0);
  };
  block_.dmin = room(blk.nmin);
  block_.dqin = room(blk.nqin);
  block_.dmout = room(blk.nmout);
  block_.dqout = room(blk.nqout);
  U3SDESC2(&blk.nmin, &blk.nqin, &blk.nmout, &blk.nqout, &blk.nsubst, &blk.subtype, &blk.nzsub,
           block_.izsub.data(), plant_.ids_min.data(), plant_.ids_qin.data(),
           plant_.ids_mout.data(), plant_.ids_qout.data(), blk.blkid, block_.dmin.data(),
           block_.dqin.data(), block_.dmout.data(), block_.dqout.data(), &ierr);
  if (ierr != 0)
    throw Fault("the stream descriptors could not be built (U3SDESC2 IERR " + std::to_string(ierr) +
                ")");
  U3SNY(&blk.nmin, &blk.nqin, &blk.nmout, &blk.nqout, block_.dmin.data(), block_.dqin.data(),
        block_.dmout.data(), block_.dqout.data(), &blk.nys);
  blk.eoform = U3_GET_EOFORM();
  model_set_up_ = true;
  guarded("u3run_model_setup", [&] {
    model_.setup(&blk, block_.izsub.data(), block_.dmin.data(), block_.dqin.data(),
                 block_.dmout.data(), block_.dqout.data(), &block_.nyown, &block_.neq,
                 &block_.nzmax, &ierr);
  });
  if (ierr == U3RUN_CASE_REFUSED && model_.explains()) {
    const std::string why = because(model_);
    throw CaseError(case_.path + ": the case does not fit the model " + case_.model +
                    (why.empty() ? " (it gives no reason)" : why));
  }
  model_call(model_, "set-up", ierr);
  if (block_.nyown < 0 || block_.neq < 0 || block_.nzmax < 0)
    throw Fault("the model's set-up gave a negative size");
  refuse_unallocatable({{"NYOWN", block_.nyown, kWordsPerVariable, static_cast<double>(blk.nys)},
                        {"NEQ", block_.neq, kWordsPerEquation},
                        {"NZMAX", block_.nzmax, kWordsPerEntry}});
  block_.ny = blk.nys + block_.nyown;
}

void Run::streams_into_x() {
  u3run_block &blk = block_.blk;
  // Step 3: the streams into x with bounds, step bounds, types, scales, fixed flags.
  const std::size_t n = static_cast<std::size_t>(block_.ny);
  vars_.x.assign(n, 0.0);
  vars_.lb.assign(n, -1e10);
  vars_.ub.assign(n, 1e10);
  vars_.sbnd.assign(n, 1e10);
  vars_.scl.assign(n, 1.0);
  vars_.vattr.assign(n, 0);
  const double fscl = 1.0, hscl = 1.0e7, pscl = 1.0e5, unused = 0.0;
  const std::int64_t nofix = 0, subpos = 1;
  U3SPTX(&blk.nmin, &blk.nqin, &blk.nmout, &blk.nqout, block_.dmin.data(), block_.dqin.data(),
         block_.dmout.data(), block_.dqout.data(), plant_.svmin.data(), plant_.qvin.data(),
         plant_.svmout.data(), plant_.qvout.data(), &blk.nsubst, &subpos, &blk.subtype,
         &plant_.lsvec, &fscl, &hscl, &pscl, &unused, &nofix, vars_.x.data(), vars_.lb.data(),
         vars_.ub.data(), vars_.sbnd.data(), vars_.vattr.data(), vars_.scl.data());
  std::vector<std::int64_t> fixed(n, 0);
  for (std::size_t j = 0; j < n; ++j) fixed[j] = (U3VFXD(&vars_.vattr[j]) & 1) ? -1 : 0;
  std::int64_t ierr = 0;
  struct Values {
    const char *name;
    std::vector<double> &v;
    GuardedArray<double> a{};
  };
  Values values[] = {
      {"X", vars_.x}, {"LB", vars_.lb}, {"UB", vars_.ub}, {"SBND", vars_.sbnd}, {"SCL", vars_.scl}};
  for (Values &v : values) v.a.hold(v.v.data(), n);
  GuardedArray<std::int64_t> gfixed;
  gfixed.hold(fixed.data(), n);
  guarded("u3run_model_init", [&] {
    model_.init(values[0].a.data(), values[1].a.data(), values[2].a.data(), values[3].a.data(),
                values[4].a.data(), gfixed.data(), &ierr);
  });
  const std::string from = "(NYS " + std::to_string(blk.nys) + " + NYOWN " +
                           std::to_string(block_.nyown) + " at set-up)";
  for (Values &v : values) {
    check_guards("u3run_model_init", v.a, {v.name, "NY", block_.ny, from, "is NYOWN too small?"});
    std::copy(v.a.begin(), v.a.end(), v.v.begin());
  }
  check_guards("u3run_model_init", gfixed, {"FIXED", "NY", block_.ny, from, "is NYOWN too small?"});
  std::copy(gfixed.begin(), gfixed.end(), fixed.begin());
  model_call(model_, "initial values", ierr);
  for (std::size_t j = 0; j < n; ++j) {
    if (!(vars_.scl[j] > 0) || !(vars_.sbnd[j] > 0) || !(vars_.lb[j] <= vars_.ub[j]))
      throw Fault("the model gave variable " + std::to_string(j + 1) +
                  " a scale, step bound or bounds that do not fit");
    if (fixed[j] & 1)
      U3FXV(&vars_.vattr[j]);
    else
      vars_.vattr[j] &= ~u3host::kAttrFixed;
  }
}

void Run::name() {
  u3run_block &blk = block_.blk;
  // Step 4: names of the stream variables, the model's variables and equations; the balances'
  // scales.
  vars_.vnames.assign(static_cast<std::size_t>(kNword * std::max<std::int64_t>(block_.ny, 1)),
                      u3host::kBlankWord);
  vars_.enames.assign(static_cast<std::size_t>(kNword * std::max<std::int64_t>(block_.neq, 1)),
                      u3host::kBlankWord);
  U3SVL(&blk.nmin, &blk.nqin, &blk.nmout, &blk.nqout, block_.dmin.data(), block_.dqin.data(),
        block_.dmout.data(), block_.dqout.data(), blk.blkid, &kNword, vars_.vnames.data());
  std::int64_t ierr = 0;
  GuardedArray<std::int64_t> own, equations;
  own.fill(static_cast<std::size_t>(kNword * block_.nyown), u3host::kBlankWord);
  equations.fill(static_cast<std::size_t>(kNword * block_.neq), u3host::kBlankWord);
  guarded("u3run_model_names", [&] { model_.names(&kNword, own.data(), equations.data(), &ierr); });
  const std::string from = "at set-up (" + std::to_string(kNword) + " words a name)";
  check_guards("u3run_model_names", own, {"VNAMES", "NYOWN", block_.nyown, from});
  check_guards("u3run_model_names", equations, {"ENAMES", "NEQ", block_.neq, from});
  std::copy(own.begin(), own.end(), vars_.vnames.begin() + kNword * blk.nys);
  std::copy(equations.begin(), equations.end(), vars_.enames.begin());
  model_call(model_, "names", ierr);
  // The case's fixed and free variables, by name.
  std::vector<std::string> names;
  for (std::int64_t j = 0; j < block_.ny; ++j) names.push_back(name_at(vars_.vnames, j));
  auto find = [&](const std::string &name, const char *list) {
    const auto at = std::find(names.begin(), names.end(), name);
    if (at != names.end()) return static_cast<std::size_t>(at - names.begin());
    std::string hint = suggestion(name, names, "the block's variables");
    if (hint.empty())
      hint =
          " (a stream's variables are named BLOCK.STREAM.STR.FLOW, "
          "BLOCK.STREAM.STR.COMPONENT.FLOW, "
          "BLOCK.STREAM.STR.ENTH and BLOCK.STREAM.STR.PRES; a heat or work stream's "
          "BLOCK.STREAM.STR.HEAT or "
          "BLOCK.STREAM.STR.WORK)";
    throw CaseError(case_.path + ": options." + list + ": no variable is named '" + name + "'" +
                    hint);
  };
  for (const auto &v : case_.options.fixed) U3FXV(&vars_.vattr[find(v, "fixed")]);
  for (const auto &v : case_.options.free) vars_.vattr[find(v, "free")] &= ~u3host::kAttrFixed;
  // A previous solution's values, in place of the estimates, on the variables free now.
  if (estimates_)
    for (std::size_t j = 0; j < names.size(); ++j)
      if (const auto e = estimates_->find(names[j]);
          e != estimates_->end() && !(U3VFXD(&vars_.vattr[j]) & 1))
        vars_.x[j] = std::clamp(e->second, vars_.lb[j], vars_.ub[j]);
  std::int64_t neq = 0;
  std::vector<double> escl(static_cast<std::size_t>(blk.nzsub + 2));
  const double fscl = 1.0, hscl = 1.0e7, unused = 0.0;
  U3SETF(&blk.nmin, &blk.nqin, &blk.nmout, &blk.nqout, &fscl, &hscl, &unused, &unused, &blk.nzsub,
         &blk.lovbal, &neq, escl.data());
}

void Run::streams_back() {
  u3run_block &blk = block_.blk;
  // Step 8: x back into the streams, each material stream flashed.
  const std::int64_t subpos = 1, flopt = 0;
  U3SXTP(&blk.nmin, &blk.nqin, &blk.nmout, &blk.nqout, block_.dmin.data(), block_.dqin.data(),
         block_.dmout.data(), block_.dqout.data(), &blk.nsubst, &subpos, &blk.subtype,
         &plant_.lsvec, &flopt, vars_.x.data(), plant_.svmin.data(), plant_.qvin.data(),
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
  numeric_.close();
  if (mb_made_) U3_MSIDX_MB_DESTROY();
  mb_made_ = false;
  set_service_components({});
  return fault;
}

}  // namespace u3run
