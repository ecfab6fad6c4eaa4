// U3_MSTRM_HAS_ZCFLOW: the warning for flow in a component that the vector does not carry.
#include <string>

#include "component_id.hpp"
#include "substream.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3::eo {

void has_zcflow(fint icomp, double cflow, std::string_view blkid, std::string_view sid,
                fint kdiag) {
  if (!(cflow > kZeroFlow)) return;
  // The IDs are read into the message's lines before the engine is asked.
  const std::string cid = name8(component_id_words(ComponentList::conventional, icomp).data());
  warn_uncarried_flow(kdiag, sid, blkid, cid);
}

}  // namespace u3::eo

extern "C" void U3_MSTRM_HAS_ZCFLOW(const int64_t *icomp, const double *cflow,
                                    const char *cblkid, const char *cstrmid,
                                    const int64_t *kdiag, u3_len cblkid_len,
                                    u3_len cstrmid_len) try {
  u3::eo::has_zcflow(*icomp, *cflow, u3::fstr(cblkid, cblkid_len), u3::fstr(cstrmid, cstrmid_len),
                     *kdiag);
} catch (...) {
  u3::escaped("U3_MSTRM_HAS_ZCFLOW");
}
