// U3DNAM: numbered default names for a block's blank model variable and equation names.
#include "names.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {
namespace {

// Names every blank one of the N names in LIST (NWORD words each) with the
// default name of its rank among the blank ones; the others stay as they are.
void name_unnamed(const fint blkid[2], ModelItem item, fint nword, fint n, fint *list) {
  DefaultNamer names(blkid, item);
  fint rank = 0;
  for (fint i = 0; i < n; ++i) {
    fint *name = list + i * nword;
    if (is_unnamed(nword, name)) names.name(++rank, nword, name);
  }
}

}  // namespace
void dnam(const int64_t blkid[2], const int64_t &nword, const int64_t &nvar, const int64_t &neqn,
          int64_t vnames[], int64_t enames[]) {
  if (nword <= 0) return;
  u3::name_unnamed(blkid, u3::ModelItem::variable, nword, nvar, vnames);
  u3::name_unnamed(blkid, u3::ModelItem::equation, nword, neqn, enames);
}

}  // namespace u3

extern "C" void U3DNAM(const int64_t blkid[2], const int64_t *nword, const int64_t *nvar,
                       const int64_t *neqn, int64_t vnames[], int64_t enames[]) try {
  u3::dnam(blkid, *nword, *nvar, *neqn, vnames, enames);
} catch (...) {
  u3::escaped("U3DNAM");
}
