// u3trim_ofc.cpp: a packed name cut after the first (U3TRIM_LOFC) or the
// last (U3TRIM_ROFC) occurrence of a marker character.
#include <cstring>

#include "packtext.hpp"
#include "u3util.h"

namespace {

void trim_ofc(u3::Marker which, const char *ch, const int64_t *nword, const int64_t *isrc,
              int64_t *idst, u3_len ch_len) {
  if (!nword || *nword <= 0 || !isrc || !idst) return;
  auto n = static_cast<std::size_t>(*nword);
  std::span<const u3::fint> src(isrc, n);
  std::span<u3::fint> dst(idst, n);
  // An empty marker occurs nowhere: the result is the plain copy.
  std::string_view marker = u3::fstr(ch, ch_len);
  if (marker.empty()) {
    std::memmove(idst, isrc, n * sizeof(u3::fint));
    return;
  }
  u3::cut_after_marker(marker[0], which, src, dst);
}

}  // namespace

extern "C" void U3TRIM_LOFC(const char *ch, const int64_t *nword, const int64_t isrc[], int64_t idst[],
                            u3_len ch_len) {
  trim_ofc(u3::Marker::first, ch, nword, isrc, idst, ch_len);
}

extern "C" void U3TRIM_ROFC(const char *ch, const int64_t *nword, const int64_t isrc[], int64_t idst[],
                            u3_len ch_len) {
  trim_ofc(u3::Marker::last, ch, nword, isrc, idst, ch_len);
}
