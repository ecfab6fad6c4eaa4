// U3_MSTRM_NY: the number of variables of a material stream.
#include "descriptors.hpp"
#include "u3util.h"

namespace u3 {

fint mstrm_ny(const fint desc[kDescWords]) {
  fint form = dword(desc, mdesc::kSTRMFORM);
  fint nzc = dword(desc, mdesc::kNZC);
  return (form >= 1 && form <= 3) ? nzc + 5 : nzc + 3;
}

}  // namespace u3

extern "C" void U3_MSTRM_NY(const int64_t desc[16], int64_t *ny) { *ny = u3::mstrm_ny(desc); }
