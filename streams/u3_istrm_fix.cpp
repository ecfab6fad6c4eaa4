// U3_ISTRM_FIX: an information stream's variable marked fixed in its attribute word.
#include "istrm.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

// Through the EO framework, which owns the attribute word's layout.
void istrm_fix(const fint *desc, fint *vattr) { U3FXV(&farray<fint>{vattr}(istrm_kf(desc))); }

}  // namespace u3

extern "C" void U3_ISTRM_FIX(const int64_t desc[16], int64_t vattr[]) try {
  u3::istrm_fix(desc, vattr);
} catch (...) {
  u3::escaped("U3_ISTRM_FIX");
}
