/* splitter.c: a splitter in plain C: one material inlet into two material
 * outlets of the inlet's composition, molar enthalpy and pressure, the
 * fraction "split" (0 to 1, default 0.5) of every component's flow to the
 * first outlet.  Every equation is the model's own, none the library's
 * balances:
 *   BAL_<comp>     F(in) - F(out 1) - F(out 2)            one per component
 *   SPLIT_<comp>   F(out 1) - split F(in)                  one per component
 *   TOTAL_<out>    sum of F(out) - FT(out)                 one per outlet
 *   ENTH_<out>     H(out) - H(in)                          one per outlet
 *   PRES_<out>     P(out) - P(in)                          one per outlet
 * <comp> is the component's ID, <out> the outlet's stream ID.  The pattern
 * and the Jacobian come from one walk over the entries (entries()), so that
 * they cannot disagree on the order or the number of entries.
 * Component-flow form only; analytic derivatives.
 *
 * Build it against an installed tree:
 *   cc -std=c11 -shared -fPIC $(pkg-config --cflags u3util) splitter.c -o splitter.so */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "u3run_model.h"
#include "u3util.h"

/* What set-up keeps: the block, its components and copies of the
 * descriptors (the workbench's arrays are valid during the call only). */
#define MAXCOMP 64
static u3run_block blk;
static int64_t izsub[MAXCOMP];
static int64_t din[16], dout[2][16];
static double split = 0.5;
static char reason[200]; /* why the last call failed */

int64_t u3run_model_version(void) { return U3RUN_MODEL_VERSION; }

void u3run_model_message(char text[], const int64_t *text_len) {
  size_t k = strlen(reason);
  if (k > (size_t)*text_len) k = (size_t)*text_len;
  memcpy(text, reason, k);
  memset(text + k, ' ', (size_t)*text_len - k);
}

void u3run_model_param(const char name[], const int64_t *name_len, const int64_t *kind,
                       const int64_t *n, const double values[], const char text[],
                       const int64_t *width, int64_t *ierr) {
  (void)text;
  (void)width;
  if (*name_len != 5 || memcmp(name, "split", 5) != 0) {
    snprintf(reason, sizeof reason, "it takes split");
    *ierr = U3RUN_PARAM_UNKNOWN;
  } else if (*kind != U3RUN_PARAM_NUMBER || *n != 1 || !(values[0] >= 0 && values[0] <= 1)) {
    snprintf(reason, sizeof reason,
             "split must be one number from 0 to 1 (the first outlet's fraction)");
    *ierr = U3RUN_PARAM_BAD;
  } else {
    split = values[0];
    *ierr = U3RUN_PARAM_OK;
  }
}

void u3run_model_setup(const u3run_block *b, const int64_t iz[], int64_t descmin[],
                       int64_t descqin[], int64_t descmout[], int64_t descqout[], int64_t *nyown,
                       int64_t *neq, int64_t *nzmax, int64_t *ierr) {
  (void)descqin;
  (void)descqout;
  if (b->nmin != 1 || b->nmout != 2 || b->nqin != 0 || b->nqout != 0) {
    snprintf(
        reason, sizeof reason,
        "this model takes one material inlet, two material outlets and no heat or work stream; "
        "the block has %lld, %lld and %lld",
        (long long)b->nmin, (long long)b->nmout, (long long)(b->nqin + b->nqout));
    *ierr = U3RUN_CASE_REFUSED;
    return;
  }
  if (b->eoform != 0 || b->nzsub > MAXCOMP) {
    snprintf(reason, sizeof reason,
             "this model works in the component-flow form, 0, on %d components at most", MAXCOMP);
    *ierr = U3RUN_CASE_REFUSED;
    return;
  }
  blk = *b;
  memcpy(izsub, iz, (size_t)b->nzsub * sizeof izsub[0]);
  memcpy(din, descmin, sizeof din);
  memcpy(dout[0], descmout, sizeof dout[0]);
  memcpy(dout[1], descmout + 16, sizeof dout[1]);
  *nyown = 0;
  *neq = 2 * b->nzsub + 6;
  *nzmax = 3 * b->nzsub + 2 * b->nzsub + 2 * (b->nzsub + 1) + 8;
  *ierr = 0;
}

/* The name WHAT_<suffix> of the K-th equation (from 0). */
static void equation_name(const char *what, const char *suffix, const int64_t *nword,
                          int64_t enames[], int64_t k) {
  char local[40];
  snprintf(local, sizeof local, "%s_%s", what, suffix);
  U3ENAM(blk.blkid, local, nword, enames + k * *nword, (u3_len)strlen(local));
}

/* An ID of 8 blank-padded characters as a C string without its blanks. */
static void trim(char id[9]) {
  id[8] = '\0';
  for (int i = 7; i >= 0 && id[i] == ' '; --i) id[i] = '\0';
}

void u3run_model_names(const int64_t *nword, int64_t vnames[], int64_t enames[], int64_t *ierr) {
  (void)vnames;
  char id[9];
  int64_t k = 0;
  for (int pass = 0; pass < 2; ++pass)
    for (int64_t i = 0; i < blk.nzsub; ++i) {
      U3_GET_COMPID(&izsub[i], id, 8);
      trim(id);
      equation_name(pass == 0 ? "BAL" : "SPLIT", id, nword, enames, k++);
    }
  const char *kinds[] = {"TOTAL", "ENTH", "PRES"};
  for (int q = 0; q < 3; ++q)
    for (int o = 0; o < 2; ++o) {
      int64_t sid[2];
      const int64_t two = 2;
      U3_MSTRM_ID(dout[o], sid);
      U3I2S(&two, sid, id, 8);
      trim(id);
      equation_name(kinds[q], id, nword, enames, k++);
    }
  *ierr = 0;
}

void u3run_model_init(double x[], double lb[], double ub[], double sbnd[], double scl[],
                      int64_t fixed[], int64_t *ierr) {
  (void)x;
  (void)lb;
  (void)ub;
  (void)sbnd;
  (void)scl;
  (void)fixed;
  *ierr = 0;
}

/* Each entry of the Jacobian in the order of the pattern: equation ROW,
 * variable COL (positions in x, from 1) and the value dF/dx.  Given IROW and
 * ICOL it records the pattern, given VJAC the values; the number of entries
 * either way. */
static int64_t entries(int64_t irow[], int64_t icol[], double vjac[]) {
  int64_t nz = 0, row = 0;
#define ENTRY(col, value)         \
  do {                            \
    if (irow) irow[nz] = row;     \
    if (icol) icol[nz] = (col);   \
    if (vjac) vjac[nz] = (value); \
    ++nz;                         \
  } while (0)
  for (int64_t i = 1; i <= blk.nzsub; ++i) {
    ++row;
    ENTRY(U3_MSTRM_KFI(din, &i), 1.0);
    ENTRY(U3_MSTRM_KFI(dout[0], &i), -1.0);
    ENTRY(U3_MSTRM_KFI(dout[1], &i), -1.0);
  }
  for (int64_t i = 1; i <= blk.nzsub; ++i) {
    ++row;
    ENTRY(U3_MSTRM_KFI(din, &i), -split);
    ENTRY(U3_MSTRM_KFI(dout[0], &i), 1.0);
  }
  for (int o = 0; o < 2; ++o) {
    ++row;
    for (int64_t i = 1; i <= blk.nzsub; ++i) ENTRY(U3_MSTRM_KFI(dout[o], &i), 1.0);
    ENTRY(U3_MSTRM_KFT(dout[o]), -1.0);
  }
  for (int o = 0; o < 2; ++o) {
    ++row;
    ENTRY(U3_MSTRM_KH(din), -1.0);
    ENTRY(U3_MSTRM_KH(dout[o]), 1.0);
  }
  for (int o = 0; o < 2; ++o) {
    ++row;
    ENTRY(U3_MSTRM_KP(din), -1.0);
    ENTRY(U3_MSTRM_KP(dout[o]), 1.0);
  }
#undef ENTRY
  return nz;
}

void u3run_model_residuals(const double x[], double f[], int64_t *ierr) {
  int64_t k = 0;
  for (int64_t i = 1; i <= blk.nzsub; ++i)
    f[k++] = U3_MSTRM_FI(din, x, &i) - U3_MSTRM_FI(dout[0], x, &i) - U3_MSTRM_FI(dout[1], x, &i);
  for (int64_t i = 1; i <= blk.nzsub; ++i)
    f[k++] = U3_MSTRM_FI(dout[0], x, &i) - split * U3_MSTRM_FI(din, x, &i);
  for (int o = 0; o < 2; ++o) {
    double sum = 0;
    for (int64_t i = 1; i <= blk.nzsub; ++i) sum += U3_MSTRM_FI(dout[o], x, &i);
    f[k++] = sum - U3_MSTRM_FT(dout[o], x);
  }
  for (int o = 0; o < 2; ++o) f[k++] = U3_MSTRM_H(dout[o], x) - U3_MSTRM_H(din, x);
  for (int o = 0; o < 2; ++o) f[k++] = U3_MSTRM_P(dout[o], x) - U3_MSTRM_P(din, x);
  *ierr = 0;
}

void u3run_model_pattern(int64_t *nz, int64_t irow[], int64_t icol[], int64_t *ierr) {
  *nz = entries(irow, icol, NULL);
  *ierr = 0;
}

void u3run_model_jacobian(const double x[], const int64_t *nz, double vjac[], int64_t *ierr) {
  (void)x; /* every derivative is a constant */
  *ierr = entries(NULL, NULL, vjac) == *nz ? 0 : 2;
}

void u3run_model_end(void) {
  memset(&blk, 0, sizeof blk);
  split = 0.5;
  reason[0] = '\0';
}
