// U3HDR: a three-word header unpacked: its words, the first plus one, and 1.
#include "count.hpp"
#include "u3frame.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {
namespace {

struct header_words {
  fint ih1, ih2, ih3, ih1p1, ione;
};

// IHDR(1) + 1 is the largest INTEGER when IHDR(1) is the largest INTEGER
// already, rather than a wrapped negative word.
header_words unpack_header(const fint *ihdr) {
  return {ihdr[0], ihdr[1], ihdr[2], count_add(ihdr[0], 1), 1};
}

}  // namespace
}  // namespace u3

// The second argument is not read.  The header is read whole before any word
// is written, so that an output may be a word of IHDR.
namespace u3 {

void hdr(const int64_t ihdr[3], int64_t &ih1, int64_t &ih2, int64_t &ih3, int64_t &ih1p1,
         int64_t &ione) {
  const u3::header_words h = u3::unpack_header(ihdr);
  ih1 = h.ih1;
  ih2 = h.ih2;
  ih3 = h.ih3;
  ih1p1 = h.ih1p1;
  ione = h.ione;
}

}  // namespace u3

extern "C" void U3HDR(const int64_t ihdr[3], const u3_any *, int64_t *ih1, int64_t *ih2,
                      int64_t *ih3, int64_t *ih1p1, int64_t *ione) try {
  u3::hdr(ihdr, *ih1, *ih2, *ih3, *ih1p1, *ione);
} catch (...) {
  u3::escaped("U3HDR");
}
