// model.cpp: loading a model's library and finding its functions.
#include "model.hpp"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "bundled.hpp"
#include "nearest.hpp"

namespace u3run {
namespace {

namespace fs = std::filesystem;

// Looks up one exported function as type F. A missing function throws when it is required and
// otherwise gives null, which the user of that pointer must test. F is not checked against the
// library, which is why the constructor compares interface versions first.
template <class F>
F find(void *h, const char *name, const std::string &path, bool required) {
  // Drops an error left by an earlier lookup; the result is judged by the pointer alone.
  dlerror();
  void *p = dlsym(h, name);
  if (!p && required)
    throw ModelError(
        path + ": the model exports no function " + name +
        " (under that plain name: C linkage, extern \"C\" in C++, bind(C) in Fortran)");
  return reinterpret_cast<F>(p);
}

// The built-in models' names, in order.
std::vector<std::string> builtin_names() {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code given, a directory that cannot be opened yields an empty list and no
  // exception.
  for (const auto &e : fs::directory_iterator(models_dir(), ec)) {
    const std::string f = e.path().filename().string();
    // Prefix and suffix take 4 + 3 characters, so a longer name leaves at least one for the model:
    // "u3m_splitter.so" has 15, and the 8 from position 4 are "splitter".
    if (f.size() > 7 && f.compare(0, 4, "u3m_") == 0 && f.compare(f.size() - 3, 3, ".so") == 0)
      names.push_back(f.substr(4, f.size() - 7));
  }
  // A directory is listed in no particular order.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// An empty result means "not built in". A name with a '/' is always a path and is never looked for
// among the built-in models.
std::string builtin_model_path(const std::string &name) {
  if (name.empty() || name.find('/') != std::string::npos) return "";
  const fs::path p = models_dir() / ("u3m_" + name + ".so");
  return fs::exists(p) ? p.string() : "";
}

std::string builtin_model_names() {
  const std::vector<std::string> names = builtin_names();
  std::string s;
  for (const auto &n : names) s += (s.empty() ? "" : ", ") + n;
  return s.empty() ? "(none found)" : s;
}

// A built-in name wins over a path. Once the library is open, the version is checked before any
// other function is looked up, and any failure after that closes the library again.
Model::Model(const std::string &name) {
  path_ = builtin_model_path(name);
  if (path_.empty()) {
    // Without a '/', dlopen would search the system's library directories and might load something
    // unrelated, so such a name is refused with advice.
    if (name.find('/') == std::string::npos) {
      // The file that a path would load: NAME's library in the working directory.
      const std::string file =
          name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0 ? name : name + ".so";
      std::error_code ec;
      const bool there = fs::exists(file, ec);
      const std::string hint = suggestion(name, builtin_names());
      throw ModelError("'" + name + "' is neither a built-in model (" + builtin_model_names() +
                       ") nor a library path" + hint + ": a path has a '/'; for the library " +
                       file + " in the working directory (" + fs::current_path(ec).string() +
                       "), write \"./" + file + "\"" + (there ? " (it is there)" : ""));
    }
    path_ = name;
  }
  // RTLD_NOW makes a function the library cannot resolve fail here with a message, not in the
  // middle of a run. RTLD_LOCAL keeps the model's symbols from serving libraries loaded later.
  handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    // Read and copied first, since later calls may replace the text; it can be null.
    const char *e = dlerror();
    std::string why = path_ + ": cannot be loaded: " + (e ? e : "unknown reason");
    std::error_code ec;
    if (fs::path(path_).is_relative() && !fs::exists(path_, ec))
      why += " (a relative path is taken from the working directory, " +
             fs::current_path(ec).string() + ")";
    throw ModelError(why);
  }
  try {
    auto version =
        find<decltype(&u3run_model_version)>(handle_, "u3run_model_version", path_, true);
    std::int64_t v = 0;
    // The exception is replaced here because its type may live in the library, which the outer
    // handler unloads.
    try {
      v = version();
    } catch (...) {
      throw ModelError(path_ + ": the model's u3run_model_version threw an exception");
    }
    if (v != U3RUN_MODEL_VERSION)
      throw ModelError(path_ + ": built for version " + std::to_string(v) +
                       " of the model interface; u3run has " + std::to_string(U3RUN_MODEL_VERSION));
    setup = find<decltype(setup)>(handle_, "u3run_model_setup", path_, true);
    names = find<decltype(names)>(handle_, "u3run_model_names", path_, true);
    init = find<decltype(init)>(handle_, "u3run_model_init", path_, true);
    residuals = find<decltype(residuals)>(handle_, "u3run_model_residuals", path_, true);
    // These two are optional, but only as a pair: the test below compares their null states and
    // refuses one without the other.
    pattern = find<decltype(pattern)>(handle_, "u3run_model_pattern", path_, false);
    jacobian = find<decltype(jacobian)>(handle_, "u3run_model_jacobian", path_, false);
    if ((pattern == nullptr) != (jacobian == nullptr))
      throw ModelError(path_ + ": the model exports " +
                       (pattern ? "u3run_model_pattern but not u3run_model_jacobian"
                                : "u3run_model_jacobian but not u3run_model_pattern") +
                       " (both or neither)");
    exact_jacobian =
        find<decltype(exact_jacobian)>(handle_, "u3run_model_exact_jacobian", path_, false);
    // May stay null: pass_params tests it before a case's parameters are passed, and reason()
    // tests message_.
    param = find<decltype(param)>(handle_, "u3run_model_param", path_, false);
    end = find<decltype(end)>(handle_, "u3run_model_end", path_, false);
    message_ = find<decltype(message_)>(handle_, "u3run_model_message", path_, false);
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the handle is closed
    // here.
    dlclose(handle_);
    throw;
  }
}

// The text ends at its first NUL (a C model's string copied short) or its
// last non-blank; a control character in it is shown as a blank, so that
// the reason stays on its line.
std::string Model::reason() const {
  if (!message_) return "";
  // The buffer starts out blank, so a model that writes nothing, or pads with blanks, needs no
  // terminator.
  constexpr std::int64_t kRoom = 512;
  std::string text(static_cast<std::size_t>(kRoom), ' ');
  try {
    message_(text.data(), &kRoom);
  } catch (...) {
    return "(the model threw an exception when asked why)";
  }
  // Without a NUL, find gives npos and the minimum keeps all 512 characters; a NUL at position 6
  // leaves 6.
  text.resize(std::min(text.find('\0'), text.size()));
  // The cast keeps bytes from 0x80 up, as in UTF-8 text, which a signed char would make negative
  // and so turn into blanks.
  for (char &c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  const auto last = text.find_last_not_of(' ');
  return last == std::string::npos ? "" : text.substr(0, last + 1);
}

// After this the function pointers lead nowhere, so a Model must outlive its users; run_block
// declares it before the Run for that order.
Model::~Model() {
  if (handle_) dlclose(handle_);
}

}  // namespace u3run
