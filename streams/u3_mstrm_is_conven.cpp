// U3_MSTRM_IS_CONVEN: whether the material stream class is the conventional one.
#include "descriptors.hpp"
#include "stream_report.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

bool mstrm_is_conven(fint nsubst, const fint *subtype) {
  // SUBTYPE is read only when there is exactly one substream.
  if (nsubst == 1 && subtype[0] == 1) return true;

  stream_message(2, 1, {"ERROR in USER3 stream utilities:",
                        "Only material streams of the CONVEN stream class are allowed."});
  return false;
}

}  // namespace u3

extern "C" void U3_MSTRM_IS_CONVEN(const int64_t *nsubst, const int64_t subtype[],
                                   u3_logical *lconv) try {
  *lconv = u3::to_logical(u3::mstrm_is_conven(*nsubst, subtype));
} catch (...) {
  u3::escaped("U3_MSTRM_IS_CONVEN");
}
