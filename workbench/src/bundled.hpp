// bundled.hpp: where u3run finds what comes with it, the built-in models and
// the default case: in an installed tree, relative to u3run's own directory
// (so that the tree may be moved), else in the build tree.
#ifndef U3RUN_BUNDLED_HPP
#define U3RUN_BUNDLED_HPP

#include <filesystem>

namespace u3run {

// The directory of the built-in models' libraries (u3m_NAME.so).
std::filesystem::path models_dir();
// The bundled default case file.
std::filesystem::path default_case_path();
// The directory of the example models' sources (splitter.c, fmixer.f90).
std::filesystem::path examples_dir();

}  // namespace u3run

#endif  // U3RUN_BUNDLED_HPP
