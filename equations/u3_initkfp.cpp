// U3_INITKFP: the engine's USER3 run-time entry bound in word 1 of UU_USER3RT, once.
#include "u3frame.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace {
// The lookup's status: the engine writes it, the library never reads it.
u3::fint g_findfun_status;
}  // namespace

// The first call that finds the word 0 asks the engine for the entry.
namespace u3 {

void initkfp() {
  u3::fint &entry = u3::cword(UU_USER3RT, 1);
  if (entry != 0) return;
  DMS_FINDFUN("XKU3AMF", "USER3I_C", &g_findfun_status, &entry, 7, 8);
}

}  // namespace u3

extern "C" void U3_INITKFP(void) try {
  u3::initkfp();
} catch (...) {
  u3::escaped("U3_INITKFP");
}
