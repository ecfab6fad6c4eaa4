// U3R_GET_PRECON1, u3r_get_precon1_c: the specification and connection state of precondition 1.
#include "u3relutl.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3R_GET_PRECON1(const int64_t *word, int64_t *spec, int64_t *conn) try {
  const auto v = u3::eqattr::precondition(*word, u3::eqattr::kPrecon1);
  *spec = v.spec;
  *conn = v.conn;
} catch (...) {
  u3::escaped("U3R_GET_PRECON1");
}

extern "C" void u3r_get_precon1_c(int64_t word, int32_t *spec, int32_t *conn) try {
  const auto v = u3::eqattr::precondition(word, u3::eqattr::kPrecon1);
  *spec = static_cast<int32_t>(v.spec);
  *conn = static_cast<int32_t>(v.conn);
} catch (...) {
  u3::escaped("u3r_get_precon1_c");
}
