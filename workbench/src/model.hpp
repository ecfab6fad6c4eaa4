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
  // NAME: a built-in model's name (its library lies beside u3run) or a path.
  explicit Model(const std::string &name);
  ~Model();
  Model(const Model &) = delete;
  Model &operator=(const Model &) = delete;

  const std::string &path() const { return path_; }
  bool analytic() const { return pattern != nullptr; }

  decltype(&u3run_model_setup) setup = nullptr;
  decltype(&u3run_model_names) names = nullptr;
  decltype(&u3run_model_init) init = nullptr;
  decltype(&u3run_model_residuals) residuals = nullptr;
  decltype(&u3run_model_pattern) pattern = nullptr;
  decltype(&u3run_model_jacobian) jacobian = nullptr;
  decltype(&u3run_model_param) param = nullptr;
  decltype(&u3run_model_end) end = nullptr;

 private:
  void *handle_ = nullptr;
  std::string path_;
};

// The library path of a built-in model, "" when NAME is none.
std::string builtin_model_path(const std::string &name);
// The built-in models' names, for --help.
std::string builtin_model_names();

}  // namespace u3run

#endif
