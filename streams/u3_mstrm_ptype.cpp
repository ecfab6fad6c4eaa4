// U3_MSTRM_PTYPE: the variable type codes of a material stream's variables,
// put into their attribute words through the EO framework.
#include "mstrm.hpp"
#include "u3util.h"

namespace u3 {

namespace {

void put_type(fint *vattr, fint pos, fint code) { U3VPPT(&vattr[pos - 1], &code); }

void mstrm_ptype(const fint *desc, fint *vattr) {
  const fint kf = mstrm_kf(desc), nzc = mstrm_nzc(desc);
  if (is_fraction_form(desc)) {
    put_type(vattr, kf, vtype::molar_flow);
    put_type(vattr, kf + 1, vtype::temperature);
    put_type(vattr, kf + 2, vtype::pressure);
    put_type(vattr, kf + 3, vtype::molar_enthalpy);
    put_type(vattr, kf + 4, vtype::molar_volume);
    for (fint k = kf + 5; k <= kf + nzc + 4; ++k) put_type(vattr, k, vtype::mole_fraction);
    return;
  }
  for (fint k = kf; k <= kf + nzc; ++k) put_type(vattr, k, vtype::molar_flow);
  put_type(vattr, kf + nzc + 1, vtype::molar_enthalpy);
  put_type(vattr, kf + nzc + 2, vtype::pressure);
}

}  // namespace

}  // namespace u3

extern "C" void U3_MSTRM_PTYPE(const int64_t desc[16], int64_t vattr[]) {
  u3::mstrm_ptype(desc, vattr);
}
