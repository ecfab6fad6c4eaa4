// U3_ISTRM_NAM: the name of an information stream's variable (its heat or work) at KF in a list.
#include "base/message.hpp"
#include "names.hpp"
#include "streams/descriptors.hpp"
#include "streams/istrm.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

namespace {

constexpr std::string_view kTag = "!! u3_istrm_nam: ";

}  // namespace

void istrm_nam(const fint *desc, StreamVarNamer &names, fint nword, fint *vnames) {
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
  const auto id = dpair(desc, idesc::kID);
  const fint kf = istrm_kf(desc);
  names.stream(id.data());
  names.name(kind, false, nword, vnames + (kf - 1) * nword);
}

}  // namespace u3

extern "C" void U3_ISTRM_NAM(const int64_t desc[16], const int64_t blkid[2],
                             const int64_t *nword, int64_t vnames[]) try {
  u3::name_stream(u3::istrm_nam, desc, blkid, *nword, vnames);
} catch (...) {
  u3::escaped("U3_ISTRM_NAM");
}
