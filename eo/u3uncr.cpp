// U3UNCR, u3uncr_c: marks an equation excluded (sets its exclusion bit).
#include "u3relutl.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3UNCR(int64_t *word) try {
  u3::eqattr::exclude(*word);
} catch (...) {
  u3::escaped("U3UNCR");
}

extern "C" void u3uncr_c(int64_t *word) try {
  u3::eqattr::exclude(*word);
} catch (...) {
  u3::escaped("u3uncr_c");
}
