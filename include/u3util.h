/* u3util.h: the exported routines and data of the USER3 utility library.
 *
 * Calling frame: every argument by reference; INTEGER is int64_t, REAL is
 * double, LOGICAL (u3_logical) a 64-bit word, -1 true and 0 false, tested on
 * bit 0; a CHARACTER argument is a blank-padded text, its length (u3_len)
 * passed by value after all visible arguments, in the order of the CHARACTER
 * arguments; arrays are 1-based in the comments and column-major.
 * A missing CHARACTER argument (a null address) with a positive length reads
 * as a blank text of that length, and nothing is written into one.
 * Routines whose names end in _c take their arguments by value.
 *
 * Nothing is thrown out of a routine.  Should a routine's work fail in a way
 * it does not foresee (the C++ heap exhausted, say), the call is abandoned
 * with one line "!! " and the routine's name on standard output; a routine
 * with a failure flag has it set to its failure value (IERR -1 for U3SDESC1,
 * U3SDESC2, U3NU_CREATE, U3NU_CHK_PAT and U3NPAT; 1 for U3NJAC and the
 * U3NU_N2I_ routines; 2 for U3GIDX_BLK and the other U3NU_ routines with an
 * IERR but U3NU_AUTHENTICATE, U3NU_CMP_PAT and U3NU_CMP_JAC, which leave it
 * as it was; 3 for U3__NZCIDX_SUB; NBVGRP 0 for U3VGRP), a function returns
 * 0 (U3_GET_COMPINDEX -1), and other outputs stay as far as they were
 * written.
 *
 * Arguments may lie in the plex (a stream's vector, the words of a bead): a
 * routine that allocates or issues a message reads its inputs and writes its
 * outputs there before the plex may move, or reaches them again from their
 * stream.  The one exception is an output that only an allocation yields:
 * the plex index of a new area or bead, a count or status settled by it
 * (LPERM, NC, NEWIDX of the ZQ_U3PERM_ routines; LIDX and NNZC of
 * U3_CGID2IDX and U3_CGID2IDX1; NNZC and IDX of U3GIDX_BLK; NBPERM, NBVGRP,
 * IH, IBEAD; LB and LCOPY of a Jacobian vector's copy; ICALLF of U3NPAT; the
 * move of X in U3NJAC's first call, which follows its scratch areas, and of
 * X(1) in U3NPAT's call with the base residuals, which follows their bead; IERR
 * after a refused allocation).  These are written through the caller's
 * address after the allocation, so they must not lie in a bead: the engine
 * names the bead of no address, so they cannot be followed.
 *
 * The Fortran module u3util (generated from this header) declares the same
 * routines for gfortran callers with 8-byte INTEGER, REAL and LOGICAL.
 * One declaration per line; "[]" marks an array, "[n]" one of n words.
 *
 * The sections run as the library's layers do: streams/, equations/,
 * numeric/, eo/ (frame/ and base/ below them export nothing); each routine
 * is defined in the folder its section names.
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
/* An argument that the routine does not read: of any type and rank (the
 * Fortran interface takes whatever the caller passes there). */
typedef void u3_any;

/* ==== streams/: descriptors, accessors, transfers, stream sets, component maps ==== */

/* ---- exported common blocks ------------------------------------------------ */

/* EO options: word 3 is the EO stream form.  Zero at load. */
U3_API extern int64_t U3_U3EOOPT[8];
/* Word 1: bead number of the MSIDX bead, 0 when there is none.  Zero at load. */
U3_API extern int64_t U3_MSIDX_MIDXBD[2];

/* ---- stream descriptors ---------------------------------------------------- */

/* Build all descriptors of a block over all components.  A failed build
 * writes a "!! " line.  The descriptors are written before the build first
 * allocates (the arrays may lie in the plex), so a refused allocation is the
 * one failure after which they are written: inert, naming a slot that does
 * not resolve, so that every routine given them writes its "!! " line and
 * does nothing. */
U3_API void U3SDESC(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout, const int64_t *nqout, const int64_t *nsubst, const int64_t subtype[], const int64_t idmin[], const int64_t idqin[], const int64_t idmout[], const int64_t idqout[], int64_t descmin[], int64_t descqin[], int64_t descmout[], int64_t descqout[]);
/* Build all descriptors of a block over a given ascending component subset.
 * IERR -1, and no descriptor written, also when the positions of the
 * block's variables would pass the largest INTEGER.  After a refused
 * allocation IERR is -1 with the descriptors written, inert, as for
 * U3SDESC.  NZSUB above NCOMP is refused (IERR -1) before IZSUB is read: an
 * ascending list within 1..NCOMP is no longer. */
U3_API void U3SDESC1(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout, const int64_t *nqout, const int64_t *nsubst, const int64_t subtype[], const int64_t *nzsub, const int64_t izsub[], const int64_t idmin[], const int64_t idqin[], const int64_t idmout[], const int64_t idqout[], int64_t descmin[], int64_t descqin[], int64_t descmout[], int64_t descqout[], int64_t *ierr);
/* As U3SDESC1, storing BLKID in every descriptor. */
U3_API void U3SDESC2(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout, const int64_t *nqout, const int64_t *nsubst, const int64_t subtype[], const int64_t *nzsub, const int64_t izsub[], const int64_t idmin[], const int64_t idqin[], const int64_t idmout[], const int64_t idqout[], const int64_t blkid[2], int64_t descmin[], int64_t descqin[], int64_t descmout[], int64_t descqout[], int64_t *ierr);
/* Fill one material stream descriptor (words 1-11). */
U3_API void U3_MSTRM_CREATE_DESC(const int64_t *kf, const int64_t *nsubst, const int64_t subtype[], const int64_t id[2], const int64_t *imsidx, int64_t desc[16]);
/* Fill one information stream descriptor (words 1-5). */
U3_API void U3_ISTRM_CREATE_DESC(const int64_t *kf, const int64_t id[2], int64_t desc[16]);
/* Number of variables of a material stream (the largest INTEGER when it does not fit). */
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

/* ---- material stream accessors --------------------------------------------- */

/* Component flows of a stream class: NCOMP for types 1 and 2, the second list for type 3. */
U3_API void U3_MSTRM__NCF(const int64_t *nsubst, const int64_t subtype[], int64_t *ncf);
/* Variables of a stream class in the component-flow form: NCF + 3. */
U3_API void U3_MSTRM__NY(const int64_t *nsubst, const int64_t subtype[], int64_t *ny);
/* The number of component flows of the stream's class (NCF), from the descriptor. */
U3_API void U3_MSTRM_NCF(const int64_t desc[16], int64_t *ncf);
/* The number of components of the stream's component subset (NZC). */
U3_API void U3_MSTRM_NZC(const int64_t desc[16], int64_t *nzc);
/* Flow in X of the I-th component of the stream's subset. */
U3_API double U3_MSTRM_FI(const int64_t desc[16], const double x[], const int64_t *i);
/* Total molar flow of the stream in X. */
U3_API double U3_MSTRM_FT(const int64_t desc[16], const double x[]);
/* Molar enthalpy of the stream in X. */
U3_API double U3_MSTRM_H(const int64_t desc[16], const double x[]);
/* Pressure of the stream in X. */
U3_API double U3_MSTRM_P(const int64_t desc[16], const double x[]);
/* Position in X of the I-th component flow: KF + I - 1. */
U3_API int64_t U3_MSTRM_KFI(const int64_t desc[16], const int64_t *i);
/* Position in X of the total flow. */
U3_API int64_t U3_MSTRM_KFT(const int64_t desc[16]);
/* Position in X of the molar enthalpy. */
U3_API int64_t U3_MSTRM_KH(const int64_t desc[16]);
/* Position in X of the pressure. */
U3_API int64_t U3_MSTRM_KP(const int64_t desc[16]);
/* The stream ID held by the descriptor (two packed words). */
U3_API void U3_MSTRM_ID(const int64_t desc[16], int64_t id[2]);
/* The block ID held by the descriptor (two zero words for none). */
U3_API void U3_MSTRM_BLKID(const int64_t desc[16], int64_t blkid[2]);
/* The flash phase option held by the descriptor. */
U3_API void U3_MSTRM_KPH(const int64_t desc[16], int64_t *kph);
/* Store the flash phase option in the descriptor. */
U3_API void U3_MSTRM_SET_KPH(int64_t desc[16], const int64_t *kph);
/* The flash code held by the descriptor. */
U3_API void U3_MSTRM_KODE(const int64_t desc[16], int64_t *kode);
/* Store the flash code in the descriptor. */
U3_API void U3_MSTRM_SET_KODE(int64_t desc[16], const int64_t *kode);
/* The stream form held by the descriptor (0 component flows, 1 to 3 fractions). */
U3_API void U3_MSTRM_STRMFORM(const int64_t desc[16], int64_t *strmform);
/* Store the stream form in the descriptor. */
U3_API void U3_MSTRM_SET_STRMFORM(int64_t desc[16], const int64_t *strmform);
/* Default bounds, step bounds from the inlet streams' flows and pressures and the scales. */
U3_API void U3_MSTRM_DEFBOUNDS(const int64_t *n, const int64_t descs[], const double x[], const double *fscl, const double *hscl, const double *pscl, double *flb, double *hlb, double *plb, double *fub, double *hub, double *pub, double *fsb, double *hsb, double *psb);
/* Per stream, at the positions of its variables: lower bounds, upper bounds, step bounds
 * and scales, the flow, enthalpy and pressure values given (in a fraction form -1e20,
 * 1e20, 2e20 and 1 for every variable). */
/* Lower bounds of the stream's variables. */
U3_API void U3_MSTRM_LB(const int64_t desc[16], const double *flb, const double *hlb, const double *plb, double lb[]);
/* Upper bounds of the stream's variables. */
U3_API void U3_MSTRM_UB(const int64_t desc[16], const double *fub, const double *hub, const double *pub, double ub[]);
/* Step bounds of the stream's variables. */
U3_API void U3_MSTRM_SBND(const int64_t desc[16], const double *fsb, const double *hsb, const double *psb, double sbnd[]);
/* Scales of the stream's variables. */
U3_API void U3_MSTRM_SCL(const int64_t desc[16], const double *fscl, const double *hscl, const double *pscl, double scl[]);
/* The type codes of the stream's variables, into their attribute words. */
U3_API void U3_MSTRM_PTYPE(const int64_t desc[16], int64_t vattr[]);
/* Every variable of the stream marked fixed in its attribute word. */
U3_API void U3_MSTRM_FIX(const int64_t desc[16], int64_t vattr[]);

/* ---- information stream accessors ------------------------------------------ */

/* The value of the stream's variable, X(KF). */
U3_API double U3_ISTRM_F(const int64_t desc[16], const double x[]);
/* The position in X of the stream's variable. */
U3_API int64_t U3_ISTRM_KF(const int64_t desc[16]);
/* LB(KF) <- V, the lower bound of the stream's variable. */
U3_API void U3_ISTRM_LB(const int64_t desc[16], const double *v, double lb[]);
/* UB(KF) <- V, the upper bound. */
U3_API void U3_ISTRM_UB(const int64_t desc[16], const double *v, double ub[]);
/* SBND(KF) <- V, the step bound. */
U3_API void U3_ISTRM_SBND(const int64_t desc[16], const double *v, double sbnd[]);
/* SCL(KF) <- V, the scale. */
U3_API void U3_ISTRM_SCL(const int64_t desc[16], const double *v, double scl[]);
/* The type code of the stream's variable into its attribute word: 13 for heat, 19 else. */
U3_API void U3_ISTRM_PTYPE(const int64_t desc[16], int64_t vattr[]);
/* True for a heat stream. */
U3_API u3_logical U3_ISTRM_IS_HEAT(const int64_t desc[16]);
/* The stream's variable marked fixed in its attribute word. */
U3_API void U3_ISTRM_FIX(const int64_t desc[16], int64_t vattr[]);
/* The stream ID held by the descriptor (two packed words). */
U3_API void U3_ISTRM_ID(const int64_t desc[16], int64_t id[2]);
/* X(KF) = VALUE. */
U3_API void U3_ISTRM_PLX2X(const int64_t desc[16], const double *value, double x[]);
/* VALUE = X(KF); with a block ID also into the engine's storage. */
U3_API void U3_ISTRM_X2PLX(const int64_t desc[16], double *value, const double x[]);
/* Class of stream ISTRM: 1 material, 2 heat, 3 work, 4 other. */
U3_API void U3_GETSCL(const int64_t *istrm, int64_t *iclass);
/* U3_GETSCL with the stream's number by value. */
U3_API void U3_GETSCL_C(int64_t istrm, int64_t *iclass);
/* VALUE into the engine's storage of information stream ISTRM (nothing for a stream
 * without storage or of the material class). */
U3_API void U3_ISTRM_X2P(const int64_t *istrm, const double *value);
/* VALUE <- the stored value of information stream ISTRM (left as it was when it has none). */
U3_API void U3_ISTRM_P2X(const int64_t *istrm, double *value);

/* ---- transfers between stream storage and x ------------------------------- */

/* A stream vector into the stream's variables of X. */
U3_API void U3_MSTRM_PLX2X(const int64_t desc[16], const double svec[], const int64_t *nsubst, const int64_t subpos[], const int64_t subtype[], double x[]);
/* The stream's variables of X into a stream vector, with a flash as KODE says.
 * SVEC lies outside the plex, or is the data of the descriptor's own stream
 * in the engine's storage, found again from the stream after the flash's work
 * areas are taken; a vector in any other record of the plex (another stream's
 * data, a bead) cannot be followed there and must not be passed.  The same
 * holds for each vector of SVMIN and SVMOUT in U3SXTP. */
U3_API void U3_MSTRM_X2PLX(const int64_t desc[16], double svec[], const int64_t *nsubst, const int64_t subpos[], const int64_t subtype[], const double x[], const int64_t *flopt);
/* A block's streams into X with bounds, step bounds, scales, types and fixed flags. */
U3_API void U3SPTX(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout, const int64_t *nqout, const int64_t descmin[], const int64_t descqin[], const int64_t descmout[], const int64_t descqout[], const double svmin[], const double qvin[], const double svmout[], const double qvout[], const int64_t *nsubst, const int64_t subpos[], const int64_t subtype[], const int64_t *lsvec, const double *fscl, const double *hscl, const double *pscl, const double *notused, const int64_t *nofix, double x[], double lb[], double ub[], double sbnd[], int64_t vattr[], double scl[]);
/* X back into a block's streams, flashing each material stream. */
U3_API void U3SXTP(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout, const int64_t *nqout, const int64_t descmin[], const int64_t descqin[], const int64_t descmout[], const int64_t descqout[], const int64_t *nsubst, const int64_t subpos[], const int64_t subtype[], const int64_t *lsvec, const int64_t *flopt, const double x[], double svmin[], double qvin[], double svmout[], double qvout[]);

/* ---- stream-set aggregates -------------------------------------------------- */

/* A count that does not fit into an INTEGER is given as the largest INTEGER
 * (INT64_MAX), never wrapped: an array sized with it cannot be allocated.
 * A negative stream count counts as 0 in U3SNY, as in the build. */

/* Number of stream variables of the set (the largest INTEGER when it does not fit). */
U3_API void U3SNY(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout, const int64_t *nqout, const int64_t descmin[], const int64_t descqin[], const int64_t descmout[], const int64_t descqout[], int64_t *nyset);
/* Positions in X of every stream's flows, enthalpy and pressure. */
U3_API void U3SVMP(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout, const int64_t *nqout, const int64_t descmin[], const int64_t descqin[], const int64_t descmout[], const int64_t descqout[], const int64_t *ldf, int64_t kftmin[], int64_t kfimin[], int64_t khmin[], int64_t kpmin[], int64_t kfqin[], int64_t kftmout[], int64_t kfimout[], int64_t khmout[], int64_t kpmout[], int64_t kfqout[]);
/* Remove the blanks from TEXT(1:N). */
U3_API void U3PKCR(const int64_t *n, char *text, u3_len text_len);
/* Blank all of TEXT. */
U3_API void U3CLST(char *text, u3_len text_len);

/* ---- component index maps ---------------------------------------------------- */

/* The block's component group (kept in the MSIDX bead) as an ascending list of component indices. */
U3_API void U3GIDX_BLK(const int64_t *maxn, int64_t *nnzc, int64_t idx[], int64_t *ierr);
/* Group CGID of substream MIXED as an ascending list of component indices in a new plex
 * scratch area at LIDX (the caller releases it), NNZC its length. */
U3_API void U3_CGID2IDX(int64_t cgid[2], int64_t *nnzc, int64_t *lidx);
/* The same for the group of substream SSNAME. */
U3_API void U3_CGID2IDX1(int64_t cgid[2], const int64_t ssname[2], int64_t *nnzc, int64_t *lidx);
/* Group CGID of substream SSNAME into IDX, with a status code. */
U3_API void U3__NZCIDX_SUB(const int64_t cgid[2], const int64_t ssname[2], const int64_t *maxn, int64_t *nnzc, int64_t idx[], int64_t *ierr);
/* Index of the component whose ID is the first 8 characters of CID upper-cased, -1 when none. */
U3_API int64_t U3_GET_COMPINDEX(const char *cid, u3_len cid_len);
/* ID of conventional component ICOMP into CID (8 characters). */
U3_API void U3_GET_COMPID(const int64_t *icomp, char *cid, u3_len cid_len);

/* ==== equations/: messages, names, balances, utilities, scaling ==================== */

/* ---- messages -------------------------------------------------------------- */

/* Messages of fixed severity through the engine's gate: terminal 0, severe 1, error 2,
 * warning 3, information code 4; NLINES lines of text after NAME and CODE. */
/* A terminal message, with an error code line. */
U3_API void U3ERROR_SIG_TERMINAL(const int64_t *kdiag, const char *name, const int64_t *code, const int64_t *nlines, const char lines[], u3_len name_len, u3_len lines_len);
/* A severe message, with an error code line. */
U3_API void U3ERROR_SIG_SEVERE(const int64_t *kdiag, const char *name, const int64_t *code, const int64_t *nlines, const char lines[], u3_len name_len, u3_len lines_len);
/* An error message, with an error code line. */
U3_API void U3ERROR_SIG_ERROR(const int64_t *kdiag, const char *name, const int64_t *code, const int64_t *nlines, const char lines[], u3_len name_len, u3_len lines_len);
/* A warning, with an error code line. */
U3_API void U3ERROR_SIG_WARNING(const int64_t *kdiag, const char *name, const int64_t *code, const int64_t *nlines, const char lines[], u3_len name_len, u3_len lines_len);
/* An information message, with an information code line. */
U3_API void U3ERROR_SIG_ZQINFO(const int64_t *kdiag, const char *name, const int64_t *code, const int64_t *nlines, const char lines[], u3_len name_len, u3_len lines_len);
/* Print a message with a severity level given by the caller. */
U3_API void U3ERROR_ZQ_PRINT(const int64_t *kdiag, const int64_t *level, const int64_t *code, const char *name, const int64_t *nlines, const char lines[], u3_len name_len, u3_len lines_len);
/* Write information text to the report unit (no gate). */
U3_API void U3ERROR_SIG_INFO(const int64_t *kdiag, const char *name, const int64_t *code, const int64_t *nlines, const char lines[], u3_len name_len, u3_len lines_len);
/* The same five for NUL-terminated text with newline-separated lines. */
/* A terminal message, as U3ERROR_SIG_TERMINAL. */
U3_API void u3error_sig_terminal_c(int32_t kdiag, const char *name, int32_t code, const char *text);
/* A severe message, as U3ERROR_SIG_SEVERE. */
U3_API void u3error_sig_severe_c(int32_t kdiag, const char *name, int32_t code, const char *text);
/* An error message, as U3ERROR_SIG_ERROR. */
U3_API void u3error_sig_error_c(int32_t kdiag, const char *name, int32_t code, const char *text);
/* A warning, as U3ERROR_SIG_WARNING. */
U3_API void u3error_sig_warning_c(int32_t kdiag, const char *name, int32_t code, const char *text);
/* Information text to the report unit, as U3ERROR_SIG_INFO. */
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
/* Append the names of the stream-set equations; NEQ the largest INTEGER when the
 * last name's position does not fit, nothing for a negative NEQ. */
U3_API void U3SEL(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout, const int64_t *nqout, const int64_t blkid[2], const int64_t *ncbal, const int64_t icbal[], const u3_logical *lovbal, const int64_t *nword, int64_t *neq, int64_t enames[]);
/* Names of the stream's variables, NWORD words each, at their positions. */
U3_API void U3_MSTRM_NAM(const int64_t desc[16], const int64_t blkid[2], const int64_t *nword, int64_t vnames[]);
/* The name of the stream's variable (its heat or work), NWORD words, at KF in VNAMES. */
U3_API void U3_ISTRM_NAM(const int64_t desc[16], const int64_t blkid[2], const int64_t *nword, int64_t vnames[]);
/* Names of all stream variables of the block. */
U3_API void U3SVL(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout, const int64_t *nqout, const int64_t descmin[], const int64_t descqin[], const int64_t descmout[], const int64_t descqout[], const int64_t blkid[2], const int64_t *nword, int64_t vnames[]);

/* ---- stream-set counts and scale factors ----------------------------------- */

/* As for U3SNY, a count that does not fit into an INTEGER is given as the
 * largest INTEGER.  A negative stream count counts as 0 in U3SNNZ.  U3SNF,
 * U3SETF and U3SEL test NMIN + NQIN + NMOUT + NQOUT > 0 on the exact sum.
 * U3SETF and U3SEL write nothing and set NEQ to the largest INTEGER when the
 * last position they would write does not fit, and append nothing for a
 * negative NEQ. */
/* Number of stream-set equations (the largest INTEGER when it does not fit). */
U3_API void U3SNF(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout, const int64_t *nqout, const int64_t *ncbal, const u3_logical *lovbal, int64_t *nfset);
/* Number of Jacobian entries of the stream-set equations (the largest INTEGER when it does not fit);
 * a fraction-form U3_GET_EOFORM counts two entries per material stream in each component
 * balance (see the balances below). */
U3_API void U3SNNZ(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout, const int64_t *nqout, const int64_t *ncbal, const u3_logical *lovbal, int64_t *nzset);
/* Append the scale factors of the stream-set equations (see the counts above for NEQ). */
U3_API void U3SETF(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout, const int64_t *nqout, const double *fscl, const double *hscl, const double *notused1, const double *notused2, const int64_t *ncbal, const u3_logical *lovbal, int64_t *neq, double escl[]);

/* ---- balances: mass balances, energy balance, stream-set balances ---------- */

/* Equations, always in this order: the overall mass balance (LOVBAL), one
 * component balance per ICBAL(i) in that order, then the energy balance
 * (when NMIN + NQIN + NMOUT + NQOUT > 0); each is inlets minus outlets.
 * Every routine appends: an equation increases NEQ and is written at the
 * new NEQ, a Jacobian entry increases NJAC likewise.  A negative NEQ or
 * NJAC appends nothing; when the last position would not fit, nothing is
 * written and the counter becomes the largest INTEGER.  Counts are the
 * largest INTEGER when they do not fit.
 *
 * Pattern entries of a row: inlet material streams in order, then outlets;
 * in the energy row each material stream's (KFT, KH), then each inlet and
 * each outlet information stream.  STRMFORM 1, 2 and 3 are one fraction
 * form everywhere.  In a component row a component-flow stream has one
 * entry, KF + p - 1 with +-1; a fraction-form stream two, its total-flow
 * column KFT with z (the component's fraction) and then its fraction column
 * KF + p + 4 with FT, both negated for an outlet: the derivatives of FT * z.
 * U3_MBAL_PAT, U3SPAT, U3SJAC and the U3_EBAL_ routines take each stream's
 * form from its descriptor.
 *
 * The counts that see no descriptor (U3_MBAL_NZ and U3SNNZ) count two
 * entries per material stream and component row when U3_GET_EOFORM is a
 * fraction form, one otherwise: the form a build gives every descriptor.  A
 * caller who changes STRMFORM per stream after a build must count for
 * itself.  U3_MBAL_JAC sees neither X nor descriptors: under a fraction
 * U3_GET_EOFORM it writes both entries of every stream in every component
 * row as quiet NaN (the overall balance stays exact), so that a model that
 * relies on them fails loudly; such models take U3SJAC, which is exact in
 * both forms.
 *
 * The position p of a component is looked up in the position map of the
 * first inlet material stream (DESCMIN(., 1)).  A component that has none
 * there (not in the subset, or NCBAL > 0 with no inlet material stream or
 * no position map) gives a row whose residual is 0; a stream whose NZC p
 * passes adds 0 to its row.  Such entries keep the number and order the
 * counts give, each at a column of its stream (the total-flow column KFT,
 * and in the fraction form then the molar-volume column KF + 4).  Their
 * values: in the component-flow form +-1 as for any component, in U3SJAC
 * as in U3_MBAL_JAC (the values do not depend on the component); in the
 * fraction form 0 in U3SJAC (NaN in U3_MBAL_JAC).  U3_MBAL_RES,
 * U3_MBAL_PAT, U3SRES, U3SPAT and U3SJAC read a null ICBAL as NCBAL
 * components without a position. */

/* Number of mass-balance equations: LOVBAL + max(NCBAL, 0). */
U3_API void U3_MBAL_NF(const int64_t *ncbal, const u3_logical *lovbal, int64_t *nf);
/* Number of Jacobian entries of the mass balances (see above for the fraction form). */
U3_API void U3_MBAL_NZ(const int64_t *nmin, const int64_t *nmout, const int64_t *ncbal, const u3_logical *lovbal, int64_t *nz);
/* Append the residuals of the mass balances. */
U3_API void U3_MBAL_RES(const int64_t *nmin, const int64_t *nmout, const int64_t descmin[], const int64_t descmout[], const int64_t *ncbal, const int64_t icbal[], const u3_logical *lovbal, const double x[], int64_t *neq, double resid[]);
/* Append the sparsity pattern of the mass balances. */
U3_API void U3_MBAL_PAT(const int64_t *nmin, const int64_t *nmout, const int64_t descmin[], const int64_t descmout[], const int64_t *ncbal, const int64_t icbal[], const u3_logical *lovbal, int64_t *neq, int64_t *njac, int64_t irow[], int64_t icol[]);
/* Append the Jacobian values of the mass balances, from the NJAC that U3_MBAL_PAT started at
 * (quiet NaN for fraction-form component entries: see above). */
U3_API void U3_MBAL_JAC(const int64_t *nmin, const int64_t *nmout, const int64_t *ncbal, const u3_logical *lovbal, int64_t *njac, double vjac[]);
/* Append the names of the mass balances; the first two arguments are not read. */
U3_API void U3_MBAL_NAM(const int64_t *notused1, const int64_t *notused2, const int64_t blkid[2], const int64_t *ncbal, const int64_t icbal[], const u3_logical *lovbal, const int64_t *nword, int64_t *neq, int64_t enames[]);
/* Append the scale factors of the mass balances: FSCL each. */
U3_API void U3_MBAL_SCL(const double *fscl, const int64_t *ncbal, const u3_logical *lovbal, int64_t *neq, double escl[]);
/* Number of energy-balance equations: 1 for a block with any stream, else 0. */
U3_API void U3_EBAL_NF(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout, const int64_t *nqout, int64_t *nf);
/* Number of Jacobian entries of the energy balance: NQIN + 2 (NMIN + NMOUT) + NQOUT. */
U3_API void U3_EBAL_NZ(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout, const int64_t *nqout, int64_t *nz);
/* Append the residual of the energy balance: ((inlet FT H - outlet FT H) + inlet sum) - outlet sum,
 * an information stream's value counted + for a heat stream and - for any other. */
U3_API void U3_EBAL_RES(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout, const int64_t *nqout, const int64_t descmin[], const int64_t descqin[], const int64_t descmout[], const int64_t descqout[], const double x[], int64_t *neq, double resid[]);
/* Append the sparsity pattern of the energy balance. */
U3_API void U3_EBAL_PAT(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout, const int64_t *nqout, const int64_t descmin[], const int64_t descqin[], const int64_t descmout[], const int64_t descqout[], int64_t *neq, int64_t *njac, int64_t irow[], int64_t icol[]);
/* Append the Jacobian values of the energy balance. */
U3_API void U3_EBAL_JAC(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout, const int64_t *nqout, const int64_t descmin[], const int64_t descqin[], const int64_t descmout[], const int64_t descqout[], const double x[], int64_t *njac, double vjac[]);
/* Append the name of the energy balance. */
U3_API void U3_EBAL_NAM(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout, const int64_t *nqout, const int64_t blkid[2], const int64_t *nword, int64_t *neq, int64_t enames[]);
/* Append the scale factor of the energy balance: HSCL * FSCL. */
U3_API void U3_EBAL_SCL(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout, const int64_t *nqout, const double *fscl, const double *hscl, int64_t *neq, double escl[]);
/* Append the residuals of all stream-set balances (names: U3SEL, counts: U3SNF, U3SNNZ,
 * scale factors: U3SETF). */
U3_API void U3SRES(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout, const int64_t *nqout, const int64_t descmin[], const int64_t descqin[], const int64_t descmout[], const int64_t descqout[], const int64_t *ncbal, const int64_t icbal[], const u3_logical *lovbal, const double x[], int64_t *neq, double resid[]);
/* Append the sparsity pattern of all stream-set balances. */
U3_API void U3SPAT(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout, const int64_t *nqout, const int64_t descmin[], const int64_t descqin[], const int64_t descmout[], const int64_t descqout[], const int64_t *ncbal, const int64_t icbal[], const u3_logical *lovbal, int64_t *neq, int64_t *njac, int64_t irow[], int64_t icol[]);
/* Append the Jacobian values of all stream-set balances, from the NJAC that U3SPAT started at;
 * exact in both stream forms.  ICBAL(i) is read only when NCBAL > 0 and a material stream's
 * descriptor has a fraction form (STRMFORM 1, 2 or 3), for the fraction-form entries of row i;
 * a block whose material streams are all in the component-flow form gets the same values
 * whatever ICBAL holds (a placeholder single word, or null, included). */
U3_API void U3SJAC(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout, const int64_t *nqout, const int64_t descmin[], const int64_t descqin[], const int64_t descmout[], const int64_t descqout[], const int64_t *ncbal, const int64_t icbal[], const u3_logical *lovbal, const double x[], int64_t *njac, double vjac[]);

/* ---- vector and string utilities ------------------------------------------- */

/* IDST(1..N) <- ISRC(1..N), INTEGER vectors. */
U3_API void U3IVCOPY(const int64_t *n, const int64_t isrc[], int64_t idst[]);
/* RDST(1..N) <- RSRC(1..N), REAL vectors, bit for bit. */
U3_API void U3RVCOPY(const int64_t *n, const double rsrc[], double rdst[]);
/* IDST(1..N) <- IVAL, every element. */
U3_API void U3IVINIT(const int64_t *n, const int64_t *ival, int64_t idst[]);
/* RDST(1..N) <- RVAL, every element. */
U3_API void U3RVINIT(const int64_t *n, const double *rval, double rdst[]);
/* Pack text into NWORD 4-character words. */
U3_API void U3S2I(const char *str, const int64_t *nword, int64_t iwords[], u3_len str_len);
/* Unpack NWORD 4-character words into text. */
U3_API void U3I2S(const int64_t *nword, const int64_t iwords[], char *str, u3_len str_len);
/* IDST <- what follows the first marker CH in packed name ISRC. */
U3_API void U3TRIM_LOFC(const char *ch, const int64_t *nword, const int64_t isrc[], int64_t idst[], u3_len ch_len);
/* IDST <- what follows the last marker CH in packed name ISRC. */
U3_API void U3TRIM_ROFC(const char *ch, const int64_t *nword, const int64_t isrc[], int64_t idst[], u3_len ch_len);
/* Bind the engine's USER3 run-time entry once. */
U3_API void U3_INITKFP(void);

/* ---- scaling ---------------------------------------------------------------- */

/* The seven default scale factors: 1.0, 1000.0, 1.0e8, 1.0e8, 1.0e6, 1.0, 1.0,
 * whatever UU_SCLBLK holds. */
U3_API void U3GSCL(double *scl1, double *scl2, double *scl3, double *scl4, double *scl5, double *scl6, double *scl7);
/* Words 1-7 of the engine's UU_SCLBLK <- SCL1 ... SCL7, bit for bit; all seven
 * are read before any word is written. */
U3_API void U3PSCL(const double *scl1, const double *scl2, const double *scl3, const double *scl4, const double *scl5, const double *scl6, const double *scl7);
/* Copy a scale vector, RDST(1..N) <- RSRC(1..N), bit for bit; nothing when
 * N <= 0.  Note the order: source, count, destination. */
U3_API void U3SCPY(const double rsrc[], const int64_t *n, double rdst[]);
/* Largest magnitudes of a block's stream data: SMAX1 of VMIN1 and VMOUT1,
 * SMAX2 of VMIN2, VQIN, VMOUT2 and VQOUT, SMAX3 of VMIN3 and VMOUT3, each
 * 0.0 over nothing (a count of 0 or less reads nothing); SMAX4 is 1.0.  A NaN
 * counts as no value.  NOTUSED5, NOTUSED7 and NOTUSED12 are not read. */
U3_API void U3SCAL(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout, const int64_t *nqout, const u3_any *notused5, const double vmin1[], const u3_any *notused7, const double vmin2[], const double vmin3[], const double vqin[], const double vmout1[], const u3_any *notused12, const double vmout2[], const double vmout3[], const double vqout[], double *smax1, double *smax2, double *smax3, double *smax4);
/* Unpack a three-word header: IH1, IH2, IH3 <- IHDR(1..3), IH1P1 <- IHDR(1) + 1
 * (the largest INTEGER when IHDR(1) is already), IONE <- 1.  NOTUSED is not
 * read; IHDR is read whole before any output is written. */
U3_API void U3HDR(const int64_t ihdr[3], const u3_any *notused, int64_t *ih1, int64_t *ih2, int64_t *ih3, int64_t *ih1p1, int64_t *ione);

/* ==== numeric/: the numeric layer, sort permutations, numerical derivatives ========== */

/* ---- numeric-layer bead ------------------------------------------------------ */

/* A new numeric-layer bead with every default; IERR 0 (-1, IBEAD 0 and
 * nothing left behind, when the engine refuses an allocation). */
U3_API void U3NU_CREATE(int64_t *ibead, int64_t *ierr);
/* VALID true when IBEAD is a valid numeric-layer bead; IERR 0 when IBEAD
 * names a bead at all, else left as it was. */
U3_API void U3NU_AUTHENTICATE(const int64_t *ibead, u3_logical *valid, int64_t *ierr);
/* Release a numeric-layer bead with its variable grouping bead; IBEAD 0.
 * IERR 0, or 2 (nothing released) for a handle that is not valid. */
U3_API void U3NU_DESTROY(int64_t *ibead, int64_t *ierr);
/* IUSED 1 when IBEAD is valid and numflg or cmpflg is not 0, else 0. */
U3_API void U3NU_IS_USED(const int64_t *ibead, int64_t *iused);
/* Setters of one field of a numeric-layer bead, VALUE stored unchecked.  IERR 0,
 * or 2 (nothing written) for a handle that is not valid. */
/* Store numflg, the numerical derivatives option. */
U3_API void U3NU_SET_NUMFLG(const int64_t *ibead, const int64_t *value, int64_t *ierr);
/* Store cmpflg, the comparison option. */
U3_API void U3NU_SET_CMPFLG(const int64_t *ibead, const int64_t *value, int64_t *ierr);
/* Store imovez, whether zero values are moved before perturbing. */
U3_API void U3NU_SET_IMOVEZ(const int64_t *ibead, const int64_t *value, int64_t *ierr);
/* Store persiz, the perturbation multiplier. */
U3_API void U3NU_SET_PERSIZ(const int64_t *ibead, const double *value, int64_t *ierr);
/* Store zertol, the zero tolerance of the numerical pattern. */
U3_API void U3NU_SET_ZERTOL(const int64_t *ibead, const double *value, int64_t *ierr);
/* Store zmvtol, the amount a zero value is moved by. */
U3_API void U3NU_SET_ZMVTOL(const int64_t *ibead, const double *value, int64_t *ierr);
/* Store cjrtol, the threshold of the Jacobian comparison. */
U3_API void U3NU_SET_CJRTOL(const int64_t *ibead, const double *value, int64_t *ierr);
/* Store cjztol, the absolute-relative switch of the Jacobian comparison. */
U3_API void U3NU_SET_CJZTOL(const int64_t *ibead, const double *value, int64_t *ierr);
/* Store the variable grouping bead; one already held and not NBVGRP is released first. */
U3_API void U3NU_PUT_NBVGRP(const int64_t *ibead, const int64_t *nbvgrp, int64_t *ierr);
/* Store the function pointer to R3NUML. */
U3_API void U3NU_PUT_FPR3NU(const int64_t *ibead, const int64_t *value, int64_t *ierr);
/* Store the function pointer to MODEL. */
U3_API void U3NU_PUT_FPMODL(const int64_t *ibead, const int64_t *value, int64_t *ierr);
/* Store the function pointer to MODEL1. */
U3_API void U3NU_PUT_FPMDL1(const int64_t *ibead, const int64_t *value, int64_t *ierr);
/* The public parameters of a numeric-layer bead.  IERR 0, or 2 (nothing
 * written) for a handle that is not valid. */
U3_API void U3NU_GET_PUBPAR(const int64_t *ibead, int64_t *numflg, int64_t *cmpflg, double *persiz, double *zertol, int64_t *imovez, double *zmvtol, double *cjrtol, double *cjztol, int64_t *ierr);
/* Readers of the grouping bead or a function pointer.  IERR 0, or 2 (VALUE
 * untouched) for a handle that is not valid. */
/* The variable grouping bead held. */
U3_API void U3NU_GET_NBVGRP(const int64_t *ibead, int64_t *value, int64_t *ierr);
/* The function pointer to R3NUML held. */
U3_API void U3NU_GET_FPR3NU(const int64_t *ibead, int64_t *value, int64_t *ierr);
/* The function pointer to MODEL held. */
U3_API void U3NU_GET_FPMODL(const int64_t *ibead, int64_t *value, int64_t *ierr);
/* The function pointer to MODEL1 held. */
U3_API void U3NU_GET_FPMDL1(const int64_t *ibead, int64_t *value, int64_t *ierr);
/* The code of an option named in two packed words: IERR 0, or 1 for a
 * name not in the table (IVAL then 0, for IMOVEZ 1). */
/* numflg: "NO" 0, "PARTIAL" 1, "FULL" 2. */
U3_API void U3NU_N2I_NUMFLG(const int64_t name[2], int64_t *ival, int64_t *ierr);
/* cmpflg: "NO" 0, "SPAT" 1, "DERIV" 2, "ALL" 3. */
U3_API void U3NU_N2I_CMPFLG(const int64_t name[2], int64_t *ival, int64_t *ierr);
/* imovez: "NO" 0, "YES" 1. */
U3_API void U3NU_N2I_IMOVEZ(const int64_t name[2], int64_t *ival, int64_t *ierr);
/* The address of R3NUML as DMS_FPFNDI2 gives it for A1 and A4 (A2 and A3
 * are not read). */
U3_API int64_t U3NU_RSLV(const int64_t a1[], const u3_any *a2, const u3_any *a3, int64_t *a4);
/* Forward a model call of 73 references: DMS_RCOPY (arguments 2, 6, 13,
 * 4) when argument 37 is 7, then DMS_DOCALL through argument 34 with
 * arguments 17 to 73 and 23 references to a word holding 0. */
U3_API void U3NS(u3_any *a1, u3_any *a2, u3_any *a3, u3_any *a4, u3_any *a5, u3_any *a6, u3_any *a7, u3_any *a8, u3_any *a9, u3_any *a10, u3_any *a11, u3_any *a12, u3_any *a13, u3_any *a14, u3_any *a15, u3_any *a16, u3_any *a17, u3_any *a18, u3_any *a19, u3_any *a20, u3_any *a21, u3_any *a22, u3_any *a23, u3_any *a24, u3_any *a25, u3_any *a26, u3_any *a27, u3_any *a28, u3_any *a29, u3_any *a30, u3_any *a31, u3_any *a32, u3_any *a33, u3_any *a34, u3_any *a35, u3_any *a36, u3_any *a37, u3_any *a38, u3_any *a39, u3_any *a40, u3_any *a41, u3_any *a42, u3_any *a43, u3_any *a44, u3_any *a45, u3_any *a46, u3_any *a47, u3_any *a48, u3_any *a49, u3_any *a50, u3_any *a51, u3_any *a52, u3_any *a53, u3_any *a54, u3_any *a55, u3_any *a56, u3_any *a57, u3_any *a58, u3_any *a59, u3_any *a60, u3_any *a61, u3_any *a62, u3_any *a63, u3_any *a64, u3_any *a65, u3_any *a66, u3_any *a67, u3_any *a68, u3_any *a69, u3_any *a70, u3_any *a71, u3_any *a72, u3_any *a73);

/* ---- pattern check and comparison reports ----------------------------------- */

/* Check an analytic sparsity pattern of NZ entries (rows ISTOR, columns
 * JSTOR): sizes, rows not decreasing, every row in 1..NAE and column in
 * 1..NY.  Each fault is a two-line message through the engine's gate; IERR
 * -1 when any is found, else left as it was. */
U3_API void U3NU_CHK_PAT(const int64_t *kdiag, const int64_t *nae, const int64_t *ny, const int64_t *nz, const int64_t istor[], const int64_t jstor[], int64_t *ierr);
/* Write the comparison of two sparsity patterns sorted by row to unit IUNIT:
 * totals (IPRINT < 5) or counts per equation, and the entries found in only
 * one pattern (IPRINT 5 to 7 when the totals differ, 9 and above always) or
 * all entries (IPRINT 8).  IERR 0 when the entry list was written, else left
 * as it was.  Names are NWORD packed words each. */
U3_API void U3NU_CMP_PAT(const int64_t *nae, const int64_t *nword, const int64_t vnames[], const int64_t enames[], const char *h1, const int64_t *nz1, const int64_t irow1[], const int64_t icol1[], const char *h2, const int64_t *nz2, const int64_t irow2[], const int64_t icol2[], const int64_t *iunit, const int64_t *iprint, int64_t *ierr, u3_len h1_len, u3_len h2_len);
/* Write the comparison of two Jacobians on one pattern to unit IUNIT: an
 * entry differs when |AJAC2 - AJAC1| is at least DCRTOL * |AJAC1| (DCRTOL *
 * DCATOL when |AJAC1| <= DCATOL), or is not a number; the differences listed
 * when IPRINT >= 4, and counted.  IERR 0. */
U3_API void U3NU_CMP_JAC(const int64_t *nword, const int64_t vnames[], const int64_t enames[], const int64_t *nz, const int64_t irow[], const int64_t icol[], const char *h1, const double ajac1[], const char *h2, const double ajac2[], const double *dcrtol, const double *dcatol, const int64_t *iunit, const int64_t *iprint, int64_t *ierr, u3_len h1_len, u3_len h2_len);
/* Write the fields of a numeric-layer bead to unit IUNIT.  IERR 0, or 2
 * (nothing written) for a handle that is not valid. */
U3_API void U3NU_DUMP(const int64_t *ibead, const int64_t *iunit, int64_t *ierr);

/* ---- sort permutations -------------------------------------------------------- */

/* Sort order of these routines: keys ascending as signed integers, equal keys
 * in ascending order of their permutation entry (their order of input, from
 * an identity permutation).  KEYS(1..N) sorted in place, PERM(k) the position
 * before the sort of the element now at k; STACK a work list of NSTACK
 * entries (with NSTACK < 2 the whole array is sorted as one segment).
 * Nothing for N <= 0. */
U3_API void U3_KB03B(int64_t keys[], const int64_t *n, const int64_t *nstack, int64_t perm[], int64_t stack[]);
/* Shell sort of the N keys from position IFIRST, PERM carried along; no
 * position before IFIRST is touched. */
U3_API void U3_KB03ZB(int64_t keys[], const int64_t *n, const int64_t *ifirst, int64_t perm[]);
/* Partition of KEYS(M..LAST) with PERM around the element at (M + LAST) / 2:
 * ISPLIT the first position of the part after it, LAST + 1 when none. */
U3_API void U3_KB03XB(const int64_t *m, const int64_t *last, int64_t *isplit, int64_t keys[], int64_t perm[]);
/* Records the partition at ISPLIT of the segment M..LAST of entry K of
 * STACK: split into entries K and L (L advanced), or made ready to be
 * partitioned again, or finished.  Segments of at most TWOE are finished. */
U3_API void U3_KB03YB(const int64_t *m, const int64_t *last, const int64_t *isplit, const int64_t *k, int64_t *l, int64_t keys[], const int64_t *twoe, int64_t stack[], const int64_t *n, int64_t perm[]);
/* KEYS(1..N) sorted and the permutation kept in a new sort permutation bead
 * (N + 1 words: N, then PERM): NBPERM its number, 0 when N < 1 or when the
 * work space cannot be had (keys then unsorted) or the bead cannot be made
 * (keys then sorted). */
U3_API void U3_COMPUTE_SORT_PERM(int64_t keys[], const int64_t *n, int64_t *nbperm);
/* Releases a sort permutation bead; nothing for 0 or a number that names no
 * such bead.  NBPERM is left as it is. */
U3_API void U3_DESTROY_SORT_PERM(const int64_t *nbperm);
/* Reorder by a kept permutation: new element k is old element PERM(k).  Nothing
 * for 0, no such bead, or entries that are not a permutation of 1..N. */
/* RVEC(1..N), a REAL vector. */
U3_API void U3_APPLY_SORT_PERM_RVEC(double rvec[], const int64_t *nbperm);
/* IVEC(1..N), an INTEGER vector. */
U3_API void U3_APPLY_SORT_PERM_IVEC(int64_t ivec[], const int64_t *nbperm);
/* IX(1..N) sorted ascending with IY carried along, equal keys in their order
 * of input (the EO framework's sort). */
U3_API void U3_SORTBR(const int64_t *n, int64_t ix[], int64_t iy[]);

/* ---- numerical sparsity pattern ---------------------------------------------- */

/* PERTOL(1..100), the perturbation tolerances by variable type code 0 to 99,
 * all set to 1.0. */
U3_API void U3GPERTOL(double pertol[100]);
/* One call of a numerical pattern run by reverse communication.  ICALLF 0
 * starts a run (NNZ 0; with IMOVEZ 1 every X(j) that is zero is moved to
 * ZMVTOL; that X is the base point); each later call, with ICALLF 1 and F
 * evaluated at the X it left, restores the variable perturbed last, records
 * (ROWOFF + i, j) for every residual that changed by more than ZERTOL, and
 * perturbs the next variable: by PERSIZ * T when T = PERTOL(type) * XREF(j)
 * exceeds |X(j)|, else by PERSIZ * X(j).  After NY + 2 calls the entries are
 * sorted by row, X is the base point again and ICALLF is 2.  IROW and ICOL
 * need room for NAE * NY entries.  IERR 0; 1 for a rejected argument (a
 * message, nothing else changed) or a call with ICALLF 1 that belongs to no
 * run or to a run of other sizes (a "!! " line); -1 when the engine refuses
 * room for the run's beads (the run is over), or when NAE or NY is above
 * 2^31 - 2 (the first call: "!! " line, X untouched).  One run at a time: an
 * unfinished run is given up, its beads released, at the next ICALLF 0.
 * A call with ICALLF 1 goes on with the run under way only when NAE and NY
 * are the run's and X(j) of the variable perturbed last still holds, bit for
 * bit, the value the run left there; else it is another run's call: IERR 1,
 * a "!! " line, nothing written, and the run under way goes on.  A type code
 * (VATTR's type field, 0 to 127) above 99 has no PERTOL element: its step
 * takes the tolerance 1.0, with a "!! " line, in U3NPAT and U3NJAC alike. */
U3_API void U3NPAT(const int64_t *nae, const int64_t *ny, double x[], const double xref[], const int64_t vattr[], const double f[], int64_t *nnz, int64_t irow[], int64_t icol[], const double pertol[100], const double *persiz, const double *zertol, const int64_t *imovez, const double *zmvtol, const int64_t *rowoff, int64_t *icallf, int64_t *ierr);
/* Remove in place the entries whose variable VATTR(ICOL(k)) is fixed: each
 * removed entry near the front takes the last kept entry from the back; NNZ
 * becomes the number kept, the removed entries follow them. */
U3_API void U3_COMPRESS_PAT(const int64_t vattr[], int64_t irow[], int64_t icol[], int64_t *nnz);

/* ---- column grouping --------------------------------------------------------- */

/* Group the columns 1..NY of a pattern of NZ entries (IROW counted from
 * ROWOFF + 1, ICOL) so that no two columns of a group share a row, through
 * the EO framework's U3_KPR, leaving out the entries of fixed variables
 * (VATTR) unless IFXFLG is 0; the row pointers refer to the pattern in the
 * order given.  NBVGRP the new variable grouping bead (8 words: NY, NAE, NZ,
 * MAXGRP, group-list bead, -, row-pointer bead, -), 0 when ROWOFF < 0 or the
 * engine refuses an area.  IERR 0, or 1 (message, NBVGRP untouched) when
 * NAE, NY or NZ is below 1.  IROW is not written.  NZ above 2^31 - 2 is
 * the engine's refusal (NBVGRP 0, IERR 0); a row that ROWOFF would carry
 * below the smallest INTEGER lies outside 1..NAE, as any such row. */
U3_API void U3VGRP(const int64_t *nae, const int64_t *ny, const int64_t *nz, const int64_t irow[], const int64_t icol[], const int64_t vattr[], const int64_t *rowoff, const int64_t *ifxflg, int64_t *nbvgrp, int64_t *ierr);
/* A new variable grouping bead holding a copy of the grouping record at plex
 * index IH; NBVGRP 0 when IH is 0 or a size of the record is below 1. */
U3_API void U3VGRP_SAVE_TO_BEAD(const int64_t *ih, int64_t *nbvgrp);
/* A new grouping record (scratch areas, released by the caller: the array of
 * word 7, that of word 5, the record) holding a copy of variable grouping
 * bead NBVGRP; IH 0 when the bead cannot be located or a size is below 1,
 * untouched when NBVGRP <= 0. */
U3_API void U3VGRP_READ_FM_BEAD(const int64_t *nbvgrp, int64_t *ih);
/* Release a variable grouping bead with its two array beads; NBGRP 0.  The
 * message "NBGRP <= 0" when NBGRP is below 1; nothing when it names no bead. */
U3_API void U3FGRP(int64_t *nbgrp);

/* ---- numerical Jacobian ------------------------------------------------------ */

/* The Jacobian values of a known pattern by forward differences over the
 * column groups of variable grouping bead NBGRP, by reverse communication:
 * ICALLF 0 starts a run (X and F untouched, ICALLF 1); each call with
 * ICALLF 1 takes F evaluated at the current X, perturbs the next group's
 * columns (step PERSIZ * X(j), or PERSIZ * T when |X(j)| < T = PERTOL(type)
 * * XREF(j)) and returns for the caller to evaluate again; the call after
 * the last group restores X and F to the base point and sets ICALLF 2.
 * MAXGRP + 2 calls.  AJAC(p), in the pattern order of ICOL, gets for each row
 * and group the quotient at the row's first position whose column is in the
 * group; a column whose step is zero leaves its entries alone.  IERR 1 (with
 * its message) when the grouping is rejected or no room is left for the
 * run; ICALLF other than 0 and 1 does nothing.  One run at a time; an
 * abandoned run's scratch goes back at the next call with ICALLF 0.
 * The group list is walked by its sizes: a group of size 0 is one word and
 * the next group follows it.  A type code above 99 takes the tolerance 1.0
 * (see U3NPAT).  A call with ICALLF 1 goes on with the run that the last
 * call with ICALLF 0 started only when NBGRP, and the bead's NY, NAE, NZ and
 * MAXGRP, are what that call found, and (after the first call with ICALLF
 * 1) every column of the group perturbed last holds in X, bit for bit, the
 * value the run left there.  Else, or with no run under way, the call
 * belongs to another run: IERR 1, a "!! " line, X, F and AJAC untouched,
 * and the run under way goes on. */
U3_API void U3NJAC(const int64_t *nbgrp, double x[], const double xref[], const int64_t vattr[], double f[], const int64_t icol[], const double pertol[], const double *persiz, double ajac[], int64_t *icallf, int64_t *ierr);

/* ==== eo/: the EO interface ========================================================== */

/* ---- EO list accessors -------------------------------------------------------- */

/* Each takes the handle of one of the EO framework's objects (0 for none)
 * and gives LB, the plex index of the first element of one of its vectors:
 * element i is B(LB + i - 1) (REAL vectors) or IB(LB + i - 1) (INTEGER
 * ones), the framework's own storage, to be read and written in place until
 * the next allocation.  LB 0 for handle 0 and for a vector without storage. */
/* Variable values (REAL). */
U3_API void RTOVARLST_LBX(const int64_t *handle, int64_t *lb);
/* Variable lower bounds (REAL). */
U3_API void RTOVARLST_LBXLB(const int64_t *handle, int64_t *lb);
/* Variable upper bounds (REAL). */
U3_API void RTOVARLST_LBXUB(const int64_t *handle, int64_t *lb);
/* Variable scales (REAL). */
U3_API void RTOVARLST_LBXSCL(const int64_t *handle, int64_t *lb);
/* Variable solver scales (REAL). */
U3_API void RTOVARLST_LBXSOLVSCL(const int64_t *handle, int64_t *lb);
/* Variable status words (INTEGER). */
U3_API void RTOVARLST_LBXSTAT(const int64_t *handle, int64_t *lb);
/* Variable base units of measure (INTEGER). */
U3_API void RTOVARLST_LBXBASEUOM(const int64_t *handle, int64_t *lb);
/* RTOVARLST_LBX with the handle by value. */
U3_API void rtovarlst_lbx_c(int64_t handle, int64_t *lb);
/* RTOVARLST_LBXSTAT with the handle by value. */
U3_API void rtovarlst_lbxstat_c(int64_t handle, int64_t *lb);
/* RTOVARLST_LBXBASEUOM with the handle by value. */
U3_API void rtovarlst_lbxbaseuom_c(int64_t handle, int64_t *lb);
/* Equation groups (INTEGER). */
U3_API void RTOEQNLST_LBEGROUP(const int64_t *handle, int64_t *lb);
/* Equation status words (INTEGER). */
U3_API void RTOEQNLST_LBESTAT(const int64_t *handle, int64_t *lb);
/* Equation residuals (REAL). */
U3_API void RTOEQNLST_LBE(const int64_t *handle, int64_t *lb);
/* Equation scales (REAL). */
U3_API void RTOEQNLST_LBESCL(const int64_t *handle, int64_t *lb);
/* Jacobian entry values (REAL). */
U3_API void RTOJAC_LBBJ(const int64_t *handle, int64_t *lb);
/* Jacobian entry row indices (INTEGER).  Bit 0 of LCOPY asks for a copy.
 * Without one, and when the framework stores the rows without an offset,
 * LB is the framework's own vector and LCOPY false.  Otherwise LB is a new
 * INTEGER scratch area (RTO_IMALLOC) of the Jacobian's capacity, the
 * caller's to release with RTO_IFREE, holding the rows of the stored
 * entries counted from 1 (the words past them as allocated), and LCOPY is
 * true; LB 0, LCOPY true when the engine refuses the area.  Handle 0: LB 0,
 * LCOPY false. */
U3_API void RTOJAC_LBIRN(const int64_t *handle, int64_t *lb, u3_logical *lcopy);
/* The same for the Jacobian's entry column indices. */
U3_API void RTOJAC_LBICN(const int64_t *handle, int64_t *lb, u3_logical *lcopy);

/* ---- equation attribute words ------------------------------------------- */

/* One word per EO equation: bit 0 exclusion, bits 1-3 math type, bits 4-5
 * residual sign, bits 6-9 and 10-13 the specifications of preconditions 1
 * and 2 (stored + 1), bits 14-16 and 17-19 their connection states, bits
 * 20-22 the TF, PF and LN flags; bits 23-63 are kept by every setter.  The
 * _c twins take the word, and any scalar input, by value (setters: the word
 * by pointer) and behave the same. */
/* Clear the exclusion bit (bit 0): the equation is included. */
U3_API void U3INCR(int64_t *word);
/* Set the exclusion bit: the equation is excluded. */
U3_API void U3UNCR(int64_t *word);
/* 1 when the exclusion bit is clear, else 0. */
U3_API int64_t U3RINC(const int64_t *word);
/* The math type, bits 1-3. */
U3_API int64_t U3RGMT(const int64_t *word);
/* Store math type MT; one outside 0..5 is refused (word unchanged) with the
 * line "!! u3rpmt_c: math type is out of range. MT" on the history device. */
U3_API void U3RPMT(int64_t *word, const int64_t *mt);
/* The residual sign from bits 4-5: -1.0, +1.0, or 0.0 (none, or the code 3). */
U3_API double U3RGSN(const int64_t *word);
/* Store the sign of VALUE: negative, positive, or none for zero (of either
 * sign) and a value that is not a number. */
U3_API void U3RPSN(int64_t *word, const double *value);
/* 1 when the TF flag (bit 20) is set, else 0. */
U3_API int64_t U3RGTF(const int64_t *word);
/* 1 when the PF flag (bit 21) is set, else 0. */
U3_API int64_t U3RGPF(const int64_t *word);
/* 1 when the LN flag (bit 22) is set, else 0. */
U3_API int64_t U3RGLN(const int64_t *word);
/* Set the TF flag (bit 20) when FLAG is non-zero, clear it when it is 0. */
U3_API void U3RPTF(int64_t *word, const int64_t *flag);
/* Set the PF flag (bit 21) when FLAG is non-zero, clear it when it is 0. */
U3_API void U3RPPF(int64_t *word, const int64_t *flag);
/* Set the LN flag (bit 22) when FLAG is non-zero, clear it when it is 0. */
U3_API void U3RPLN(int64_t *word, const int64_t *flag);
/* Precondition 1: SPEC the specification (-1 when none is set), CONN
 * the connection state. */
U3_API void U3R_GET_PRECON1(const int64_t *word, int64_t *spec, int64_t *conn);
/* Precondition 2, as U3R_GET_PRECON1. */
U3_API void U3R_GET_PRECON2(const int64_t *word, int64_t *spec, int64_t *conn);
/* Store precondition 1: SPEC in 0..7, CONN in 0..4.  A value outside its
 * range writes an "Assertion '...' failed in u3relutl:LINE" line on
 * standard error; the field then gets the low bits of the value (4 bits of
 * SPEC + 1, 3 of CONN), the other fields untouched. */
U3_API void U3R_SET_PRECON1(int64_t *word, const int64_t *spec, const int64_t *conn);
/* Store precondition 2, as U3R_SET_PRECON1. */
U3_API void U3R_SET_PRECON2(int64_t *word, const int64_t *spec, const int64_t *conn);
/* sqrt of the sum of R(i)^2 over the equations I = 1..N that are included
 * and of math type 0 (no division by N); 0.0 for N <= 0. */
U3_API double U3RMSERR(const int64_t *n, const double r[], const int64_t a[]);
/* U3INCR: the equation included. */
U3_API void u3incr_c(int64_t *word);
/* U3UNCR: the equation excluded. */
U3_API void u3uncr_c(int64_t *word);
/* U3RINC of the word given by value. */
U3_API int32_t u3rinc_c(int64_t word);
/* U3RGMT of the word given by value. */
U3_API int32_t u3rgmt_c(int64_t word);
/* U3RPMT, the math type by value. */
U3_API void u3rpmt_c(int64_t *word, int32_t mt);
/* U3RGSN of the word given by value. */
U3_API double u3rgsn_c(int64_t word);
/* U3RPSN, the value by value. */
U3_API void u3rpsn_c(int64_t *word, double value);
/* U3RGTF of the word given by value. */
U3_API int32_t u3rgtf_c(int64_t word);
/* U3RGPF of the word given by value. */
U3_API int32_t u3rgpf_c(int64_t word);
/* U3RGLN of the word given by value. */
U3_API int32_t u3rgln_c(int64_t word);
/* U3RPTF, the flag by value. */
U3_API void u3rptf_c(int64_t *word, int32_t flag);
/* U3RPPF, the flag by value. */
U3_API void u3rppf_c(int64_t *word, int32_t flag);
/* U3RPLN, the flag by value. */
U3_API void u3rpln_c(int64_t *word, int32_t flag);
/* U3R_GET_PRECON1 of the word given by value. */
U3_API void u3r_get_precon1_c(int64_t word, int32_t *spec, int32_t *conn);
/* U3R_GET_PRECON2 of the word given by value. */
U3_API void u3r_get_precon2_c(int64_t word, int32_t *spec, int32_t *conn);
/* U3R_SET_PRECON1, SPEC and CONN by value. */
U3_API void u3r_set_precon1_c(int64_t *word, int32_t spec, int32_t conn);
/* U3R_SET_PRECON2, SPEC and CONN by value. */
U3_API void u3r_set_precon2_c(int64_t *word, int32_t spec, int32_t conn);
/* U3RMSERR, the count by value. */
U3_API double u3rmserr_c(int32_t n, const double *r, const int64_t *a);

/* ---- EO permutations ----------------------------------------------------- */

/* A permutation record is an INTEGER scratch area at plex index P, N + 3
 * words: N + 3, p(1..N), N, NC.  Positions 1..NC hold the kept items; p is
 * its own inverse.  Records and mapped arrays are the caller's to release
 * (RTO_IFREE).  Indices in IROW, ICOL and the records are trusted. */
/* A new permutation record of the N variables that keeps those not fixed
 * (VATTR): LPERM its plex index, NC the number kept.  N <= 0: a record of no
 * items.  LPERM and NC 0 when the engine refuses the record. */
U3_API void ZQ_U3PERM_VAR_CREATE(const int64_t vattr[], const int64_t *n, int64_t *lperm, int64_t *nc);
/* The same for the N equations, keeping those included and of a math type
 * other than 5 (EATTR). */
U3_API void ZQ_U3PERM_EQN_CREATE(const int64_t eattr[], const int64_t *n, int64_t *lperm, int64_t *nc);
/* The same for the NJAC Jacobian entries (IROW(i), ICOL(i)), keeping those
 * whose row is kept and whose column variable is not fixed. */
U3_API void ZQ_U3PERM_JAC_CREATE(const int64_t eattr[], const int64_t vattr[], const int64_t irow[], const int64_t icol[], const int64_t *njac, int64_t *lperm, int64_t *nc);
/* A new array of N words (N of record PJAC) at plex index NEWIDX: element k
 * the row (through equation record PEQN) of entry p(k), in permuted numbering;
 * elements 1..NC are the kept entries' in compressed numbering.  NEWIDX 0 when
 * a record index is 0 or the engine refuses the array. */
U3_API void ZQ_U3PERM_JAC_COPY_APPLY_ROW(const int64_t *pjac, const int64_t *peqn, const int64_t irow[], int64_t *newidx);
/* The same for the columns, through variable record PVAR. */
U3_API void ZQ_U3PERM_JAC_COPY_APPLY_COL(const int64_t *pjac, const int64_t *pvar, const int64_t icol[], int64_t *newidx);
/* The full index p(IC) of compressed position IC of record LPERM; outside
 * 1..NC three lines on standard output ("!! zq_u3perm_comp2uncomp: i is out
 * of bounds", IC, NC) and 0. */
U3_API int64_t ZQ_U3PERM_COMP2UNCOMP(const int64_t *lperm, const int64_t *ic);

/* ---- EO stream-vector transfer by substream --------------------------------- */

/* BASIS 1 is the flow basis (component flows 1..n, FLOW, ENTH, PRES), 2 the
 * fraction basis (FLOW, TEMP, PRES, ENTH, MVOL, fractions 1..n); IMAP(u) is
 * component u's place among the n carried components, 0 or less when it is
 * not carried; the places are 1..n, each given once.  The substream starts
 * at word SUBPOS (SUBPOS(ISUB)) of the data of stream STREAM; BLOCK names
 * the block in messages.  Missing value and flow tolerance are words 1 and
 * 2 of DMS_RGLOB.  A stream the engine does not know, ISUB or SUBPOS below
 * 1, a map place beyond n or given to two components, or (vector to plex,
 * SUBTYPE other than 3) more components than the engine has molecular
 * weights: one line on standard output, nothing moved.  Warnings of
 * uncarried flows come after X is written. */

/* A substream into X; NFRAC the fractions placed (fraction basis only).
 * The fractions are the carried flows over the total, divided by their sum
 * unless it is exactly 1.  A departure from that rule: when the carried
 * flows of a stream with flow sum to exactly 0 (they are all 0, the flow
 * lying in uncarried components, or they cancel), each fraction is
 * 1/NFRAC, as for a stream without flow, rather than 0/0. */
U3_API void U3_MSTRM_P2X(const int64_t *block, const int64_t *stream, const u3_any *nsubst, const int64_t *subpos, const u3_any *subtype, const int64_t *basis, const int64_t *ncomp, int64_t *nfrac, const int64_t imap[], double x[]);
/* The same for substream ISUB, starting at SUBPOS(ISUB). */
U3_API void U3_MSTRM_P2X_GIVENSUBSIDX(const int64_t *block, const int64_t *stream, const u3_any *nsubst, const int64_t subpos[], const u3_any *subtype, const int64_t *basis, const int64_t *ncomp, int64_t *nfrac, const int64_t imap[], double x[], const int64_t *isub);
/* X back into a substream (SUBTYPE 3: molecular weight 1). */
U3_API void U3_MSTRM_X2P(const int64_t *block, const int64_t *stream, const u3_any *nsubst, const int64_t *subpos, const int64_t *subtype, const int64_t *basis, const int64_t *ncomp, const u3_any *nfrac, const int64_t imap[], const double x[]);
/* The same for substream ISUB; an empty fraction-basis stream keeps T and P only when KTPZERO > 0. */
U3_API void U3_MSTRM_X2P_GIVENSUBSIDX(const int64_t *block, const int64_t *stream, const u3_any *nsubst, const int64_t subpos[], const int64_t subtype[], const int64_t *basis, const int64_t *ncomp, const u3_any *nfrac, const int64_t imap[], const double x[], const int64_t *isub, const int64_t *ktpzero);
/* A heat stream's value, a work stream's two, from the engine's storage into X. */
U3_API void U3_MSTRM_P2X_INFO(const u3_any *idum, const int64_t *stream, double x[2]);
/* The same from X into the engine's storage. */
U3_API void U3_MSTRM_X2P_INFO(const u3_any *idum, const int64_t *stream, const double x[2]);
/* DFROM's variables onto DTO's in X, except the target variables fixed in VATTR.
 * Different NCF: one line on standard output, nothing copied.  A departure
 * from the engine's rule, which copies the source's variables whatever the
 * target has: a target with fewer variables than the source (the same NCF,
 * but a smaller NZC, or the component-flow form against the fraction form)
 * gets one line on standard output too, and nothing is copied, rather than
 * having the variables after it overwritten. */
U3_API void U3_MSTRM_COPY(const int64_t dfrom[16], const int64_t dto[16], double x[], const int64_t vattr[]);
/* The warning for a flow CFLOW above 1e-12 of component ICOMP, which the vector does not carry. */
U3_API void U3_MSTRM_HAS_ZCFLOW(const int64_t *icomp, const double *cflow, const char *cblkid, const char *cstrmid, const int64_t *kdiag, u3_len cblkid_len, u3_len cstrmid_len);

/* ---- polymer attribute transfer ------------------------------------------- */

/* Catalyst and polymer attribute values of stream STREAM into VALUES(i),
 * for each of the NATTR variables VARIDX(i) of variable list VARLIST whose
 * name holds CATSCALAR(attr), CATSITE(site,attr), POLSCALAR(attr),
 * POLSEG(seg,attr), POLSITESEG(seg,site,attr) or POLSITE(site,attr); other
 * VALUES untouched.  Nothing for STREAM or NATTR below 1.  A severe message
 * of "u3_mstrm_attr" (codes 1-9) when the problem has no polymer paragraph
 * (nothing moved) or a name does not fit the attribute tables: an unknown
 * attribute or segment, a site or segment outside the attribute's values,
 * a site that is no integer, a missing comma or ")"; that variable is
 * skipped.  Traced on the report unit at BLOCK's diagnostic level 6 and
 * above.  Arguments 3-5 are not read. */
U3_API void U3_MSTRM_ATTR_P2X(const int64_t *block, const int64_t *stream, const u3_any *notused3, const u3_any *notused4, const u3_any *notused5, const int64_t *nattr, const int64_t varidx[], double values[], const int64_t *varlist);
/* The other way: VALUES(i) into the stream's attribute values, with the
 * same names, messages and trace. */
U3_API void U3_MSTRM_ATTR_X2P(const int64_t *block, const int64_t *stream, const u3_any *notused3, const u3_any *notused4, const u3_any *notused5, const int64_t *nattr, const int64_t varidx[], const double values[], const int64_t *varlist);

#ifdef __cplusplus
}
#endif

#endif /* U3UTIL_H */
