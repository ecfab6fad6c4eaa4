// U3_GETSCL_C: the class of a stream, for callers that pass its number by value.
#include "istrm.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_GETSCL_C(int64_t istrm, int64_t *iclass) try {
  *iclass = u3::stream_class(istrm);
} catch (...) {
  u3::escaped("U3_GETSCL_C");
}
