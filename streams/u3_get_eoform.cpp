// U3_GET_EOFORM: the EO stream form, 0..3, with 1 for any other stored value.
#include "descriptors.hpp"
#include "u3util.h"

namespace u3 {

fint get_eoform() {
  // Compared unsigned, so that a negative value is out of range too.
  auto form = static_cast<std::uint64_t>(cword(U3_U3EOOPT, 3));
  return form <= 3 ? static_cast<fint>(form) : 1;
}

}  // namespace u3

extern "C" int64_t U3_GET_EOFORM(void) { return u3::get_eoform(); }
