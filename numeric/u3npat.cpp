// U3NPAT: one call of a numerical sparsity pattern run by reverse communication.
#include "npat.hpp"
#include "u3util.h"
#include "contain.hpp"

// Runs one step of the pattern search per call. The scalar inputs are dereferenced into a Settings
// that is built afresh each time, while the arrays go on as the caller's own pointers.
extern "C" void U3NPAT(const int64_t *nae, const int64_t *ny, double x[], const double xref[],
                       const int64_t vattr[], const double f[], int64_t *nnz, int64_t irow[],
                       int64_t icol[], const double pertol[100], const double *persiz,
                       const double *zertol, const int64_t *imovez, const double *zmvtol,
                       const int64_t *rowoff, int64_t *icallf, int64_t *ierr) try {
  u3::npat::step(u3::npat::Settings{*nae, *ny, *persiz, *zertol, *imovez, *zmvtol, *rowoff},
                 {x, xref, vattr, f, irow, icol, pertol}, *nnz, *icallf, *ierr);
} catch (...) {
  // The handler gets IERR with -1 here, where U3NJAC passes 1.
  u3::escaped("U3NPAT", ierr, -1);
}
