// U3_MSTRM_CREATE_DESC: fills words 1-11 of one material stream descriptor.
#include "descriptors.hpp"
#include "msidx.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void mstrm_create_desc(fint kf, const fint id[2], fint imsidx, fint desc[kDescWords]) {
  mstrm_create_desc(kf, id, imsidx, msidx::count(imsidx), desc);
}

void mstrm_create_desc(fint kf, const fint id[2], fint imsidx, fint nzc, fint desc[kDescWords]) {
  const fint id1 = id[0], id2 = id[1];
  dword(desc, mdesc::kKF) = kf;
  dword(desc, mdesc::kNCF) = cword(DMS_NCOMP, 1);
  dword(desc, mdesc::kID) = id1;
  dword(desc, mdesc::kID + 1) = id2;
  dword(desc, mdesc::kKPH) = 0;
  dword(desc, mdesc::kKODE) = 1;
  dword(desc, mdesc::kNZC) = nzc;
  dword(desc, mdesc::kIMSIDX) = imsidx;
  dword(desc, mdesc::kBLKID) = 0;
  dword(desc, mdesc::kBLKID + 1) = 0;
  dword(desc, mdesc::kSTRMFORM) = get_eoform();
}

}  // namespace u3

extern "C" void U3_MSTRM_CREATE_DESC(const int64_t *kf, const int64_t * /*nsubst*/,
                                     const int64_t /*subtype*/[], const int64_t id[2],
                                     const int64_t *imsidx, int64_t desc[16]) try {
  u3::mstrm_create_desc(*kf, id, *imsidx, desc);
} catch (...) {
  u3::escaped("U3_MSTRM_CREATE_DESC");
}
