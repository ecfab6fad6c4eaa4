// U3R_GET_PRECON2: the specification and connection state of precondition 2.
#include "u3relutl.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3R_GET_PRECON2(const int64_t *word, int64_t *spec, int64_t *conn) try {
  const auto v = u3::eqattr::precondition(*word, u3::eqattr::kPrecon2);
  *spec = v.spec;
  *conn = v.conn;
} catch (...) {
  u3::escaped("U3R_GET_PRECON2");
}
