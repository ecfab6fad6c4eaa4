// model.hpp: a model's library, loaded with dlopen, its functions found by
// name; and the built-in models' names.
#ifndef U3RUN_MODEL_HPP
#define U3RUN_MODEL_HPP

#include <stdexcept>
#include <string>

#include "u3run_model.h"

namespace u3run {

// A model that cannot be loaded (missing library, missing function, wrong
// version): the message says which.
struct ModelError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Model {
 public:
  // NAME: a built-in model's name (its library among the bundled models) or a path.
  explicit Model(const std::string &name);
  ~Model();
  Model(const Model &) = delete;
  Model &operator=(const Model &) = delete;

  const std::string &path() const { return path_; }
  bool analytic() const { return pattern != nullptr; }
  // Whether the model gives reasons, and with them may refuse a case from
  // set-up (U3RUN_CASE_REFUSED).
  bool explains() const { return message_ != nullptr; }
  // The model's reason for the call that has just failed, as one line of
  // text ("" when it exports no u3run_model_message or gives none).
  std::string reason() const;

  decltype(&u3run_model_setup) setup = nullptr;
  decltype(&u3run_model_names) names = nullptr;
  decltype(&u3run_model_init) init = nullptr;
  decltype(&u3run_model_residuals) residuals = nullptr;
  decltype(&u3run_model_pattern) pattern = nullptr;
  decltype(&u3run_model_jacobian) jacobian = nullptr;
  // Optional, and only looked at with the two above: the exact Jacobian (U3RUN_AD_EXACT).
  decltype(&u3run_model_exact_jacobian) exact_jacobian = nullptr;
  bool exact() const { return analytic() && exact_jacobian != nullptr; }
  decltype(&u3run_model_param) param = nullptr;
  decltype(&u3run_model_end) end = nullptr;

 private:
  decltype(&u3run_model_message) message_ = nullptr;
  void *handle_ = nullptr;
  std::string path_;
};

// The library path of a built-in model, "" when NAME is none.
std::string builtin_model_path(const std::string &name);
// The built-in models' names, for --help.
std::string builtin_model_names();

}  // namespace u3run

#endif
