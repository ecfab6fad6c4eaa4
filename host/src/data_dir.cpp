// data_dir.cpp: where the bundled component data files are read from.
#include <dlfcn.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "u3host_problem.hpp"

// U3HOST_DATA_DIR: the data of the source tree the stand-in was built from.
// U3HOST_DATA_FROM_LIB: the installed data, relative to the directory that
// the installed library lies in (absolute when the installation's
// directories were given so).
#if !defined(U3HOST_DATA_DIR) || !defined(U3HOST_DATA_FROM_LIB)
#error "U3HOST_DATA_DIR and U3HOST_DATA_FROM_LIB must name the bundled data files' directories"
#endif

namespace u3host {

namespace {

bool has_data(const std::string &dir) {
  struct stat st {};
  return stat((dir + "/components.csv").c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The installed copy beside this library, when there is one: found from the
// path the library was loaded under, so that an installed tree can be moved.
std::string installed_data() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void *>(&data_directory), &info) == 0 || info.dli_fname == nullptr)
    return {};
  const std::string lib = info.dli_fname;
  const auto slash = lib.rfind('/');
  if (slash == std::string::npos) return {};
  const std::string from_lib = U3HOST_DATA_FROM_LIB;
  const std::string dir = from_lib.front() == '/' ? from_lib : lib.substr(0, slash + 1) + from_lib;
  return has_data(dir) ? dir : std::string();
}

}  // namespace

std::string data_directory() {
  // An explicit choice is taken as it stands: a directory without the files
  // is reported when they are read, never replaced by another copy.
  if (const char *env = std::getenv("U3HOST_DATA_DIR"); env != nullptr && *env != '\0') return env;
  if (std::string dir = installed_data(); !dir.empty()) return dir;
  return U3HOST_DATA_DIR;
}

}  // namespace u3host
