// U3_MSTRM_NCF: the number of components when the material stream descriptor was built.
#include "descriptors.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_MSTRM_NCF(const int64_t desc[16], int64_t *ncf) try {
  *ncf = u3::mstrm_ncf(desc);
} catch (...) {
  u3::escaped("U3_MSTRM_NCF");
}
