// U3SVID: the name of a stream variable, B.S.STR. and the quantity of KIND.
#include "names.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3SVID(const int64_t blkid[2], const int64_t id[2], const int64_t *kind,
                       const int64_t *nword, int64_t vname[]) try {
  u3::stream_var_name(blkid, id, *kind, false, *nword, vname);
} catch (...) {
  u3::escaped("U3SVID");
}
