// U3_UNNAMED: whether a packed name is blank (every word eight blanks).
#include "names.hpp"
#include "u3util.h"
#include "contain.hpp"

// Returns 1 rather than -1 for a blank name; callers test bit 0.  A name of
// no words is blank.
namespace u3 {

u3_logical unnamed(const int64_t &nword, const int64_t pname[]) {
  return u3::is_unnamed(nword, pname) ? 1 : 0;
}

}  // namespace u3

extern "C" u3_logical U3_UNNAMED(const int64_t *nword, const int64_t pname[]) try {
  return u3::unnamed(*nword, pname);
} catch (...) {
  return u3::escaped("U3_UNNAMED", u3_logical{0});
}
