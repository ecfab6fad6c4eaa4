// contain.cpp: the line an export writes when its handler catches what its body let out.
#include "contain.hpp"

#include <cstdio>
#include <exception>
#include <new>

namespace u3 {

namespace {

// What was caught, in words; the caught exception is the one being handled.
const char *what_was_caught() noexcept {
  if (!std::current_exception()) return "nothing that can be named";
  try {
    throw;
  } catch (const std::bad_alloc &) {
    return "no memory for its work (std::bad_alloc)";
  } catch (const std::exception &e) {
    return e.what();
  } catch (...) {
    return "an exception of no known type";
  }
}

}  // namespace

void escaped(const char *name) noexcept {
  // Written piece by piece, without a buffer from the heap: the heap may be
  // what failed.
  char lower[64];
  std::size_t n = 0;
  for (const char *c = name; c && *c && n + 1 < sizeof lower; ++c, ++n)
    lower[n] = (*c >= 'A' && *c <= 'Z') ? static_cast<char>(*c - 'A' + 'a') : *c;
  lower[n] = '\0';
  std::fputs("!! ", stdout);
  std::fputs(lower, stdout);
  std::fputs(": the call was abandoned after an unexpected failure: ", stdout);
  std::fputs(what_was_caught(), stdout);
  std::fputs("\n", stdout);
  std::fflush(stdout);
}

void escaped(const char *name, std::int64_t *flag, std::int64_t value) noexcept {
  escaped(name);
  if (flag) *flag = value;
}

}  // namespace u3
