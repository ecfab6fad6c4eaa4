// U3_GET_COMPID: the 8-character ID of a conventional component.
#include <algorithm>
#include <cstring>

#include "u3util.h"
#include "u3frame.hpp"

extern "C" void U3_GET_COMPID(const int64_t *icomp, char *cid, u3_len cid_len) {
  // Eight characters, or fewer when the caller's text is shorter; a number
  // that names no component gives a blank ID.
  const std::size_t n = std::min<std::size_t>(8, u3::clen(cid_len));
  const u3::fint k = *icomp;
  std::string id(8, ' ');
  if (k >= 1 && k <= u3::cword(DMS_NCOMP, 1)) {
    const u3::fint off = u3::cword(DMS_IPOFF4, 2);
    const u3::fint w[2] = {u3::IB(off + 2 * k - 1), u3::IB(off + 2 * k)};
    id = u3::name8(w);
  }
  if (n) std::memcpy(cid, id.data(), n);
}
