// output.cpp: writing a file whole: temporary file, flush, rename.
#include "output.hpp"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace u3run {

bool write_file_whole(const std::string &path, const std::string &text) {
  // The process number keeps two processes writing the same path apart.
  const std::string tmp = path + ".tmp." + std::to_string(getpid());
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    // Buffered text may meet a full disk only when flushed, so the stream is tested after this,
    // while the target is still untouched.
    out.flush();
    if (!out) {
      out.close();
      std::remove(tmp.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) std::remove(tmp.c_str());
  return !ec;
}

}  // namespace u3run
