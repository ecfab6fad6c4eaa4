// U3_ISTRM_NY: the number of variables of an information stream, always 1.
#include "stream_layout.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void istrm_ny(int64_t &ny) {
  ny = u3::kIstrmNy;
}

}  // namespace u3

extern "C" void U3_ISTRM_NY(int64_t *ny) try {
  u3::istrm_ny(*ny);
} catch (...) {
  u3::escaped("U3_ISTRM_NY");
}
