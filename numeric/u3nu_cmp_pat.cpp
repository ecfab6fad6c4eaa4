// U3NU_CMP_PAT: writes the comparison of two sparsity patterns to an output unit.
#include "reports.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

// Compares two patterns that each bring their own count and index arrays, so NZ1 and NZ2 may
// differ; NAE and the name table serve both. Each heading travels with its pattern's count and
// indices in one braced group.
void nu_cmp_pat(const int64_t &nae, const int64_t &nword, const int64_t vnames[],
                const int64_t enames[], std::string_view h1, const int64_t &nz1,
                const int64_t irow1[], const int64_t icol1[], std::string_view h2,
                const int64_t &nz2, const int64_t irow2[], const int64_t icol2[],
                const int64_t &iunit, const int64_t &iprint, int64_t &ierr) {
  // IERR is cleared only when the comparison returns true. On false it keeps the value it had on
  // entry, so a caller that tests it has to set it before the call.
  if (u3::report::compare_patterns(nae, {nword, vnames, enames},
                                   {h1, nz1, irow1, icol1},
                                   {h2, nz2, irow2, icol2}, iunit, iprint))
    ierr = 0;
}

}  // namespace u3

extern "C" void U3NU_CMP_PAT(const int64_t *nae, const int64_t *nword, const int64_t vnames[],
                             const int64_t enames[], const char *h1, const int64_t *nz1,
                             const int64_t irow1[], const int64_t icol1[], const char *h2,
                             const int64_t *nz2, const int64_t irow2[], const int64_t icol2[],
                             const int64_t *iunit, const int64_t *iprint, int64_t *ierr,
                             u3_len h1_len, u3_len h2_len) try {
  // Each heading is joined here with its length from the end of the argument list, h1_len with H1
  // and h2_len with H2.
  u3::nu_cmp_pat(*nae, *nword, vnames, enames, u3::fstr(h1, h1_len), *nz1, irow1, icol1,
                 u3::fstr(h2, h2_len), *nz2, irow2, icol2, *iunit, *iprint, *ierr);
} catch (...) {
  u3::escaped("U3NU_CMP_PAT");
}
