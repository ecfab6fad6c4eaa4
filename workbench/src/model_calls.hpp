// model_calls.hpp: the model's calls after set-up, its pattern, residuals and Jacobian, each
// policed (what it throws, its IERR, the guard zones of the arrays it is handed) and the time
// each takes charged to the model.
#ifndef U3RUN_MODEL_CALLS_HPP
#define U3RUN_MODEL_CALLS_HPP

#include <cstdint>
#include <vector>

#include "block.hpp"
#include "guarded_array.hpp"
#include "model.hpp"

namespace u3run {

class ModelCalls {
 public:
  ModelCalls(Model &m, const Block &b) : model_(m), block_(b) {}

  // The model's pattern into OUT's rows and columns (its ID untouched): a Fault for a count
  // below 0 or above NZMAX.
  void pattern(Pattern &out);
  // The residuals at X into F, which the library reads as it stands (its reverse
  // communication).
  void residuals(std::vector<double> &x, GuardedArray<double> &f);
  // The same into F, through an array between guard zones kept from call to call.
  void residuals(std::vector<double> &x, std::vector<double> &f);
  // The model's Jacobian at X on its pattern, into VJAC (as long as the pattern).
  void jacobian(std::vector<double> &x, std::vector<double> &vjac);
  // The model's exact Jacobian at X (u3run_model_exact_jacobian): its pattern into ROW, COL,
  // its values into VAL; room NZMAX first, then the count the model asks for.
  void exact_jacobian(std::vector<double> &x, std::vector<std::int64_t> &row,
                      std::vector<std::int64_t> &col, std::vector<double> &val);

 private:
  Model &model_;
  const Block &block_;
  // The arrays handed to the model's residuals and Jacobian, kept from call to call.
  GuardedArray<double> f_, vjac_;
};

}  // namespace u3run

#endif
