// Tests of where the engine stand-in finds its component data files: a
// directory named by the environment, else the installed copy beside the
// library (tests/install runs an installed tree), else the source tree's.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "fixture.hpp"
#include "u3host_problem.hpp"

namespace {

// Sets or clears U3HOST_DATA_DIR for one case and restores it afterwards.
class DataDirScope {
 public:
  explicit DataDirScope(const char *value) {
    if (const char *old = std::getenv("U3HOST_DATA_DIR")) old_ = old;
    value ? setenv("U3HOST_DATA_DIR", value, 1) : unsetenv("U3HOST_DATA_DIR");
  }
  ~DataDirScope() { old_ ? setenv("U3HOST_DATA_DIR", old_->c_str(), 1) : unsetenv("U3HOST_DATA_DIR"); }

 private:
  std::optional<std::string> old_;
};

class HostData : public u3test::EngineTest {};

TEST_F(HostData, DirectoryFromTheEnvironmentElseTheSourceTree) {
  // The build tree's library has no installed copy beside it.
  const std::string source = U3_SOURCE_DATA_DIR;
  struct Case {
    const char *env;       // nullptr: unset
    const char *expected;  // nullptr: the source tree's data
  } cases[] = {
      {nullptr, nullptr},
      {"", nullptr},                        // empty counts as unset
      {"/opt/plant/data", "/opt/plant/data"},
      {"/nonexistent/u3data", "/nonexistent/u3data"},  // taken as it stands, never replaced
      {"relative/data", "relative/data"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.env ? std::string("U3HOST_DATA_DIR=") + c.env : "U3HOST_DATA_DIR unset");
    DataDirScope scope(c.env);
    const std::string dir = u3host::data_directory();
    if (c.expected) {
      EXPECT_EQ(dir, c.expected);
    } else {
      EXPECT_TRUE(std::filesystem::equivalent(dir, source)) << dir;
    }
  }
}

}  // namespace
