// U3_GET_EOFORM: the EO stream form, 0..3, with 1 for any other stored value.
#include "descriptors.hpp"
#include "stream_layout.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

fint get_eoform() {
  // A negative value is out of range too.
  const fint form = cword(U3_U3EOOPT, 3);
  return is_stream_form(form) ? form : 1;
}

}  // namespace u3

extern "C" int64_t U3_GET_EOFORM(void) try {
  return u3::get_eoform();
} catch (...) {
  return u3::escaped("U3_GET_EOFORM", int64_t{0});
}
