// U3NU_CMP_JAC: writes the comparison of two Jacobians on one pattern to an output unit.
#include "reports.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

// Bundles the loose arguments into a name table and two heading-and-values pairs, then has the
// report code write the comparison. Both Jacobians share one NZ, IROW and ICOL, so entry k of
// AJAC1 and of AJAC2 belong to the same row and column.
void nu_cmp_jac(const int64_t &nword, const int64_t vnames[], const int64_t enames[],
                const int64_t &nz, const int64_t irow[], const int64_t icol[], std::string_view h1,
                const double ajac1[], std::string_view h2, const double ajac2[],
                const double &dcrtol, const double &dcatol, const int64_t &iunit,
                const int64_t &iprint, int64_t &ierr) {
  u3::report::compare_jacobians({nword, vnames, enames}, nz, irow, icol,
                                {h1, ajac1}, {h2, ajac2},
                                dcrtol, dcatol, iunit, iprint);
  // Reached whenever the comparison returns, whatever differences it found: 0 means the report
  // ran, not that the Jacobians agree.
  ierr = 0;
}

}  // namespace u3

extern "C" void U3NU_CMP_JAC(const int64_t *nword, const int64_t vnames[], const int64_t enames[],
                             const int64_t *nz, const int64_t irow[], const int64_t icol[],
                             const char *h1, const double ajac1[], const char *h2,
                             const double ajac2[], const double *dcrtol, const double *dcatol,
                             const int64_t *iunit, const int64_t *iprint, int64_t *ierr,
                             u3_len h1_len, u3_len h2_len) try {
  // The heading lengths arrive by value after all other arguments, in the order of the headings.
  u3::nu_cmp_jac(*nword, vnames, enames, *nz, irow, icol, u3::fstr(h1, h1_len), ajac1,
                 u3::fstr(h2, h2_len), ajac2, *dcrtol, *dcatol, *iunit, *iprint, *ierr);
} catch (...) {
  // IERR is not passed to the handler, unlike in U3NU_CHK_PAT.
  u3::escaped("U3NU_CMP_JAC");
}
