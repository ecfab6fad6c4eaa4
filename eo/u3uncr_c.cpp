// u3uncr_c: marks an equation excluded (sets its exclusion bit); by-value twin of U3UNCR.
#include "u3relutl.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void u3uncr_c(int64_t *word) try {
  u3::eqattr::exclude(*word);
} catch (...) {
  u3::escaped("u3uncr_c");
}
