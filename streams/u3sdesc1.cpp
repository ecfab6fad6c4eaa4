// U3SDESC1: the stream descriptors of a block over a given component subset.
#include "sdesc_build.hpp"
#include "u3util.h"
#include "contain.hpp"

// Hands a block's stream counts, component subset and stream IDs to u3::sdesc_subset, which gets
// the four descriptor arrays and IERR to fill. The counts arrive by pointer and are dereferenced
// here, so none may be null.
extern "C" void U3SDESC1(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout,
                         const int64_t *nqout, const int64_t *nsubst, const int64_t subtype[],
                         const int64_t *nzsub, const int64_t izsub[], const int64_t idmin[],
                         const int64_t idqin[], const int64_t idmout[], const int64_t idqout[],
                         int64_t descmin[], int64_t descqin[], int64_t descmout[],
                         int64_t descqout[], int64_t *ierr) try {
  u3::sdesc_subset(*nmin, *nqin, *nmout, *nqout, *nsubst, subtype, *nzsub, izsub, idmin, idqin,
                   idmout, idqout, nullptr, descmin, descqin, descmout, descqout, *ierr);
} catch (...) {
  // An exception must not cross the C interface.
  u3::escaped("U3SDESC1", ierr, -1);
}
