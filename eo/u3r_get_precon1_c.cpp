// u3r_get_precon1_c: precondition 1 of an equation word given by value.
#include "u3relutl.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void u3r_get_precon1_c(int64_t word, int32_t *spec, int32_t *conn) try {
  const auto v = u3::eqattr::precondition(word, u3::eqattr::kPrecon1);
  *spec = static_cast<int32_t>(v.spec);
  *conn = static_cast<int32_t>(v.conn);
} catch (...) {
  u3::escaped("u3r_get_precon1_c");
}
