// U3ENAM: the name of a model equation, B.BLKEQN_L, upper-cased.
#include "names.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3ENAM(const int64_t blkid[2], const char *lname, const int64_t *nword,
                       int64_t ename[], u3_len lname_len) try {
  u3::model_name(blkid, u3::ModelItem::equation, u3::fstr(lname, lname_len), *nword, ename);
} catch (...) {
  u3::escaped("U3ENAM");
}
