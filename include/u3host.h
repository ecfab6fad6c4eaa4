/* u3host.h: the engine and EO framework services that the library calls.
 *
 * Nothing here is defined by the library: every name is resolved, when the
 * library is loaded, from the engine's process.  The declarations fix the
 * calling frame of each service as the library uses it: arguments by
 * reference, INTEGER int64_t, REAL double, LOGICAL a 64-bit word tested on
 * bit 0, CHARACTER a blank-padded text whose length follows, by value, after
 * all visible arguments.  Common-block words are 1-based in the comments:
 * word n of DMS_GLOBAL is DMS_GLOBAL[n - 1].
 */
#ifndef U3HOST_H
#define U3HOST_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- plex: one store of 64-bit words, IB(k) integer view, B(k) real view -- */

/* Address of IB(0); IB(k) is ib0()[k].  Valid until the next allocation. */
int64_t *ib0(void);

/* New INTEGER / REAL bead of N words: its number and the index of word 1.
 * On failure IBEAD and LOC are 0. */
void DMS_ALLOCI(const int64_t *n, int64_t *ibead, int64_t *loc);
void DMS_ALLOCR(const int64_t *n, int64_t *ibead, int64_t *loc);
/* Plex index of word 1 of a bead; 0 or less when there is no such bead. */
int64_t DMS_LOCATI(const int64_t *ibead);
int64_t DMS_LOCATR(const int64_t *ibead);
/* Length in words of a bead (0 when absent). */
void DMS_LENTHM(const int64_t *ibead, int64_t *len);
/* Release a bead. */
void DMS_FREEBD(const int64_t *ibead);
/* FLAG 1 opens, 0 closes a bracket: beads made inside it outlive the call.
 * A flag, not a count: brackets do not nest, and a 0 closes a bracket that
 * the engine opened before the call. */
void DMS_SIMBEAD(const int64_t *flag);

/* Scratch areas: index of N new words, 0 on failure.  They keep their
 * index until released. */
int64_t RTO_IMALLOC(const int64_t *n);
int64_t RTO_DMALLOC(const int64_t *n);
/* Resize an INTEGER area to N words: its (possibly new) index, 0 on failure
 * (the old area then stays as it was). */
int64_t RTO_IREALLOC(const int64_t *loc, const int64_t *n);
void RTO_IFREE(const int64_t *loc);
void RTO_DFREE(const int64_t *loc);
/* Plex index of the word at an address (by value). */
int64_t rto_iptr2plex_c(const int64_t *ptr);
int64_t rto_dptr2plex_c(const double *ptr);

/* ---- common blocks (words 1-based in the comments) ------------------------ */

/* word 1: NCOMP, conventional components; word 2: components of the second
 * list; word 6: NC6 (attribute directory offset). */
extern int64_t DMS_NCOMP[];
/* word 1: MISSR (REAL bits); word 2: MISSI; word 7: diagnostic level for
 * stream utilities; word 8: diagnostic level for history output. */
extern int64_t PPEXEC_USER[];
/* word 5: report unit (low 32 bits); word 6: diagnostic level where no
 * block is at hand; word 8: message-gate argument, larger than any column. */
extern int64_t DMS_GLOBAL[];
/* word 1: missing value; word 2: flow tolerance. */
extern double DMS_RGLOB[];
/* word 306: plex offset K of the molecular weights, MW(c) = B(K + c). */
extern int64_t DMS_IPOFF1[];
/* word 2: plex offset of the conventional component IDs; word 4: of the
 * second list's IDs (two words each). */
extern int64_t DMS_IPOFF4[];
/* word 1: bead of the conventional component table; word 2: of the second
 * list's table; word 5: component-attribute directory. */
extern int64_t DMS_PPCTBL[];
/* words 1-7: the seven model scale factors. */
extern double UU_SCLBLK[];
/* word 1: address of the USER3 run-time entry, 0 while unknown. */
extern int64_t UU_USER3RT[];
/* EO framework options of the column grouping: word 17, the kind of grouping
 * (2: groups of columns), set by the caller of U3_KPR. */
extern int64_t U3_SUP2[];
/* The message buffer: 10 lines of 80 characters. */
extern char DMS_ERROUT[10][80];

/* ---- messages -------------------------------------------------------------- */

/* The gate: non-zero when the message is to be issued. */
int64_t DMS_IRRCHK(const int64_t name[2], const int64_t *level,
                   const int64_t *arg3, const int64_t *kdiag,
                   const int64_t *arg5, const int64_t *arg6,
                   const int64_t *arg7, const int64_t *arg8);
/* Print lines 1 to N of DMS_ERROUT on the report unit. */
void DMS_ERRPRT(const int64_t *n);
/* Write one line (LINE, LEN characters, trailing blanks included) to a
 * numbered output unit.  Not one of the engine's own services: the engine
 * writes to its units with the language's output statements, and this line
 * service was added to its list so that the library can write to the report
 * unit and the units of its callers. */
void DMS_WRITLN(const int64_t *unit, const char *line, int64_t line_len);

/* ---- text ------------------------------------------------------------------ */

/* Position of the last non-blank character, 0 for a blank text. */
int64_t DMS_STRLEN(const char *str, int64_t str_len);
/* Upper-case a text in place. */
void DMS_STRUPR(char *str, int64_t str_len);
/* NCHAR characters of STR into (NCHAR+3)/4 packed words. */
void DMS_CS2INT(const char *str, int64_t *iwords, const int64_t *nchar,
                int64_t str_len);
/* STR into NWORD packed words, four characters a word from its start,
 * blanks beyond its end. */
void IU_STR2I4(const char *str, int64_t *iwords, const int64_t *nword,
               int64_t str_len);
/* NCHAR characters from packed words into STR (blank-filled after). */
void IU_I42STR(const int64_t *iwords, char *str, const int64_t *nchar,
               int64_t str_len);

/* ---- calls by address ------------------------------------------------------ */

/* Address of routine ENTRY of MODULE into IADDR (0 when absent); ISTAT 0
 * when found, 1 otherwise. */
void DMS_FINDFUN(const char *module, const char *entry, int64_t *istat,
                 int64_t *iaddr, int64_t module_len, int64_t entry_len);

/* ---- EO framework: variable attribute words -------------------------------- */

/* Store a variable type code (0..99) in an attribute word. */
void U3VPPT(int64_t *vattr, const int64_t *code);
/* Mark the variable fixed. */
void U3FXV(int64_t *vattr);
/* True (bit 0 set) when the variable is fixed. */
int64_t U3VFXD(const int64_t *vattr);
/* The variable type code of an attribute word. */
void U3VGPT(const int64_t *vattr, int64_t *code);

/* ---- EO framework: variable lists, equation lists, Jacobians -------------- */

/* A handle names one of the framework's objects (a variable list, an
 * equation list, a sparse Jacobian): an opaque 8-byte value, 0 for none.
 * The getters take it by value.  Those of a vector return the address of its
 * first element: the vectors lie in the plex and move with it, so an address
 * is valid until the next allocation (rto_dptr2plex_c / rto_iptr2plex_c turn
 * it into the plex index); a null pointer when the vector has no storage. */
typedef int64_t rto_handle;

/* Variable list: values, bounds, scales (REAL), status words, base units of
 * measure (INTEGER), one element per variable. */
double *rtovarlst_vec_value(rto_handle h);
double *rtovarlst_vec_lower(rto_handle h);
double *rtovarlst_vec_upper(rto_handle h);
double *rtovarlst_vec_scale(rto_handle h);
double *rtovarlst_vec_solveScale(rto_handle h);
int64_t *rtovarlst_vec_status(rto_handle h);
int64_t *rtovarlst_vec_baseuom(rto_handle h);
/* The name of variable INDEX (1-based) of list HANDLE, at most 256
 * characters, into NAME: cut at its length, blank-padded; blank when the
 * list has no such variable. */
void RTOVARLST_INQ_VAR_NAME_F(const rto_handle *handle, const int64_t *index, char *name,
                              int64_t name_len);

/* Equation list: groups, status words (INTEGER), residuals, scales (REAL),
 * one element per equation. */
int64_t *rtoeqnlst_vec_group(rto_handle h);
int64_t *rtoeqnlst_vec_status(rto_handle h);
double *rtoeqnlst_vec_residual(rto_handle h);
double *rtoeqnlst_vec_scale(rto_handle h);

/* Sparse Jacobian: entry values, entry rows and columns (one 8-byte integer
 * per entry, each stored as the row or column number plus the vector's
 * offset), room reserved for CAPACITY entries of which SIZE are stored. */
double *rtojac_vec_bj(rto_handle h);
int64_t *rtojac_rowptr(rto_handle h);
int64_t *rtojac_colptr(rto_handle h);
int32_t rtojac_rowoffset(rto_handle h);
int32_t rtojac_coloffset(rto_handle h);
int64_t rtojac_size(rto_handle h);
int64_t rtojac_capacity(rto_handle h);

/* ---- EO framework: column grouping ----------------------------------------- */

/* Partition the columns 1..NY of a pattern of NZ entries (IROW in 1..NAE,
 * ICOL) into groups of which no two columns share a row, leaving out the
 * entries whose IFIXED is 1.  MAXGRP gets the number of groups; IGROUP
 * (2 * NY words) the groups one after another, each as its size n and its n
 * columns; IP (NAE + 1 words) the row pointers of a pattern sorted by row:
 * row i's entries at positions IP(i) to IP(i+1) - 1.  WORK1 and WORK3 have NY
 * words, WORK2 NY + 1, WORK4 NZ.  Word 17 of U3_SUP2 is set to 2 first. */
void U3_KPR(const int64_t *nae, const int64_t *ny, const int64_t *nz, const int64_t *irow,
            const int64_t *icol, const int64_t *ifixed, int64_t *igroup, int64_t *maxgrp,
            int64_t *work1, int64_t *ip, int64_t *work2, int64_t *work3, int64_t *work4);

/* ---- streams and blocks ---------------------------------------------------- */

/* A material stream vector: its substream starts at word n = SUBPOS(1) and
 * holds the NCOMP component molar flows at words n .. n + NCOMP - 1, in the
 * order of the component list, then the stream's state, whose words are
 * named here by their offset from word n + NCOMP.  The substream is
 * NCOMP + DMS_SV_LEN words long. */
enum {
  DMS_SV_FT = 0,    /* total molar flow */
  DMS_SV_T = 1,     /* temperature */
  DMS_SV_P = 2,     /* pressure */
  DMS_SV_HMASS = 3, /* mass enthalpy */
  DMS_SV_VFRAC = 4, /* molar vapour fraction */
  DMS_SV_LFRAC = 5, /* molar liquid fraction, 1 - DMS_SV_VFRAC after a flash */
  DMS_SV_SMASS = 6, /* mass entropy; the stand-in does not compute it: the
                     * missing value (word 1 of DMS_RGLOB) from the stream's
                     * making on, which its flash leaves alone */
  DMS_SV_RHO = 7,   /* mass density */
  DMS_SV_MW = 8,    /* mean molecular weight */
  DMS_SV_LEN = 9    /* words of the state: a substream is NCOMP + DMS_SV_LEN words */
};

/* A stream's number (the number of its bead) from its ID; 0 when unknown. */
int64_t DMS_FISTRM(const int64_t id[2]);
/* A block's number from its ID; 0 when unknown. */
int64_t DMS_FIBLK(const int64_t blkid[2]);
/* The stream ID of block IBLK: ISTRM its number (0 when the block has no
 * such stream), IPORT, IDIR (1 inlet, 2 outlet) and IPOS (its place among
 * the block's streams).  IOPT and IKIND are passed as 0 and 2. */
void PDFBLK_FIND_STREAM(const int64_t *iblk, const int64_t id[2], const int64_t *iopt,
                        const int64_t *ikind, int64_t *istrm, int64_t *iport,
                        int64_t *idir, int64_t *ipos);
/* Storage of stream ISTRM: LID the plex index of word 1 of its bead (its ID
 * is IB(LID+5), IB(LID+6)), LDAT the index of word 1 of its data (the
 * stream vector of a material stream, the value of a heat or work stream).
 * Both 0 when unknown.  Valid until the next allocation. */
void SHS_LOCATS(const int64_t *istrm, int64_t *lid, int64_t *ldat);
/* The same locations as SHS_LOCATS. */
void DMS_LOCATM(const int64_t *istrm, int64_t *lid, int64_t *ldat);
/* The ID of block IBLK as NCHAR characters (blank when unknown). */
void PDF_BLK_ID(const int64_t *iblk, char *blkid, const int64_t *nchar, int64_t blkid_len);
/* The diagnostic level of block IBLK (word 6 of DMS_GLOBAL when unknown). */
void PDFBLK_INQ_KDIAG(const int64_t *iblk, int64_t *kdiag);
/* The hierarchical name of stream ISTRM. */
void ZQHIER_GETNAME_F(const int64_t *istrm, char *name, int64_t name_len);

/* ---- components ------------------------------------------------------------ */

/* Component group CGID for substream SSNAME: G the plex index of its first
 * entry (0 when there is no such group) and N its number of entries.  The
 * entries are signed indices into the component tables of DMS_PPCTBL. */
void SHS_LOGRP(const int64_t cgid[2], const int64_t ssname[2], int64_t *g, int64_t *n);
/* Index of the conventional component with ID (two words); 0 when none.
 * IOPT is passed as 1. */
int64_t DMS_NSQCC(const int64_t id[2], const int64_t *iopt);
/* Index of the component of the second list with ID; 0 when none. */
int64_t DMS_NSQNCC(const int64_t id[2], const int64_t *iopt);

/* ---- calls by address (continued) ------------------------------------------ */

/* Call the routine at address IADDR with ten arguments by reference. */
void DMS_DOCALL_10(const int64_t *iaddr, void *a1, void *a2, void *a3, void *a4, void *a5,
                   void *a6, void *a7, void *a8, void *a9, void *a10);

/* Address of the routine named by NWORD packed words INAME (four characters
 * a word) in the module named by the two packed words IMODULE, 0 when there
 * is none; ISTAT 0 when found, 1 otherwise. */
int64_t DMS_FPFNDI2(const int64_t imodule[2], const int64_t iname[], const int64_t *nword,
                    int64_t *istat);
/* DST(1..N) <- SRC(1..N), nothing beyond LDST words of DST; nothing for N or
 * LDST of 0 or less. */
void DMS_RCOPY(const int64_t *n, const double src[], double dst[], const int64_t *ldst);
/* Call the routine at address IADDR with the 80 arguments by reference (the
 * engine's model call form); nothing for address 0. */
void DMS_DOCALL(const int64_t *iaddr,
                void *a1, void *a2, void *a3, void *a4, void *a5, void *a6, void *a7, void *a8,
                void *a9, void *a10, void *a11, void *a12, void *a13, void *a14, void *a15, void *a16,
                void *a17, void *a18, void *a19, void *a20, void *a21, void *a22, void *a23, void *a24,
                void *a25, void *a26, void *a27, void *a28, void *a29, void *a30, void *a31, void *a32,
                void *a33, void *a34, void *a35, void *a36, void *a37, void *a38, void *a39, void *a40,
                void *a41, void *a42, void *a43, void *a44, void *a45, void *a46, void *a47, void *a48,
                void *a49, void *a50, void *a51, void *a52, void *a53, void *a54, void *a55, void *a56,
                void *a57, void *a58, void *a59, void *a60, void *a61, void *a62, void *a63, void *a64,
                void *a65, void *a66, void *a67, void *a68, void *a69, void *a70, void *a71, void *a72,
                void *a73, void *a74, void *a75, void *a76, void *a77, void *a78, void *a79, void *a80);

/* ---- flash ------------------------------------------------------------------ */

/* Lengths of the flash's work areas: LRWORK REALs, LIWORK INTEGERs, and
 * three further sizes. */
void DMS_STRETN(int64_t *lrwork, int64_t *liwork, int64_t *l3, int64_t *l4, int64_t *l5);
/* Flash a stream vector in place (see the stand-in for the meaning of KODE
 * and of the specified values SPEC1..SPEC3). */
void FLSH_FLASH(double *svec, const int64_t *nsubst, const int64_t *subpos,
                const int64_t *subtype, const int64_t *flopt, const int64_t *kode,
                const int64_t *nphase, const int64_t *kph, const int64_t *maxit,
                const double *tol, const double *spec1, const double *spec2,
                const double *spec3, const int64_t *kdiag, const int64_t *kdiag2,
                const int64_t *iopt1, const int64_t *iopt2, double *rwork, int64_t *iwork,
                int64_t *istat);
/* Outcome of a flash: 0 good, 1 not converged, 2 or more doubtful. */
int64_t FLSH_FLSTAT(const int64_t *iopt, const int64_t *istat);

/* ---- EO framework: sorting ------------------------------------------------ */

/* KFLAG 1: IX ascending; 2: IX ascending carrying IY along (negative:
 * descending). */
void SLATEC_ISORT(int64_t *ix, int64_t *iy, const int64_t *n, const int64_t *kflag);

#ifdef __cplusplus
}
#endif

#endif /* U3HOST_H */
