// U3_MSTRM_PTYPE: a material stream's variable type codes, into their attribute words.
//
// The codes go in through the EO framework, which owns the word's layout.
#include "mstrm.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

namespace {

void put_type(fint *vattr, fint pos, fint code) { U3VPPT(&vattr[pos - 1], &code); }

}  // namespace

void mstrm_ptype(const fint *desc, fint *vattr) {
  const MstrmLayout l = mstrm_layout(desc);
  if (l.fraction) {
    put_type(vattr, l.ft(), vtype::molar_flow);
    put_type(vattr, l.t(), vtype::temperature);
    put_type(vattr, l.p(), vtype::pressure);
    put_type(vattr, l.h(), vtype::molar_enthalpy);
    put_type(vattr, l.v(), vtype::molar_volume);
    for (fint i = 1; i <= l.nzc; ++i) put_type(vattr, l.comp(i), vtype::mole_fraction);
    return;
  }
  for (fint i = 1; i <= l.nzc; ++i) put_type(vattr, l.comp(i), vtype::molar_flow);
  put_type(vattr, l.ft(), vtype::molar_flow);
  put_type(vattr, l.h(), vtype::molar_enthalpy);
  put_type(vattr, l.p(), vtype::pressure);
}

}  // namespace u3

extern "C" void U3_MSTRM_PTYPE(const int64_t desc[16], int64_t vattr[]) try {
  u3::mstrm_ptype(desc, vattr);
} catch (...) {
  u3::escaped("U3_MSTRM_PTYPE");
}
