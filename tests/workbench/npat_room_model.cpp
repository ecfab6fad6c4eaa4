// npat_room_model.cpp: a fixture model of the workbench's tests: three
// variables of its own in three dense linear equations A y = b (every
// equation in every variable, y = (1, 2, 3)), without analytic derivatives,
// and an NZMAX of 1 where its numerical pattern has 9 entries.  The room
// that u3run gives U3NPAT must grow as the pattern is found; a workbench that
// trusted NZMAX would write past it.
#include <cstdint>

#include "u3run_model.h"
#include "u3util.h"

namespace {

std::int64_t nys = 0, blkid[2] = {0, 0};
constexpr double kA[3][3] = {{4, 1, 1}, {1, 3, 1}, {1, 1, 2}};
constexpr double kB[3] = {9, 10, 9};

}  // namespace

extern "C" {

int64_t u3run_model_version(void) { return U3RUN_MODEL_VERSION; }

void u3run_model_setup(const u3run_block *blk, const int64_t[], int64_t[], int64_t[], int64_t[], int64_t[],
                       int64_t *nyown, int64_t *neq, int64_t *nzmax, int64_t *ierr) {
  nys = blk->nys;
  blkid[0] = blk->blkid[0];
  blkid[1] = blk->blkid[1];
  *nyown = 3;
  *neq = 3;
  *nzmax = 1;
  *ierr = 0;
}

void u3run_model_names(const int64_t *nword, int64_t vnames[], int64_t enames[], int64_t *ierr) {
  const char *v[] = {"Y1", "Y2", "Y3"}, *e[] = {"ROW1", "ROW2", "ROW3"};
  for (int k = 0; k < 3; ++k) {
    U3VNAM(blkid, v[k], nword, vnames + k * *nword, 2);
    U3ENAM(blkid, e[k], nword, enames + k * *nword, 4);
  }
  *ierr = 0;
}

void u3run_model_init(double x[], double[], double[], double[], double[], int64_t[], int64_t *ierr) {
  for (int k = 0; k < 3; ++k) x[nys + k] = 0.5;
  *ierr = 0;
}

void u3run_model_residuals(const double x[], double f[], int64_t *ierr) {
  for (int i = 0; i < 3; ++i) {
    f[i] = -kB[i];
    for (int j = 0; j < 3; ++j) f[i] += kA[i][j] * x[nys + j];
  }
  *ierr = 0;
}

}  // extern "C"
