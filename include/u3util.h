/* u3util.h: the exported routines and data of the USER3 utility library.
 *
 * Calling frame: every argument by reference; INTEGER is int64_t, REAL is
 * double, LOGICAL (u3_logical) a 64-bit word, -1 true and 0 false, tested on
 * bit 0; a CHARACTER argument is a blank-padded text, its length (u3_len)
 * passed by value after all visible arguments, in the order of the CHARACTER
 * arguments; arrays are 1-based in the comments and column-major.
 * Routines whose names end in _c take their arguments by value.
 *
 * The Fortran module u3util (generated from this header) declares the same
 * routines for gfortran callers with 8-byte INTEGER, REAL and LOGICAL.
 * One declaration per line; "[]" marks an array, "[n]" one of n words.
 */
#ifndef U3UTIL_H
#define U3UTIL_H

#include <stdint.h>

#if defined(U3UTIL_BUILD)
#define U3_API __attribute__((visibility("default")))
#else
#define U3_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef int64_t u3_logical;
typedef int64_t u3_len;

/* ---- exported common blocks ------------------------------------------------ */

/* EO options: word 3 is the EO stream form.  Zero at load. */
U3_API extern int64_t U3_U3EOOPT[8];
/* Word 1: bead number of the MSIDX bead, 0 when there is none.  Zero at load. */
U3_API extern int64_t U3_MSIDX_MIDXBD[2];

/* ---- stream descriptors ---------------------------------------------------- */

/* Build all descriptors of a block over all components. */
U3_API void U3SDESC(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout, const int64_t *nqout, const int64_t *nsubst, const int64_t subtype[], const int64_t idmin[], const int64_t idqin[], const int64_t idmout[], const int64_t idqout[], int64_t descmin[], int64_t descqin[], int64_t descmout[], int64_t descqout[]);
/* Build all descriptors of a block over a given ascending component subset. */
U3_API void U3SDESC1(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout, const int64_t *nqout, const int64_t *nsubst, const int64_t subtype[], const int64_t *nzsub, const int64_t izsub[], const int64_t idmin[], const int64_t idqin[], const int64_t idmout[], const int64_t idqout[], int64_t descmin[], int64_t descqin[], int64_t descmout[], int64_t descqout[], int64_t *ierr);
/* As U3SDESC1, storing BLKID in every descriptor. */
U3_API void U3SDESC2(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout, const int64_t *nqout, const int64_t *nsubst, const int64_t subtype[], const int64_t *nzsub, const int64_t izsub[], const int64_t idmin[], const int64_t idqin[], const int64_t idmout[], const int64_t idqout[], const int64_t blkid[2], int64_t descmin[], int64_t descqin[], int64_t descmout[], int64_t descqout[], int64_t *ierr);
/* Fill one material stream descriptor (words 1-11). */
U3_API void U3_MSTRM_CREATE_DESC(const int64_t *kf, const int64_t *nsubst, const int64_t subtype[], const int64_t id[2], const int64_t *imsidx, int64_t desc[16]);
/* Fill one information stream descriptor (words 1-5). */
U3_API void U3_ISTRM_CREATE_DESC(const int64_t *kf, const int64_t id[2], int64_t desc[16]);
/* Number of variables of a material stream. */
U3_API void U3_MSTRM_NY(const int64_t desc[16], int64_t *ny);
/* Number of variables of an information stream: 1. */
U3_API void U3_ISTRM_NY(int64_t *ny);
/* Create the MSIDX bead keeping component group CGID. */
U3_API void U3_MSIDX_MB_CREATE(const int64_t cgid[2]);
/* Release the MSIDX bead and everything it holds. */
U3_API void U3_MSIDX_MB_DESTROY(void);
/* True when the material stream class is the conventional one. */
U3_API void U3_MSTRM_IS_CONVEN(const int64_t *nsubst, const int64_t subtype[], u3_logical *lconv);
/* Set the library-wide EO stream form (stored unchecked). */
U3_API void U3_SET_EOFORM(const int64_t *eoform);
/* The EO stream form, 0..3 (1 for a stored value outside that range). */
U3_API int64_t U3_GET_EOFORM(void);

/* ---- messages -------------------------------------------------------------- */

/* Signal a message of fixed severity: terminal 0, severe 1, error 2,
 * warning 3, information code 4. */
U3_API void U3ERROR_SIG_TERMINAL(const int64_t *kdiag, const char *name, const int64_t *code, const int64_t *nlines, const char lines[], u3_len name_len, u3_len lines_len);
U3_API void U3ERROR_SIG_SEVERE(const int64_t *kdiag, const char *name, const int64_t *code, const int64_t *nlines, const char lines[], u3_len name_len, u3_len lines_len);
U3_API void U3ERROR_SIG_ERROR(const int64_t *kdiag, const char *name, const int64_t *code, const int64_t *nlines, const char lines[], u3_len name_len, u3_len lines_len);
U3_API void U3ERROR_SIG_WARNING(const int64_t *kdiag, const char *name, const int64_t *code, const int64_t *nlines, const char lines[], u3_len name_len, u3_len lines_len);
U3_API void U3ERROR_SIG_ZQINFO(const int64_t *kdiag, const char *name, const int64_t *code, const int64_t *nlines, const char lines[], u3_len name_len, u3_len lines_len);
/* Print a message with a severity level given by the caller. */
U3_API void U3ERROR_ZQ_PRINT(const int64_t *kdiag, const int64_t *level, const int64_t *code, const char *name, const int64_t *nlines, const char lines[], u3_len name_len, u3_len lines_len);
/* Write information text to the report unit (no gate). */
U3_API void U3ERROR_SIG_INFO(const int64_t *kdiag, const char *name, const int64_t *code, const int64_t *nlines, const char lines[], u3_len name_len, u3_len lines_len);
/* The same for NUL-terminated text with newline-separated lines. */
U3_API void u3error_sig_terminal_c(int32_t kdiag, const char *name, int32_t code, const char *text);
U3_API void u3error_sig_severe_c(int32_t kdiag, const char *name, int32_t code, const char *text);
U3_API void u3error_sig_error_c(int32_t kdiag, const char *name, int32_t code, const char *text);
U3_API void u3error_sig_warning_c(int32_t kdiag, const char *name, int32_t code, const char *text);
U3_API void u3error_sig_info_c(int32_t kdiag, const char *name, int32_t code, const char *text);

/* ---- names ----------------------------------------------------------------- */

/* Name of a model variable: B.BLK.L */
U3_API void U3VNAM(const int64_t blkid[2], const char *lname, const int64_t *nword, int64_t vname[], u3_len lname_len);
/* Name of a model equation: B.BLKEQN_L */
U3_API void U3ENAM(const int64_t blkid[2], const char *lname, const int64_t *nword, int64_t ename[], u3_len lname_len);
/* Default names for every blank variable and equation name. */
U3_API void U3DNAM(const int64_t blkid[2], const int64_t *nword, const int64_t *nvar, const int64_t *neqn, int64_t vnames[], int64_t enames[]);
/* True (1) when every word of a packed name is blank. */
U3_API u3_logical U3_UNNAMED(const int64_t *nword, const int64_t pname[]);
/* Name of a stream variable: B.S.STR.quantity */
U3_API void U3SVID(const int64_t blkid[2], const int64_t id[2], const int64_t *kind, const int64_t *nword, int64_t vname[]);
/* Name of a stream-set equation: B.STREQN_balance */
U3_API void U3SEID(const int64_t blkid[2], const int64_t *kind, const int64_t *nword, int64_t ename[]);
/* Copy name KSRC of SRC over name KDEST of DEST. */
U3_API void RTO_CPYNAM(const int64_t *kdest, const int64_t *ksrc, int64_t dest[], const int64_t src[], const int64_t *nword);
/* Append the names of the stream-set equations. */
U3_API void U3SEL(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout, const int64_t *nqout, const int64_t blkid[2], const int64_t *ncbal, const int64_t icbal[], const u3_logical *lovbal, const int64_t *nword, int64_t *neq, int64_t enames[]);

/* ---- vector and string utilities ------------------------------------------- */

U3_API void U3IVCOPY(const int64_t *n, const int64_t isrc[], int64_t idst[]);
U3_API void U3RVCOPY(const int64_t *n, const double rsrc[], double rdst[]);
U3_API void U3IVINIT(const int64_t *n, const int64_t *ival, int64_t idst[]);
U3_API void U3RVINIT(const int64_t *n, const double *rval, double rdst[]);
/* Pack text into NWORD 4-character words. */
U3_API void U3S2I(const char *str, const int64_t *nword, int64_t iwords[], u3_len str_len);
/* Unpack NWORD 4-character words into text. */
U3_API void U3I2S(const int64_t *nword, const int64_t iwords[], char *str, u3_len str_len);
/* Keep what follows the first / the last marker CH of a packed name. */
U3_API void U3TRIM_LOFC(const char *ch, const int64_t *nword, const int64_t isrc[], int64_t idst[], u3_len ch_len);
U3_API void U3TRIM_ROFC(const char *ch, const int64_t *nword, const int64_t isrc[], int64_t idst[], u3_len ch_len);
/* Bind the engine's USER3 run-time entry once. */
U3_API void U3_INITKFP(void);

#ifdef __cplusplus
}
#endif

#endif /* U3UTIL_H */
