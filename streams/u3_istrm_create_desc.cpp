// U3_ISTRM_CREATE_DESC: fills words 1-5 of one information stream descriptor.
#include "descriptors.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void istrm_create_desc(fint kf, const fint id[2], fint desc[kDescWords]) {
  // Both ID words are read before the first write, so ID may overlap DESC.
  const fint id1 = id[0], id2 = id[1];
  dword(desc, idesc::kKF) = kf;
  dword(desc, idesc::kID) = id1;
  dword(desc, idesc::kID + 1) = id2;
  // Zero in both words means no block: U3_ISTRM_X2PLX then skips the engine's storage. sdesc_build
  // overwrites them afterwards when given a BLKID.
  dword(desc, idesc::kBLKID) = 0;
  dword(desc, idesc::kBLKID + 1) = 0;
}

}  // namespace u3

extern "C" void U3_ISTRM_CREATE_DESC(const int64_t *kf, const int64_t id[2], int64_t desc[16]) try {
  u3::istrm_create_desc(*kf, id, desc);
} catch (...) {
  u3::escaped("U3_ISTRM_CREATE_DESC");
}
