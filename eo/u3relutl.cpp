// u3relutl.cpp: the equation attribute fields that check what they store,
// and the residual norm.
#include "u3relutl.hpp"

#include <climits>
#include <cmath>
#include <cstdio>

namespace u3::eqattr {

namespace {

// The refusal of a math type, on the framework's history device.  The format
// is the library's own; the value is the only thing that comes from the caller.
constexpr char kMathTypeFormat[] = "!! u3rpmt_c: math type is out of range. %i\n";
// The same text for a value that an int cannot hold.
constexpr char kMathTypeFormatWide[] = "!! u3rpmt_c: math type is out of range. %lli\n";

// The source-file name that the assertion lines give.
constexpr char kSourceName[] = "u3relutl";

// One range check of a precondition setter: when FAILED, the assertion line
// of CONDITION (the setter's name, ": ", TEXT) at the line of the check.
void check(bool failed, const char *setter, const char *text, int line = __builtin_LINE()) {
  if (!failed) return;
  char condition[96];
  std::snprintf(condition, sizeof condition, "%s: %s", setter, text);
  std::fprintf(stderr, "Assertion '%s' failed in %s:%d\n", condition, kSourceName, line);
  std::fflush(stderr);
}

}  // namespace

void set_math_type(fint &word, fint mt) {
  if (static_cast<std::uint64_t>(mt) > static_cast<std::uint64_t>(kMaxMathType)) {
    if (mt >= INT_MIN && mt <= INT_MAX)
      rtoprintf(rtHisDev, kMathTypeFormat, static_cast<int>(mt));
    else
      rtoprintf(rtHisDev, kMathTypeFormatWide, static_cast<long long>(mt));
    return;
  }
  put(word, kMathType, mt);
}

void set_precondition(fint &word, const Precondition &p, fint spec, fint conn) {
  check(spec < kVarCalc, p.name, "spec < VAR_CALC");
  check(spec > kVarInitial, p.name, "spec > VAR_INITIAL");
  check(conn < kVarNotConnected, p.name, "connected < VAR_NOT_CONNECTED");
  check(conn > kVarConnectedParam, p.name, "connected > VAR_CONNECTED_PARAM");
  // spec + 1 taken on unsigned words: no overflow for the largest INTEGER.
  put(word, p.spec, static_cast<fint>(static_cast<std::uint64_t>(spec) + 1));
  put(word, p.conn, conn);
}

namespace {

bool counted(fint a) { return included(a) && math_type(a) == 0; }

}  // namespace

double residual_norm(fint n, const double *r, const fint *a) {
  double sum = 0.0;
  for (fint i = 0; i < n; ++i)
    if (counted(a[i])) sum += r[i] * r[i];
  if (!std::isinf(sum)) return std::sqrt(sum);
  // Some square overflowed: once more, scaled by the largest residual.  An
  // infinite residual leaves the norm infinite.
  double big = 0.0;
  for (fint i = 0; i < n; ++i)
    if (counted(a[i])) big = std::fmax(big, std::fabs(r[i]));
  if (std::isinf(big)) return big;
  double scaled = 0.0;
  for (fint i = 0; i < n; ++i)
    if (counted(a[i])) {
      const double q = r[i] / big;
      scaled += q * q;
    }
  return big * std::sqrt(scaled);
}

}  // namespace u3::eqattr
