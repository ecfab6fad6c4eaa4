// bundled.cpp: the installed models and cases beside u3run, else the build
// tree's.
#include "bundled.hpp"

#include <system_error>

// Relative to u3run's directory in an installed tree (absolute when the
// installation's directories were given so), and in the build tree.
#if !defined(U3RUN_MODELS_INSTALLED) || !defined(U3RUN_CASES_INSTALLED) || \
    !defined(U3RUN_MODELS_BUILT) || !defined(U3RUN_DEFAULT_CASE) ||        \
    !defined(U3RUN_EXAMPLES_INSTALLED) || !defined(U3RUN_EXAMPLES_SOURCE)
#error "the directories of the bundled models and cases must be given"
#endif

namespace u3run {
namespace {

namespace fs = std::filesystem;

// The installed path when it is there, else the build tree's.
fs::path bundled(const char *installed, const char *built) {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path p = (exe.parent_path() / installed).lexically_normal();
    if (fs::exists(p, ec)) return p;
  }
  return built;
}

}  // namespace

fs::path models_dir() { return bundled(U3RUN_MODELS_INSTALLED, U3RUN_MODELS_BUILT); }

fs::path default_case_path() {
  return bundled(U3RUN_CASES_INSTALLED "/default.toml", U3RUN_DEFAULT_CASE);
}

fs::path examples_dir() { return bundled(U3RUN_EXAMPLES_INSTALLED, U3RUN_EXAMPLES_SOURCE); }

}  // namespace u3run
