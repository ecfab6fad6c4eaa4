// U3VNAM: the name of a model variable, B.BLK.L, upper-cased.
#include "names.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3VNAM(const int64_t blkid[2], const char *lname, const int64_t *nword,
                       int64_t vname[], u3_len lname_len) try {
  u3::model_name(blkid, u3::ModelItem::variable, u3::fstr(lname, lname_len), *nword, vname);
} catch (...) {
  u3::escaped("U3VNAM");
}
