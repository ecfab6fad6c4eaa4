// U3_ISTRM_KF: the position in x of an information stream's variable.
#include "stream_layout.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" int64_t U3_ISTRM_KF(const int64_t desc[16]) try {
  return u3::istrm_kf(desc);
} catch (...) {
  return u3::escaped("U3_ISTRM_KF", int64_t{0});
}
