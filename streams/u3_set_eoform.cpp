// U3_SET_EOFORM: stores the library-wide EO stream form, unchecked.
#include "u3frame.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void set_eoform(const int64_t &eoform) {
  // Out-of-range values are kept as given; U3_GET_EOFORM reads them as 1.
  u3::cword(U3_U3EOOPT, 3) = eoform;
}

}  // namespace u3

extern "C" void U3_SET_EOFORM(const int64_t *eoform) try {
  u3::set_eoform(*eoform);
} catch (...) {
  u3::escaped("U3_SET_EOFORM");
}
