// policing.cpp: the model's reasons, its texts on one line, its failed calls, and the sizes of
// its set-up against the machine's memory.
#include "policing.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <limits>

namespace u3run {

std::string because(const Model &m) {
  const std::string why = m.reason();
  return why.empty() ? "" : ": " + why;
}

std::string one_line(std::string text) {
  // Without the cast, bytes of UTF-8 text would count as negative where char is signed, and be
  // blanked too.
  for (char &c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return text;
}

// Returns silently on 0; the reason is asked for only after a failure.
void model_call(const Model &m, const char *what, std::int64_t ierr) {
  if (ierr != 0)
    throw Refused(std::string("the model's ") + what + " failed with IERR " + std::to_string(ierr) +
                  because(m));
}

namespace {

// The machine's memory in bytes (0 when it cannot be had).
double machine_memory() {
  // sysconf gives -1 for what it cannot tell; the product is taken in double, where it cannot
  // overflow.
  const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
  return pages > 0 && size > 0 ? static_cast<double>(pages) * static_cast<double>(size) : 0.0;
}

std::string bytes_text(double b) {
  static const char *const units[] = {"bytes", "kB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
  std::size_t u = 0;
  // Steps of 1000, three digits: 25600000000 bytes become 25.6 GB. Beyond the last unit the number
  // just grows.
  while (b >= 1000 && u + 1 < std::size(units)) {
    b /= 1000;
    ++u;
  }
  char t[48];
  std::snprintf(t, sizeof t, "%.3g %s", b, units[u]);
  return t;
}

}  // namespace

void refuse_unallocatable(std::initializer_list<Size> sizes) {
  const double memory = machine_memory();
  // Without a known memory only the bound on an array's extent is left.
  const double most =
      std::min(static_cast<double>(std::numeric_limits<std::ptrdiff_t>::max()) / 16.0,
               memory > 0 ? memory : std::numeric_limits<double>::max());
  std::string named;
  double total = 0;
  for (const Size &z : sizes) {
    // Eight bytes a word, reckoned in double so that an absurd size cannot wrap round: 1000 items
    // of 64 words take 512000 bytes.
    const double bytes = 8.0 * z.words * (static_cast<double>(z.value) + z.more);
    total += bytes;
    if (bytes > most)
      named += (named.empty() ? "" : ", ") + std::string(z.name) + " " + std::to_string(z.value);
  }
  if (named.empty() && total <= most) return;
  // Each size fits by itself but their sum does not, so no single one stands out and all are
  // named.
  if (named.empty())
    for (const Size &z : sizes)
      named += (named.empty() ? "" : ", ") + std::string(z.name) + " " + std::to_string(z.value);
  throw Fault("the model's set-up gave " + named + ": u3run's arrays for " +
              (named.find(',') == std::string::npos ? "it" : "them") + " would take about " +
              bytes_text(total) + ", more than " +
              (memory > 0 ? "this machine's memory (" + bytes_text(memory) + ")"
                          : std::string("can be allocated")) +
              "; is the size right?");
}

}  // namespace u3run
