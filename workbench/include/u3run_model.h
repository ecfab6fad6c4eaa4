/* u3run_model.h: the interface between the workbench u3run and a model.
 *
 * A model is a shared library that exports the functions below under exactly
 * these names (C linkage, no decoration); u3run loads it with dlopen and finds
 * them with dlsym.  A model calls the library (u3util.h) as a USER3 model does:
 * it gets the block's stream descriptors, component list, counts and block ID
 * at set-up, and appends its equations with U3SRES, U3SPAT, U3SJAC, names them
 * with U3SEL, U3VNAM, U3ENAM and so on.  The library's undefined names, and the
 * property services at the end of this file, are resolved from the u3run
 * process: a model's library links neither libu3util nor libu3host.
 *
 * Calling frame, as the library's:
 *   - every argument is passed by reference (a pointer), scalars as arrays;
 *   - INTEGER is int64_t; REAL is double; a LOGICAL is an int64_t written -1
 *     (true) or 0 (false) and tested on its lowest bit;
 *   - a text is an array of characters, blank-padded, not terminated, with its
 *     length in a separate INTEGER argument (by reference, not hidden);
 *   - arrays are numbered from 1 in the descriptions below (element k is x[k-1]
 *     in C), and the variables and equations of a block are numbered from 1;
 *   - a packed name is NWORD INTEGER words of four characters and four blanks
 *     each, as U3VNAM and U3SEL write them.
 *
 * From Fortran: every function is bind(C) with the same name; declare every
 * argument with the C kind (integer(c_int64_t), real(c_double),
 * character(kind=c_char)) and without the value attribute.  The module
 * u3run_model (u3run_model.f90, installed beside this header, its module
 * file beside the library's u3util.mod) declares all of this file for
 * Fortran: the block record as the bind(C) type u3run_block, the constants,
 * an abstract interface for each function a model exports (NAME_i) and the
 * interfaces of the services.
 *
 * Ownership: every array belongs to the workbench and is valid only during the
 * call that passes it; a model that needs it later copies it (the block record
 * and the descriptors at u3run_model_setup, for example).  An array has the
 * size given below and not a word more: the workbench guards each one, and a
 * model that writes past it (NEQ, NYOWN or NZMAX too small for what it
 * writes) or before it ends the run (exit status 1).  What a model
 * allocates it releases itself, at the latest in u3run_model_end; beads that it
 * takes from the plex must be gone when u3run_model_end returns (u3run compares
 * the plex census before and after the run and reports a leak as a fault).
 *
 * Order of the calls in one run (one block, one thread, no call overlaps):
 *   u3run_model_version                    once, at load
 *   u3run_model_param                      once per parameter of the case
 *   u3run_model_setup                      once
 *   u3run_model_names                      once
 *   u3run_model_init                       once
 *   u3run_model_pattern                    once, if exported
 *   u3run_model_residuals, u3run_model_jacobian   any number of times, in any
 *                                          order, at any x within the bounds
 *   u3run_model_end                        once, if exported
 *   u3run_model_message                    right after a call that failed,
 *                                          if exported
 * A non-zero IERR from any of them ends the run (the workbench reports the
 * function and the code; exit status 1), and so does U3RUN_PARAM_BAD or
 * U3RUN_PARAM_UNKNOWN from u3run_model_param (exit status 2).
 *
 * Why a call failed: a model that exports u3run_model_message (optional,
 * below) is asked for its reason right after the failing call, and the
 * workbench prints it after the function and the code.  Such a model may also
 * refuse the case from u3run_model_setup with IERR U3RUN_CASE_REFUSED, when a
 * parameter or the block is one that only set-up can judge (a component named
 * by a parameter that the block does not carry, a block of more streams than
 * the model takes): the workbench then refuses the case with the message, as
 * it refuses a bad parameter value (exit status 2, no output written).  A
 * model without u3run_model_message runs as before it: every non-zero IERR is
 * a fault, U3RUN_CASE_REFUSED included.
 */
#ifndef U3RUN_MODEL_H
#define U3RUN_MODEL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The version of this interface.  u3run_model_version must return it.  The
 * optional functions belong to it, u3run_model_message too: a model without
 * one of them is of this version all the same. */
#define U3RUN_MODEL_VERSION 1

/* Kinds of a model parameter (u3run_model_param). */
#define U3RUN_PARAM_NUMBER 1 /* N numbers in VALUES                         */
#define U3RUN_PARAM_TEXT 2   /* N texts of WIDTH characters each in TEXT    */

/* Answers of u3run_model_param. */
#define U3RUN_PARAM_OK 0
#define U3RUN_PARAM_UNKNOWN 1  /* the model has no parameter of that name   */
#define U3RUN_PARAM_BAD 2      /* the model has it, but not with this value */

/* IERR of u3run_model_setup: the case does not fit the model (a model that
 * exports u3run_model_message; its message says why). */
#define U3RUN_CASE_REFUSED (-1)

/* The block as the workbench built it: scalars only (a bind(C) type in
 * Fortran: u3run_block of the module u3run_model, u3run_model.f90).
 * Positions in x: the NYS stream variables first (inlet material, inlet
 * information, outlet material, outlet information streams, in the order of
 * the descriptors), then the model's own NYOWN variables.
 *
 * Signs of information streams in the library's energy balance (U3SRES,
 * U3_EBAL_RES; inlets minus outlets):
 *   sum FT*H (inlets) - sum FT*H (outlets) + Q (inlet heat) - W (inlet work)
 *     - Q (outlet heat) + W (outlet work) = 0.
 * A heat stream's value enters with a plus sign, a work stream's with a minus
 * sign: an inlet work stream of value W takes W out of the block's energy
 * (the value is the work the block delivers), an outlet work stream of value
 * W puts it in.  So an inlet work stream that drives a pump or compressor
 * carries a negative value, e.g. -5.0e5 W for 500 kW of shaft work put in. */
typedef struct u3run_block {
  int64_t nmin;      /* inlet material streams                              */
  int64_t nqin;      /* inlet information streams (heat, work)              */
  int64_t nmout;     /* outlet material streams                             */
  int64_t nqout;     /* outlet information streams                          */
  int64_t nsubst;    /* substreams of the material stream class: 1          */
  int64_t subtype;   /* the substream's type code: 1 (conventional)         */
  int64_t ncomp;     /* components of the problem (NCOMP)                   */
  int64_t nzsub;     /* components of the block (NZSUB of U3SDESC2)         */
  int64_t nys;       /* stream variables (U3SNY)                            */
  int64_t eoform;    /* stream form of every material descriptor: 0
                        component flows, 1 to 3 fractions                   */
  int64_t blkid[2];  /* block ID: 8 characters in two packed words          */
  int64_t kdiag;     /* diagnostic level of the case (0 to 9)               */
  int64_t lovbal;    /* LOGICAL: the case asks for the overall mass balance
                        (U3SEL, U3SRES... take it as LOVBAL)               */
} u3run_block;

/* ---- required -------------------------------------------------------------- */

/* Returns U3RUN_MODEL_VERSION of the header the model was built with; u3run
 * refuses a model whose version differs from its own. */
int64_t u3run_model_version(void);

/* Set-up.  Called once, after the library built the descriptors (U3SDESC2) and
 * before anything else of the run.
 *   BLK       in: the block (copy what you need).
 *   IZSUB     in: (NZSUB) the block's components, ascending indices into the
 *             problem's component list (1..NCOMP), as given to U3SDESC2; the
 *             i-th component variable of every material stream is the flow (or
 *             fraction) of component IZSUB(i).
 *   DESCMIN   in/out: (16, NMIN) inlet material descriptors.
 *   DESCQIN   in/out: (16, NQIN) inlet information descriptors.
 *   DESCMOUT  in/out: (16, NMOUT) outlet material descriptors.
 *   DESCQOUT  in/out: (16, NQOUT) outlet information descriptors.
 *             A model may change a material descriptor's KPH and KODE (phase
 *             and flash specification of U3SXTP's flash, with
 *             U3_MSTRM_SET_KPH and U3_MSTRM_SET_KODE); the workbench uses the
 *             descriptors as they are on return for the rest of the run.
 *   NYOWN     out: the model's own variables, beyond the NYS stream ones (>= 0).
 *   NEQ       out: all equations of the model, the balances it appends with
 *             U3SRES included (>= 0); the solve needs NEQ equations for the
 *             free variables, fixed ones left out.
 *   NZMAX     out: an upper bound of the Jacobian's entries (>= 0): the room
 *             the workbench gives u3run_model_pattern and the numeric layer.
 *   IERR      out: 0; U3RUN_CASE_REFUSED: the case does not fit the model
 *             (u3run refuses the case, exit 2; only with u3run_model_message);
 *             or another code of the model's: a fault, the run stops. */
void u3run_model_setup(const u3run_block *blk, const int64_t izsub[], int64_t descmin[],
                       int64_t descqin[], int64_t descmout[], int64_t descqout[], int64_t *nyown,
                       int64_t *neq, int64_t *nzmax, int64_t *ierr);

/* Names of the model's own variables and of all its equations.
 *   NWORD   in: words per name (u3run passes 12: 48 characters).
 *   VNAMES  out: (NWORD, NYOWN) names of the own variables, blank words on
 *           entry (the stream variables are named by U3SVL, not here).
 *   ENAMES  out: (NWORD, NEQ) names of the equations in their order, blank
 *           words on entry (U3SEL names the stream-set balances).
 *   IERR    out: 0, or a code of the model's. */
void u3run_model_names(const int64_t *nword, int64_t vnames[], int64_t enames[], int64_t *ierr);

/* Initial values, bounds and which variables are fixed; all arrays (NY), NY =
 * NYS + NYOWN.  On entry positions 1..NYS hold what U3SPTX wrote (the streams'
 * values, outlets at the case's estimates; bounds, step bounds and scales of
 * each variable type; inlets fixed, outlets free); positions NYS+1..NY hold x
 * 0, LB -1e10, UB 1e10, SBND 1e10, SCL 1 and FIXED false.  The model writes
 * its own positions and may change the streams' (an outlet's estimate, say).
 * The case's fixed and free lists are applied after this call.
 *   X      in/out: values (the units of the stream variables: kmol/s, J/kmol,
 *          Pa, W; of the model's own: the model's).
 *   LB, UB in/out: lower and upper bounds; the solve keeps x within them.
 *   SBND   in/out: step bounds: the largest change of a variable in the
 *          first Newton step (the step is shortened as a whole to fit); the
 *          solve's trust region starts at them and widens or shrinks them
 *          all in proportion, or with options.step_bounds = "strict" keeps
 *          every step within them.
 *   SCL    in/out: scale factors of the variables (> 0).
 *   FIXED  in/out: LOGICAL, true for a variable that the solve does not move.
 *   IERR   out: 0, or a code of the model's. */
void u3run_model_init(double x[], double lb[], double ub[], double sbnd[], double scl[],
                      int64_t fixed[], int64_t *ierr);

/* Residuals at X.
 *   X     in: (NY) the variables, positions as above.
 *   F     out: (NEQ) the residuals, in the order of the equations' names; the
 *         balances through U3SRES (which appends from its NEQ counter).
 *   IERR  out: 0, or a code of the model's (say, a property that cannot be
 *         evaluated there). */
void u3run_model_residuals(const double x[], double f[], int64_t *ierr);

/* ---- optional ------------------------------------------------------------------
 * A model exports either both of the next two or neither.  Without them the
 * numeric layer serves the model: its pattern with U3NPAT, the column groups
 * with U3VGRP and the Jacobian with U3NJAC, from residuals alone. */

/* The analytic sparsity pattern, independent of x.
 *   NZ          out: the number of entries, at most NZMAX.
 *   IROW, ICOL  out: (NZMAX) equation (1..NEQ) and variable (1..NY) of each
 *               entry, rows in ascending order (U3NU_CHK_PAT reports a
 *               row that decreases); an entry may stand once only; entries
 *               of fixed variables are given too (the solve leaves them out).
 *   IERR        out: 0, or a code of the model's. */
void u3run_model_pattern(int64_t *nz, int64_t irow[], int64_t icol[], int64_t *ierr);

/* The Jacobian's values at X, entry k for the k-th entry of the pattern.
 *   X     in: (NY).
 *   NZ    in: the count that u3run_model_pattern gave.
 *   VJAC  out: (NZ) dF(IROW(k))/dx(ICOL(k)).
 *   IERR  out: 0, or a code of the model's. */
void u3run_model_jacobian(const double x[], const int64_t *nz, double vjac[], int64_t *ierr);

/* The exact Jacobian at X, for `check` only: a model with hand-written
 * derivatives (u3run_model_pattern and u3run_model_jacobian) whose residuals
 * are also written for the AD header exports it with U3RUN_AD_EXACT
 * (u3run_ad.hpp); `check` then compares u3run_model_jacobian with it entry by
 * entry (relative 1e-12) instead of with finite differences.
 *   X          in: (NY).
 *   ROOM       in: the room of IROW, ICOL and VJAC.
 *   NZ         out: the exact pattern's entries (when more than ROOM: the
 *              count needed, IERR non-zero, nothing else written).
 *   IROW, ICOL out: (ROOM) its equations and variables, rows ascending.
 *   VJAC       out: (ROOM) the values, exact to rounding.
 *   IERR       out: 0, or a code of the model's. */
void u3run_model_exact_jacobian(const double x[], const int64_t *room, int64_t *nz, int64_t irow[],
                                int64_t icol[], double vjac[], int64_t *ierr);

/* A parameter of the case ([block.params] in the case file), before set-up;
 * absent: the model takes no parameters, and a case that gives some is refused.
 *   NAME      in: the parameter's name as written in the case (NAME_LEN
 *             characters, case kept).
 *   NAME_LEN  in: its length.
 *   KIND      in: U3RUN_PARAM_NUMBER or U3RUN_PARAM_TEXT.
 *   N         in: the number of values (1 for a single number or text; a list
 *             in the case gives its length, possibly 0).
 *   VALUES    in: (N) the numbers, KIND NUMBER; not to be read otherwise.
 *   TEXT      in: (WIDTH*N) characters, KIND TEXT: value k in characters
 *             (k-1)*WIDTH+1 .. k*WIDTH, blank-padded; not to be read otherwise.
 *   WIDTH     in: the width of each text, the longest value's length (>= 1).
 *   IERR      out: U3RUN_PARAM_OK, U3RUN_PARAM_UNKNOWN or U3RUN_PARAM_BAD; u3run
 *             then refuses the case (exit 2) naming the parameter. */
void u3run_model_param(const char name[], const int64_t *name_len, const int64_t *kind,
                       const int64_t *n, const double values[], const char text[],
                       const int64_t *width, int64_t *ierr);

/* The reason of the call that has just failed (a non-zero IERR, or
 * U3RUN_PARAM_BAD or U3RUN_PARAM_UNKNOWN from u3run_model_param); u3run calls
 * it then, and only then, before any other call of the model.
 *   TEXT      out: (TEXT_LEN) the reason, blank-padded, as one line for a
 *             user: what is wrong and, where it helps, what would do (say,
 *             "reactant 'XYLENE' is not one of the block's components:
 *             BENZENE, TOLUENE"); blanks on entry, which say nothing.  u3run
 *             prints it as it stands, never as a format; the text ends at the
 *             first NUL if there is one, and any other control character is
 *             shown as a blank.
 *   TEXT_LEN  in: its length (u3run passes 512); a longer reason is cut. */
void u3run_model_message(char text[], const int64_t *text_len);

/* The end of the run: release what the model holds.  Called once after the
 * last evaluation whenever u3run_model_setup was called, also after a fault. */
void u3run_model_end(void);

/* ---- services of the workbench, for a model ------------------------------------
 * Resolved from the u3run process.  The component-flow form has no
 * temperature variable: these give the relation between temperature and molar
 * enthalpy of a mixture by the stand-in's thermodynamics (ideal gas and ideal
 * vapour-liquid equilibrium, the same that U3SPTX and U3SXTP's flash use), so
 * that a model can state a temperature-dependent equation. */

/* Molar enthalpy of a mixture at temperature and pressure.
 *   NZ     in: the number of amounts, NZSUB of the block.
 *   FLOWS  in: (NZ) amounts of the block's components in the order of IZSUB
 *          (kmol/s, or any amounts in proportion; not all zero, none negative).
 *   T      in: temperature, K (> 0).
 *   P      in: pressure, Pa (> 0).
 *   H      out: molar enthalpy of the equilibrium state, J/kmol, relative to
 *          the ideal gas at 298.15 K.
 *   IERR   out: 0; 1 for an argument out of range (H then 0); 2 when the
 *          equilibrium was not found to full accuracy (H the nearest). */
void u3run_molar_enthalpy(const int64_t *nz, const double flows[], const double *t,
                          const double *p, double *h, int64_t *ierr);

/* Temperature of a mixture at pressure and molar enthalpy: the inverse of
 * u3run_molar_enthalpy.  Arguments as there; H in, T and VFRAC out: the
 * temperature in K and the vapour fraction (moles of vapour per mole). */
void u3run_temperature(const int64_t *nz, const double flows[], const double *p, const double *h,
                       double *t, double *vfrac, int64_t *ierr);

/* ---- services with derivatives ----------------------------------------------
 * Of the same version as the rest: a model that does not call them runs as
 * before, and one that calls them needs a u3run that has them (an older one
 * refuses to load it: dlopen names the missing service).  The
 * thermodynamics are those of u3run_molar_enthalpy (described in
 * docs/thermodynamics.md); the derivatives are analytic, of the very values
 * returned.  The phases taken: */
#define U3RUN_PHASE_EQUILIBRIUM 0 /* vapour and liquid in equilibrium         */
#define U3RUN_PHASE_VAPOUR 1      /* the vapour only, whatever T and P      */
#define U3RUN_PHASE_LIQUID 2      /* the liquid only, whatever T and P      */
/* In equilibrium the derivatives jump where a phase appears: at the bubble
 * and dew points.  The state exactly at the bubble point (sum z_i K_i = 1)
 * is the liquid, and exactly at the dew point (sum z_i / K_i = 1) the vapour
 * (as U3SXTP's flash finds them), and the
 * derivatives returned there are that phase's: one-sided, those of the
 * liquid (from the lower temperatures) at the bubble point, those of the
 * vapour (from the higher temperatures) at the dew point.  Neither phase's
 * enthalpy depends on P, so dH/dP is 0 in one phase; in the two-phase region
 * a rise of P condenses vapour and dH/dP < 0.  The derivatives by the
 * amounts are those of the molar (intensive) quantity with the other amounts
 * held: per unit of FLOWS (J/kmol per kmol/s for flows in kmol/s), and they
 * sum to 0 weighted by FLOWS. */

/* Molar enthalpy at T and P, as u3run_molar_enthalpy, with its derivatives.
 *   NZ, FLOWS, T, P   in: as in u3run_molar_enthalpy.
 *   PHASE  in: U3RUN_PHASE_EQUILIBRIUM, _VAPOUR or _LIQUID.
 *   H      out: molar enthalpy, J/kmol (U3RUN_PHASE_EQUILIBRIUM: the value of
 *          u3run_molar_enthalpy, to its last bits).
 *   DHDT   out: dH/dT, J/(kmol K), at fixed P and FLOWS.
 *   DHDP   out: dH/dP, J/(kmol Pa), at fixed T and FLOWS.
 *   DHDN   out: (NZ) dH/dFLOWS(i), at fixed T, P and the other flows.
 *   VFRAC  out: the vapour fraction (1 for _VAPOUR, 0 for _LIQUID).
 *   IERR   out: as in u3run_molar_enthalpy (1: all outputs 0). */
void u3run_molar_enthalpy_d(const int64_t *nz, const double flows[], const double *t,
                            const double *p, const int64_t *phase, double *h, double *dhdt,
                            double *dhdp, double dhdn[], double *vfrac, int64_t *ierr);

/* Temperature at P and molar enthalpy, with its derivatives: the inverse of
 * u3run_molar_enthalpy_d in the same PHASE, to full accuracy.
 *   T      out: temperature, K.   VFRAC  out: vapour fraction.
 *   DTDH   out: dT/dH, K kmol/J, at fixed P and FLOWS (0 for a pure
 *          component between its bubble and dew enthalpies: there H moves
 *          the vapour fraction, not T).
 *   DTDP   out: dT/dP, K/Pa, at fixed H and FLOWS (0 in one phase).
 *   DTDN   out: (NZ) dT/dFLOWS(i), at fixed P, H and the other flows.
 *   IERR   out: as in u3run_temperature (1: all outputs 0).
 * An enthalpy exactly at the bubble (dew) point's is the liquid (vapour)
 * there, with that phase's derivatives, as above. */
void u3run_temperature_d(const int64_t *nz, const double flows[], const double *p,
                         const double *h, const int64_t *phase, double *t, double *vfrac,
                         double *dtdh, double *dtdp, double dtdn[], int64_t *ierr);

/* Vapour pressures of the block's components at T, for Raoult's law.
 *   NZ      in: NZSUB of the block.
 *   T       in: temperature, K (10 to 5000).
 *   PSAT    out: (NZ) vapour pressure of each component, Pa, in the order of
 *           IZSUB, from the Antoine set and its continuation that the flash
 *           uses (docs/thermodynamics.md).
 *   DPSATDT out: (NZ) dPSAT/dT, Pa/K.
 *   IERR    out: 0; 1 for an argument out of range (outputs 0); 2 when T
 *           lies below every Antoine set of a component (extrapolated). */
void u3run_vapour_pressure(const int64_t *nz, const double *t, double psat[], double dpsatdt[],
                           int64_t *ierr);

#ifdef __cplusplus
}
#endif

#endif /* U3RUN_MODEL_H */
