// U3_MSTRM__NCF: the number of component flows of a material stream class.
#include "base/decimal.hpp"
#include "base/message.hpp"
#include "mstrm.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

fint class_ncf(fint nsubst, const fint *subtype) {
  fint ncf = 0;
  for (fint k = 1; k <= nsubst; ++k) {
    const fint type = subtype[k - 1];
    if (type == 1 || type == 2) {
      ncf = count_add(ncf, cword(DMS_NCOMP, 1));
    } else if (type == 3) {
      ncf = count_add(ncf, cword(DMS_NCOMP, 2));
    } else {
      inconsistency({"!! u3_mstrm__ncf ", "unrecognized substream type. ", decimal(type)});
    }
  }
  return ncf;
}

}  // namespace u3

extern "C" void U3_MSTRM__NCF(const int64_t *nsubst, const int64_t subtype[], int64_t *ncf) try {
  *ncf = u3::class_ncf(*nsubst, subtype);
} catch (...) {
  u3::escaped("U3_MSTRM__NCF");
}
