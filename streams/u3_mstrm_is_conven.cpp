// U3_MSTRM_IS_CONVEN: whether the material stream class is the conventional one.
#include "descriptors.hpp"
#include "u3util.h"

namespace u3 {

bool mstrm_is_conven(fint nsubst, const fint *subtype) {
  // SUBTYPE is read only when there is exactly one substream.
  if (nsubst == 1 && subtype[0] == 1) return true;

  const fint name[2] = {pack4("U3_M"), pack4("STRM")};
  const fint level = 2, arg3 = 1, kdiag = cword(PPEXEC_USER, 7), arg5 = cword(PPEXEC_USER, 2),
             arg6 = 0, arg7 = 0, arg8 = 2;
  if (DMS_IRRCHK(name, &level, &arg3, &kdiag, &arg5, &arg6, &arg7, &arg8) != 0) {
    fassign(DMS_ERROUT[0], 80, "ERROR in USER3 stream utilities:");
    fassign(DMS_ERROUT[1], 80, "Only material streams of the CONVEN stream class are allowed.");
    const fint nlines = 2;
    DMS_ERRPRT(&nlines);
  }
  return false;
}

}  // namespace u3

extern "C" void U3_MSTRM_IS_CONVEN(const int64_t *nsubst, const int64_t subtype[],
                                   u3_logical *lconv) {
  *lconv = u3::to_logical(u3::mstrm_is_conven(*nsubst, subtype));
}
