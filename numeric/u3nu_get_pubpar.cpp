// U3NU_GET_PUBPAR: the eight public parameters of a numeric-layer bead.
#include "nubead.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

// Reads the eight parameters through one local structure and copies them out only on success. A
// nonzero code returns early and leaves all eight outputs as the caller had them, so defaults set
// before the call survive a failure.
void nu_get_pubpar(const int64_t &ibead, int64_t &numflg, int64_t &cmpflg, double &persiz,
                   double &zertol, int64_t &imovez, double &zmvtol, double &cjrtol,
                   double &cjztol, int64_t &ierr) {
  u3::nubead::Public p;
  ierr = u3::nubead::get_public(ibead, p);
  // IERR is already set at this point, so the early return still reports the failure.
  if (ierr != 0) return;
  numflg = p.numflg;
  cmpflg = p.cmpflg;
  persiz = p.persiz;
  zertol = p.zertol;
  imovez = p.imovez;
  zmvtol = p.zmvtol;
  cjrtol = p.cjrtol;
  cjztol = p.cjztol;
}

}  // namespace u3

extern "C" void U3NU_GET_PUBPAR(const int64_t *ibead, int64_t *numflg, int64_t *cmpflg,
                                double *persiz, double *zertol, int64_t *imovez, double *zmvtol,
                                double *cjrtol, double *cjztol, int64_t *ierr) try {
  u3::nu_get_pubpar(*ibead, *numflg, *cmpflg, *persiz, *zertol, *imovez, *zmvtol, *cjrtol, *cjztol,
                    *ierr);
} catch (...) {
  // An exception is reported with 2, as in the single-field getters.
  u3::escaped("U3NU_GET_PUBPAR", ierr, 2);
}
