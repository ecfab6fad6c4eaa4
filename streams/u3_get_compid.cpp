// U3_GET_COMPID: the 8-character ID of a conventional component.
#include <algorithm>
#include <cstring>

#include "component_id.hpp"
#include "u3util.h"
#include "u3frame.hpp"
#include "contain.hpp"

namespace u3 {

void get_compid(const int64_t &icomp, std::span<char> out) {
  // Eight characters, or fewer when the caller's text is shorter; a number
  // that names no component gives a blank ID.
  const std::size_t n = std::min<std::size_t>(8, out.size());
  const std::string id =
      u3::name8(u3::component_id_words(u3::ComponentList::conventional, icomp).data());
  if (n) std::memcpy(out.data(), id.data(), n);
}

}  // namespace u3

extern "C" void U3_GET_COMPID(const int64_t *icomp, char *cid, u3_len cid_len) try {
  u3::get_compid(*icomp, u3::fout(cid, cid_len));
} catch (...) {
  u3::escaped("U3_GET_COMPID");
}
