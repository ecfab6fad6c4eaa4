// U3_GET_COMPINDEX: the index of a component from its ID, in any case;
// conventional components first, then the second list.
#include "u3util.h"
#include "u3frame.hpp"

namespace u3 {

namespace {

// The index (1-based) of the ID KEY among the COUNT IDs of the table at
// plex offset OFF (two words each, from IB(OFF + 1)); 0 when absent.
fint find_id(const std::string &key, fint off, fint count) {
  for (fint k = 1; k <= count; ++k) {
    const fint w[2] = {IB(off + 2 * k - 1), IB(off + 2 * k)};
    if (name8(w) == key) return k;
  }
  return 0;
}

fint get_compindex(std::string_view cid) {
  std::string key = fixed(cid, 8);
  DMS_STRUPR(key.data(), static_cast<fint>(key.size()));
  if (fint k = find_id(key, cword(DMS_IPOFF4, 2), cword(DMS_NCOMP, 1)); k > 0) return k;
  if (fint l = find_id(key, cword(DMS_IPOFF4, 4), cword(DMS_NCOMP, 2)); l > 0) return l;
  return -1;
}

}  // namespace

}  // namespace u3

extern "C" int64_t U3_GET_COMPINDEX(const char *cid, u3_len cid_len) {
  return u3::get_compindex(u3::fstr(cid, cid_len));
}
