// run.hpp: one block between set-up and clean-up, as the engine runs a USER3 block, step by
// step: set-up and the block's variables (block.cpp), the patterns and the library's
// comparisons (patterns.cpp), the checks (Checks, checks.cpp) and the solve (run.cpp).  What
// each step hands on lies in its own part: the block and its variables (Block, Variables), the
// numeric layer (NumericLayer), the model's policed calls (ModelCalls), the patterns
// (Patterns).
#ifndef U3RUN_RUN_HPP
#define U3RUN_RUN_HPP

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "block.hpp"
#include "case_file.hpp"
#include "checks.hpp"
#include "engine.hpp"
#include "guarded_array.hpp"
#include "model.hpp"
#include "model_calls.hpp"
#include "newton.hpp"
#include "numeric_layer.hpp"
#include "results.hpp"
#include "stream_table.hpp"
#include "verify.hpp"

namespace u3run {

constexpr std::int64_t kReportUnit = 61;

class Run final : public System {
 public:
  Run(const Case &c, Model &m, Plant &p) : case_(c), model_(m), plant_(p) {}

  // Steps 1 and 2: the MSIDX bead, the numeric layer, the descriptors, the model's set-up.
  void set_up();
  // Step 3: the streams into x, then the model's initial values.
  void streams_into_x();
  // Step 4: the names, the case's fixed and free variables, the balances' scales.
  void name();
  // Steps 5 and 6: the patterns, their check and comparisons, the compressed problem.
  void derivatives();
  // The derivatives at the start and about it, and the structure of the square system.
  Findings verify();
  // The same at the start, after a solve that moved x.
  Findings verify_start();
  // Step 7: Newton's method; each iteration recorded in LOG (when given).
  NewtonResult solve(std::ostream &out, std::vector<Iteration> *log = nullptr);
  // Step 8: x back into the streams, each material stream flashed.
  void streams_back();
  // Step 9: the model's fault at its end ("" for none).
  std::string clean_up();

  void residuals(std::vector<double> &x, std::vector<double> &f) override;
  bool residuals_at(std::vector<double> &x, std::vector<double> &f, std::string &why) override;
  void jacobian(std::vector<double> &x, std::vector<double> &vjac) override;
  std::string not_finite(const std::vector<double> &x, const std::vector<double> *f,
                         const std::vector<double> *vjac, const std::string &where) const override;

  bool pattern_sound = true;
  bool compared = false;  // the library's comparisons were made (into the report)
  std::string table() const { return stream_table(case_, plant_); }
  std::string sizes() const { return block_.sizes(); }
  // Values to start from in place of the estimates, by name (a sweep's previous point), set
  // in step 4 on the variables that are free then, each kept within its bounds.
  void use_estimates(const Estimates *e) { estimates_ = e; }
  // The model's sizes from set-up, the variables (named: from step 4) and the streams (their
  // vectors: after step 8), for the results.
  Sizes model_sizes() const { return {block_.blk.nys, block_.nyown, block_.neq, block_.nzmax}; }
  std::vector<VariableResult> variable_results() const;
  std::vector<StreamResult> stream_results() const;

 private:
  void compare(const Pattern &analytic);
  void refuse_repeated_entries() const;
  Names names() const { return vars_.names(block_.neq, block_.ny); }

  const Case &case_;
  Model &model_;
  Plant &plant_;
  Block block_;
  Variables vars_;
  ModelCalls calls_{model_, block_};
  NumericLayer numeric_{block_, vars_, [this](std::vector<double> &x, GuardedArray<double> &f) {
                          calls_.residuals(x, f);
                        }};
  Patterns patterns_;
  bool mb_made_ = false, model_set_up_ = false;
  const Estimates *estimates_ = nullptr;
};

}  // namespace u3run

#endif
