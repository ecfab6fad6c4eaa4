// U3_GET_COMPINDEX: the index of a component from its ID, in any case.
//
// The conventional components are searched first, then the second list.
#include "component_id.hpp"
#include "u3util.h"
#include "u3frame.hpp"
#include "contain.hpp"

namespace u3 {

namespace {

// The index (1-based) of the component of LIST whose ID is KEY; 0 when
// there is none.
fint find_id(const std::string &key, ComponentList list) {
  const fint count = component_count(list);
  for (fint k = 1; k <= count; ++k)
    if (name8(component_id_words(list, k).data()) == key) return k;
  return 0;
}

fint get_compindex(std::string_view cid) {
  std::string key = fixed(cid, 8);
  DMS_STRUPR(key.data(), static_cast<fint>(key.size()));
  if (fint k = find_id(key, ComponentList::conventional); k > 0) return k;
  if (fint l = find_id(key, ComponentList::second); l > 0) return l;
  return -1;
}

}  // namespace

}  // namespace u3

extern "C" int64_t U3_GET_COMPINDEX(const char *cid, u3_len cid_len) try {
  return u3::get_compindex(u3::fstr(cid, cid_len));
} catch (...) {
  return u3::escaped("U3_GET_COMPINDEX", int64_t{-1});
}
