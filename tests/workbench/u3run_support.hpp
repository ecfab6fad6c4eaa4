// u3run_support.hpp: running u3run as a user does, in a directory of the
// test's own, and reading its stream table back.
#ifndef U3RUN_TEST_SUPPORT_HPP
#define U3RUN_TEST_SUPPORT_HPP

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace u3runtest {

namespace fs = std::filesystem;

struct Result {
  int status = -1;
  std::string out, err;
};

inline std::string slurp(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A bundled case file, as it stands.
inline std::string bundled_case(const std::string &name) { return slurp(fs::path(U3RUN_CASES) / name); }

class U3run : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "u3run_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                       info->test_suite_name() + "_" + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    dir_ = fs::temp_directory_path() / name;
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  Result run(const std::string &args) const {
    const fs::path out = dir_ / "stdout", err = dir_ / "stderr";
    const std::string cmd = std::string(U3RUN_EXE) + " " + args + " >" + out.string() + " 2>" + err.string();
    const int rc = std::system(cmd.c_str());
    Result r;
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
    fs::remove(out);
    fs::remove(err);
    return r;
  }
  fs::path write(const std::string &name, const std::string &text) const {
    const fs::path p = dir_ / name;
    std::ofstream(p) << text;
    return p;
  }

  fs::path dir_;
};

// The stream table of a run's output: the streams' IDs and sides ("in",
// "out"), each row's numbers by its label (trimmed, without its unit), the
// component rows' labels in their order, and each information stream's
// value as it enters the block's energy balance (+ heat in, - heat out;
// work the other way round).
struct StreamTable {
  std::vector<std::string> ids, sides, components;
  std::map<std::string, std::vector<double>> rows;
  std::vector<std::pair<std::string, double>> info;
};

inline StreamTable stream_table(const std::string &out) {
  StreamTable t;
  const auto at = out.find("Streams\n");
  if (at == std::string::npos) return t;
  std::istringstream in(out.substr(at + 8));
  std::string line;
  auto words = [](const std::string &s) {
    std::istringstream w(s);
    std::vector<std::string> v;
    for (std::string x; w >> x;) v.push_back(x);
    return v;
  };
  for (int header = 0; header < 2 && std::getline(in, line); ++header) (header == 0 ? t.ids : t.sides) = words(line);
  while (std::getline(in, line) && line != "Information streams") {
    std::string label = line.substr(0, std::min<std::size_t>(28, line.size()));
    const bool component = label.compare(0, 4, "    ") == 0;
    label = label.substr(std::min(label.find_first_not_of(' '), label.size()));
    label = label.substr(0, label.find_last_not_of(' ') + 1);
    label = label.substr(0, label.find(','));
    std::istringstream vals(line.size() > 28 ? line.substr(28) : "");
    std::vector<double> v;
    for (double d; vals >> d;) v.push_back(d);
    if (label.empty() || v.empty()) continue;
    t.rows[label] = v;
    if (component) t.components.push_back(label);
  }
  while (std::getline(in, line)) {
    const auto w = words(line);  // ID, heat or work, in or out, value, W
    if (w.size() != 5) continue;
    const double sign = (w[1] == "heat" ? 1.0 : -1.0) * (w[2] == "in" ? 1.0 : -1.0);
    t.info.emplace_back(w[0], sign * std::stod(w[3]));
  }
  return t;
}

// The rows of the stream table alone.
inline std::map<std::string, std::vector<double>> table(const std::string &out) { return stream_table(out).rows; }

inline double rel(double a, double b) { return std::fabs(a - b) / std::max(std::fabs(b), 1e-300); }

}  // namespace u3runtest

#endif
