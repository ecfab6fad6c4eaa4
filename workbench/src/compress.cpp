// compress.cpp: the compressed problem.  A variable is kept when the EO
// framework does not say it is fixed (U3VFXD); an equation when its attribute
// word has bit 0 clear (included) and math type 0 (the workbench writes every
// equation's word 0); an entry when both its row and its column are kept.
#include "compress.hpp"

#include "u3host.h"

namespace u3run {

Compression compress(const std::vector<std::int64_t> &vattr, const std::vector<std::int64_t> &eattr,
                     const std::vector<std::int64_t> &irow, const std::vector<std::int64_t> &icol) {
  Compression c;
  c.nvar = static_cast<std::int64_t>(vattr.size());
  c.neqn = static_cast<std::int64_t>(eattr.size());
  c.njac = static_cast<std::int64_t>(irow.size());
  std::vector<std::int64_t> vpos(vattr.size(), 0), epos(eattr.size(), 0);
  for (std::size_t j = 0; j < vattr.size(); ++j)
    if ((U3VFXD(&vattr[j]) & 1) == 0) {
      c.var.push_back(static_cast<std::int64_t>(j + 1));
      vpos[j] = static_cast<std::int64_t>(c.var.size());
    }
  for (std::size_t i = 0; i < eattr.size(); ++i)
    if (eattr[i] == 0) {
      c.eqn.push_back(static_cast<std::int64_t>(i + 1));
      epos[i] = static_cast<std::int64_t>(c.eqn.size());
    }
  for (std::size_t k = 0; k < irow.size(); ++k) {
    const std::int64_t r = epos[static_cast<std::size_t>(irow[k] - 1)], q = vpos[static_cast<std::size_t>(icol[k] - 1)];
    if (r == 0 || q == 0) continue;
    c.entry.push_back(static_cast<std::int64_t>(k + 1));
    c.row.push_back(r);
    c.col.push_back(q);
  }
  return c;
}

}  // namespace u3run
