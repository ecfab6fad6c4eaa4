// U3INCR, u3incr_c: marks an equation included (clears its exclusion bit).
#include "u3relutl.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3INCR(int64_t *word) try {
  u3::eqattr::include(*word);
} catch (...) {
  u3::escaped("U3INCR");
}

extern "C" void u3incr_c(int64_t *word) try {
  u3::eqattr::include(*word);
} catch (...) {
  u3::escaped("u3incr_c");
}
