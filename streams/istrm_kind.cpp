// istrm_kind.cpp: the class of the stream named in an information stream
// descriptor, as the engine knows it from the stream's ID.
#include "base/message.hpp"
#include "descriptors.hpp"
#include "istrm.hpp"

namespace u3 {

fint istrm_kind(const fint *desc, std::string_view tag) {
  const fint istrm = DMS_FISTRM(dpair(desc, idesc::kID).data());
  if (istrm <= 0) {
    inconsistency({tag, kNoInfoClass});
    return sclass::unknown;
  }
  return stream_class(istrm);
}

}  // namespace u3
