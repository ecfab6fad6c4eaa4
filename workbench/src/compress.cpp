// compress.cpp: the compressed problem from the library's EO permutations.
// A permutation record at plex index P is N + 3 words: N + 3, p(1..N), N,
// NC; positions 1..NC of p are the kept items' full indices.  A mapped array
// holds, at its first NC words, the kept entries' rows (or columns) in the
// compressed numbering.  Scratch areas keep their plex index until they are
// released, so the words are read through the plex's address of the moment.
#include "compress.hpp"

#include <stdexcept>

#include "profile.hpp"
#include "u3host.h"
#include "u3util.h"

namespace u3run {
namespace {

// The integer areas of one compression, released on every path.
struct Areas {
  std::int64_t var = 0, eqn = 0, jac = 0, rows = 0, cols = 0;
  Areas() = default;
  Areas(const Areas &) = delete;
  Areas &operator=(const Areas &) = delete;
  ~Areas() {
    library([&] {
      for (const std::int64_t *a : {&cols, &rows, &jac, &eqn, &var})
        if (*a != 0) RTO_IFREE(a);
    });
  }
};

// The kept items' full indices: p(1..NC) of the record at P.
std::vector<std::int64_t> kept(std::int64_t p, std::int64_t nc) {
  const std::int64_t *ib = ib0();
  return std::vector<std::int64_t>(ib + p + 1, ib + p + 1 + nc);
}

}  // namespace

std::vector<std::int64_t> equation_attributes(std::int64_t neq) {
  std::vector<std::int64_t> a(static_cast<std::size_t>(neq > 0 ? neq : 0), 0);
  library([&] {
    const std::int64_t math_type = 0;
    for (std::int64_t &w : a) {
      U3INCR(&w);
      U3RPMT(&w, &math_type);
    }
  });
  return a;
}

Compression compress(const std::vector<std::int64_t> &vattr, const std::vector<std::int64_t> &eattr,
                     const std::vector<std::int64_t> &irow, const std::vector<std::int64_t> &icol) {
  Compression c;
  c.nvar = static_cast<std::int64_t>(vattr.size());
  c.neqn = static_cast<std::int64_t>(eattr.size());
  c.njac = static_cast<std::int64_t>(irow.size());
  c.eattr = eattr;
  Areas a;
  std::int64_t ncv = 0, nce = 0, ncj = 0;
  library([&] {
    ZQ_U3PERM_VAR_CREATE(vattr.data(), &c.nvar, &a.var, &ncv);
    ZQ_U3PERM_EQN_CREATE(eattr.data(), &c.neqn, &a.eqn, &nce);
    ZQ_U3PERM_JAC_CREATE(eattr.data(), vattr.data(), irow.data(), icol.data(), &c.njac, &a.jac,
                         &ncj);
    if (a.var != 0 && a.eqn != 0 && a.jac != 0) {
      ZQ_U3PERM_JAC_COPY_APPLY_ROW(&a.jac, &a.eqn, irow.data(), &a.rows);
      ZQ_U3PERM_JAC_COPY_APPLY_COL(&a.jac, &a.var, icol.data(), &a.cols);
    }
  });
  if (a.var == 0 || a.eqn == 0 || a.jac == 0 || (c.njac > 0 && (a.rows == 0 || a.cols == 0)))
    throw std::runtime_error(
        "the engine has no room for the permutations of the compressed problem");
  c.var = kept(a.var, ncv);
  c.eqn = kept(a.eqn, nce);
  c.entry = kept(a.jac, ncj);
  const std::int64_t *ib = ib0();
  if (ncj > 0) {
    c.row.assign(ib + a.rows, ib + a.rows + ncj);
    c.col.assign(ib + a.cols, ib + a.cols + ncj);
  }
  return c;
}

}  // namespace u3run
