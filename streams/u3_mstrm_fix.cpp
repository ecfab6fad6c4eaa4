// U3_MSTRM_FIX: every variable of a material stream marked fixed in its attribute word.
#include "mstrm.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

// Through the EO framework, which owns the attribute word's layout.
void mstrm_fix(const fint *desc, fint *vattr) {
  const MstrmLayout l = mstrm_layout(desc);
  for (fint k = l.kf; k <= l.last(); ++k) U3FXV(&vattr[k - 1]);
}

}  // namespace u3

extern "C" void U3_MSTRM_FIX(const int64_t desc[16], int64_t vattr[]) try {
  u3::mstrm_fix(desc, vattr);
} catch (...) {
  u3::escaped("U3_MSTRM_FIX");
}
