// data_caller DIR: a C++ program against the installed stand-in.  Checks that
// the stand-in reads its component data from DIR, and prints data read there.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "u3host_problem.hpp"

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: data_caller DIR\n");
    return 2;
  }
  const std::string dir = u3host::data_directory();
  std::error_code ec;
  if (!std::filesystem::equivalent(dir, argv[1], ec)) {
    std::fprintf(stderr, "data are read from %s, not from %s\n", dir.c_str(), argv[1]);
    return 1;
  }
  try {
    u3host::set_problem_components({{"WATER", ""}, {"C2H5OH", "ethanol"}});
    std::printf("water %.3f kg/kmol, Tb %.2f K\n", u3host::component_data("water").mw,
                u3host::component_data("water").tb);
    std::printf("ethanol %.3f kg/kmol, Tb %.2f K\n", u3host::component_data("ethanol").mw,
                u3host::component_data("ethanol").tb);
  } catch (const std::exception &e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
