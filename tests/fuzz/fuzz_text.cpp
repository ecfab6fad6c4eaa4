// fuzz_text: packing and unpacking of text, blank removal and clearing,
// trimming at a marker, vector copies and fills, component IDs and indices.
#include <algorithm>
#include <cstdint>

#include "fuzz_support.hpp"
#include "u3util.h"

using namespace u3fuzz;

// The steps share the text s and the words w: s is packed into w, w is unpacked and trimmed, then
// s itself is edited in place.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  Bytes b(data, size);
  fresh_engine(b);
  std::string s = b.text(64);
  const std::int64_t nword = b.in(-2, 20);
  // At least one word, so that a zero or negative NWORD still comes with a valid array.
  const std::size_t room = static_cast<std::size_t>(std::max<std::int64_t>(nword, 1));
  Words w(room, b.word()), w2(room, 0);
  U3S2I(s.data(), &nword, w.data(), static_cast<u3_len>(s.size()));
  // Its length is drawn apart from NWORD, so the text may be shorter or longer than the words.
  std::string out(static_cast<std::size_t>(b.in(0, 90)), 'x');
  U3I2S(&nword, w.data(), out.data(), static_cast<u3_len>(out.size()));
  const std::string ch = b.text(2);
  U3TRIM_LOFC(ch.data(), &nword, w.data(), w2.data(), static_cast<u3_len>(ch.size()));
  // Here w is both source and result, while the left trim above writes to w2.
  U3TRIM_ROFC(ch.data(), &nword, w.data(), w.data(), static_cast<u3_len>(ch.size()));

  // N never exceeds the length of s; an empty s gives -2 to 0.
  const std::int64_t n = b.in(-2, static_cast<std::int64_t>(s.size()));
  U3PKCR(&n, s.data(), static_cast<u3_len>(s.size()));
  U3CLST(s.data(), static_cast<u3_len>(s.size()));

  const std::int64_t nv = b.in(-2, 16);
  const std::size_t nvr = static_cast<std::size_t>(std::max<std::int64_t>(nv, 1));
  Words iv(nvr, b.word()), iv2(nvr);
  Reals rv(nvr, b.real()), rv2(nvr);
  const std::int64_t ival = b.word();
  const double rval = b.real();
  U3IVCOPY(&nv, iv.data(), iv2.data());
  U3RVCOPY(&nv, rv.data(), rv2.data());
  U3IVINIT(&nv, &ival, iv.data());
  U3RVINIT(&nv, &rval, rv.data());

  const std::string cid = b.text(12);
  (void)U3_GET_COMPINDEX(cid.data(), static_cast<u3_len>(cid.size()));
  // Stays within the four components that fresh_engine() defines.
  const std::int64_t icomp = b.in(1, 4);
  char got[8];
  U3_GET_COMPID(&icomp, got, 8);
  check_clean("fuzz_text");
  return 0;
}
