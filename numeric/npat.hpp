// npat.hpp: the numerical sparsity pattern, found by reverse communication
// (one variable perturbed per model evaluation), its perturbation
// tolerances, and the removal of the fixed variables' entries.
//
// A pattern run keeps its state in the library's static storage, one run
// at a time in the whole process: the last variable perturbed, its type
// code, and the numbers of two REAL beads of the plex made for the call's
// bracket, the base point (NY words) and the base residuals (NAE words).
// Only bead numbers are kept; both beads are located again at every call.
// A run left unfinished gives its beads back at the next first call.
#ifndef U3_NUMERIC_NPAT_HPP
#define U3_NUMERIC_NPAT_HPP

#include "rcomm.hpp"
#include "u3frame.hpp"

namespace u3::npat {

// Type codes of the tolerance table: 0 to 99.
constexpr fint kTypes = numeric::kTypes;

// Every tolerance 1.0.
void default_tolerances(double pertol[kTypes]);

// The values of one call, read from the caller's references at entry.
struct Settings {
  fint nae = 0, ny = 0;
  double persiz = 0, zertol = 0;
  fint imovez = 0;
  double zmvtol = 0;
  fint rowoff = 0;
};

// The caller's arrays of one call.
struct Arrays {
  double *x;
  const double *xref;
  const fint *vattr;
  const double *f;
  fint *irow, *icol;
  const double *pertol;
};

// IERR of a call whose arguments are rejected, and of one that the engine
// refused room for the run's beads (the run is then over).
constexpr fint kRejected = 1;
constexpr fint kNoRoom = -1;

// One call of a pattern run: ICALLF 0 starts a run, 1 goes on with it; 2
// on return when the pattern is complete.
void step(const Settings &s, const Arrays &a, fint &nnz, fint &icallf, fint &ierr);

// Removes in place the entries whose variable is fixed (VATTR indexed by
// column number); NNZ becomes the number kept.
void compress(const fint *vattr, fint *irow, fint *icol, fint &nnz);

}  // namespace u3::npat

#endif  // U3_NUMERIC_NPAT_HPP
