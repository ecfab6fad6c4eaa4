// U3NJAC: the values of a Jacobian of known pattern by forward differences over column groups, by reverse communication.
#include "njac.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3NJAC(const int64_t *nbgrp, double x[], const double xref[], const int64_t vattr[], double f[],
                       const int64_t icol[], const double pertol[], const double *persiz, double ajac[],
                       int64_t *icallf, int64_t *ierr) try {
  u3::njac::step({*nbgrp, x, xref, vattr, f, icol, pertol, *persiz, ajac}, *icallf, *ierr);
} catch (...) {
  u3::escaped("U3NJAC", ierr, 1);
}
