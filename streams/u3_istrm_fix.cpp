// U3_ISTRM_FIX: marks an information stream's variable fixed.
#include "stream_layout.hpp"
#include "u3util.h"

extern "C" void U3_ISTRM_FIX(const int64_t desc[16], int64_t vattr[]) {
  U3FXV(&u3::farray<int64_t>{vattr}(u3::istrm_kf(desc)));
}
