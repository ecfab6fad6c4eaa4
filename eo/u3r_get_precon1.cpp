// U3R_GET_PRECON1, u3r_get_precon1_c: the specification and connection state of precondition 1.
#include "u3relutl.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

// Into SPEC and CONN of the caller's width: 64 bits, or 32 for the by-value twin.
template <class Int>
void r_get_precon1(const int64_t &word, Int &spec, Int &conn) {
  const auto v = u3::eqattr::precondition(word, u3::eqattr::kPrecon1);
  spec = static_cast<Int>(v.spec);
  conn = static_cast<Int>(v.conn);
}

}  // namespace u3

extern "C" void U3R_GET_PRECON1(const int64_t *word, int64_t *spec, int64_t *conn) try {
  u3::r_get_precon1(*word, *spec, *conn);
} catch (...) {
  u3::escaped("U3R_GET_PRECON1");
}

extern "C" void u3r_get_precon1_c(int64_t word, int32_t *spec, int32_t *conn) try {
  u3::r_get_precon1(word, *spec, *conn);
} catch (...) {
  u3::escaped("u3r_get_precon1_c");
}
