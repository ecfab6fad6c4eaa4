// u3rpsn_c: stores the sign of a residual value; by-value twin of U3RPSN.
#include "u3relutl.hpp"
#include "u3util.h"

extern "C" void u3rpsn_c(int64_t *word, double value) { u3::eqattr::set_sign(*word, value); }
