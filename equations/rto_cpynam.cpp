// RTO_CPYNAM: name KSRC of one name list copied over name KDEST of another.
#include <cstring>

#include "names.hpp"
#include "u3util.h"
#include "contain.hpp"

// A name number below 1 would reach before the list: nothing is copied.
namespace u3 {

void rto_cpynam(const int64_t &kdest, const int64_t &ksrc, int64_t dest[], const int64_t src[],
                const int64_t &nword) {
  if (nword <= 0 || kdest < 1 || ksrc < 1) return;
  const u3::fint n = nword;
  // The two names may be the same words of one list.
  std::memmove(dest + (kdest - 1) * n, src + (ksrc - 1) * n,
               static_cast<std::size_t>(n) * sizeof(int64_t));
}

}  // namespace u3

extern "C" void RTO_CPYNAM(const int64_t *kdest, const int64_t *ksrc, int64_t dest[],
                           const int64_t src[], const int64_t *nword) try {
  u3::rto_cpynam(*kdest, *ksrc, dest, src, *nword);
} catch (...) {
  u3::escaped("RTO_CPYNAM");
}
