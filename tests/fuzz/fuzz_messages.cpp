// fuzz_messages: the message routines of fixed and of given severity, the
// information text, and the entries for NUL-terminated text, with names,
// lines, counts, codes and diagnostic levels as the bytes say.
#include <algorithm>
#include <cstdint>

#include "fuzz_support.hpp"
#include "u3util.h"

using namespace u3fuzz;

namespace {
using Sig = void (*)(const int64_t *, const char *, const int64_t *, const int64_t *,
                     const char *, u3_len, u3_len);
using SigC = void (*)(int32_t, const char *, int32_t, const char *);
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  Bytes b(data, size);
  fresh_engine(b);
  static const Sig sig[] = {U3ERROR_SIG_TERMINAL, U3ERROR_SIG_SEVERE, U3ERROR_SIG_ERROR,
                            U3ERROR_SIG_WARNING, U3ERROR_SIG_ZQINFO, U3ERROR_SIG_INFO};
  static const SigC sigc[] = {u3error_sig_terminal_c, u3error_sig_severe_c, u3error_sig_error_c,
                              u3error_sig_warning_c, u3error_sig_info_c};
  for (int m = b.in(1, 4); m > 0 && !b.empty(); --m) {
    const std::int64_t kdiag = b.in(-2, 10), code = b.byte() < 200 ? b.in(-200000, 200000) : b.word();
    const std::string name = b.text(40);
    // NLINES lines of LEN characters, as many as the array holds, or fewer.
    const std::int64_t len = b.in(0, 100), held = b.in(0, 12);
    const std::int64_t nlines = b.byte() < 30 ? b.in(-3, 0) : b.in(0, held);
    std::string lines(static_cast<std::size_t>(len * held), ' ');
    for (char &c : lines) c = static_cast<char>(b.byte() < 128 ? 'A' + b.byte() % 26 : b.byte());
    const char *ld = lines.empty() ? nullptr : lines.data();
    switch (b.in(0, 2)) {
      case 0:
        sig[b.in(0, 5)](&kdiag, name.data(), &code, &nlines, ld, static_cast<u3_len>(name.size()),
                        len);
        break;
      case 1: {
        const std::int64_t level = b.in(-3, 8);
        U3ERROR_ZQ_PRINT(&kdiag, &level, &code, name.data(), &nlines, ld,
                         static_cast<u3_len>(name.size()), len);
        break;
      }
      default: {
        const std::string text = b.text(900);  // may hold NULs: the text ends at the first
        sigc[b.in(0, 4)](static_cast<int32_t>(kdiag), name.c_str(), static_cast<int32_t>(code),
                         text.c_str());
        break;
      }
    }
  }
  check_clean("fuzz_messages");
  return 0;
}
