// U3_ISTRM_NAM: the name of an information stream's variable (its heat
// duty or its work), at KF in the caller's list of names.
#include "descriptors.hpp"
#include "istrm.hpp"
#include "equations/message.hpp"
#include "equations/names.hpp"
#include "stream_layout.hpp"
#include "u3util.h"

namespace u3 {

namespace {

constexpr std::string_view kTag = "!! u3_istrm_nam: ";

void istrm_nam(const fint *desc, const fint blkid[2], fint nword, fint *vnames) {
  const fint cls = istrm_kind(desc, kTag);
  fint kind;
  if (cls == sclass::heat) {
    kind = svkind::heat;
  } else if (cls == sclass::work) {
    kind = svkind::work;
  } else {
    // A stream the engine does not know has had its line from the kind test.
    if (cls != sclass::unknown) inconsistency({kTag, kNoInfoClass});
    return;
  }
  const fint id[2] = {dword(desc, idesc::kID), dword(desc, idesc::kID + 1)};
  const fint kf = istrm_kf(desc);
  U3SVID(blkid, id, &kind, &nword, vnames + (kf - 1) * nword);
}

}  // namespace

}  // namespace u3

extern "C" void U3_ISTRM_NAM(const int64_t desc[16], const int64_t blkid[2],
                             const int64_t *nword, int64_t vnames[]) {
  u3::istrm_nam(desc, blkid, *nword, vnames);
}
