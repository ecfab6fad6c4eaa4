// U3TRIM_ROFC: a packed name cut after the last occurrence of a marker character.
#include "base/packtext.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void trim_rofc(std::string_view ch, const int64_t &nword, const int64_t isrc[], int64_t idst[]) {
  const std::size_t n = u3::fcount(nword);
  u3::cut_after_marker(ch, u3::Marker::last, {isrc, n}, {idst, n});
}

}  // namespace u3

extern "C" void U3TRIM_ROFC(const char *ch, const int64_t *nword, const int64_t isrc[],
                            int64_t idst[], u3_len ch_len) try {
  u3::trim_rofc(u3::fstr(ch, ch_len), *nword, isrc, idst);
} catch (...) {
  u3::escaped("U3TRIM_ROFC");
}
