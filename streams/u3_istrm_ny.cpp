// U3_ISTRM_NY: the number of variables of an information stream, always 1.
#include "stream_layout.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_ISTRM_NY(int64_t *ny) try {
  *ny = u3::kIstrmNy;
} catch (...) {
  u3::escaped("U3_ISTRM_NY");
}
