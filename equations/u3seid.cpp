// U3SEID: the name of a stream-set equation, B.STREQN_ and the balance of KIND.
#include "names.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3SEID(const int64_t blkid[2], const int64_t *kind, const int64_t *nword,
                       int64_t ename[]) try {
  u3::stream_eqn_name(blkid, *kind, *nword, ename);
} catch (...) {
  u3::escaped("U3SEID");
}
