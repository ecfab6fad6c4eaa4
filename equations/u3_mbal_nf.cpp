// U3_MBAL_NF: the number of mass-balance equations.
#include "balance.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_MBAL_NF(const int64_t *ncbal, const u3_logical *lovbal, int64_t *nf) try {
  *nf = u3::mbal_nf(u3::mass_balances(u3::is_true(*lovbal), *ncbal, nullptr));
} catch (...) {
  u3::escaped("U3_MBAL_NF");
}
