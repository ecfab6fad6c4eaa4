// U3NU_GET_PUBPAR: the eight public parameters of a numeric-layer bead.
#include "nubead.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3NU_GET_PUBPAR(const int64_t *ibead, int64_t *numflg, int64_t *cmpflg,
                                double *persiz, double *zertol, int64_t *imovez, double *zmvtol,
                                double *cjrtol, double *cjztol, int64_t *ierr) try {
  u3::nubead::Public p;
  *ierr = u3::nubead::get_public(*ibead, p);
  if (*ierr != 0) return;
  *numflg = p.numflg;
  *cmpflg = p.cmpflg;
  *persiz = p.persiz;
  *zertol = p.zertol;
  *imovez = p.imovez;
  *zmvtol = p.zmvtol;
  *cjrtol = p.cjrtol;
  *cjztol = p.cjztol;
} catch (...) {
  u3::escaped("U3NU_GET_PUBPAR", ierr, 2);
}
