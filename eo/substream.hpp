// substream.hpp: one substream of a stream in the engine's storage moved to
// and from a material stream's variables in the EO vector, in either
// composition basis; the values of heat and work streams; a stream's
// variables copied onto another's; and the warning for flow in a component
// that the vector does not carry.
//
// A substream begins at word SUBPOS of the stream's data (located by
// SHS_LOCATS); with NCOMP components its words are, from its first:
//   1..NCOMP       molar flow of each component
//   NCOMP+1        total molar flow
//   NCOMP+2, +3    temperature, pressure
//   NCOMP+4        mass enthalpy
//   NCOMP+5..+7    three further properties (reset to missing when the mass
//                  flow written back is negligible)
//   NCOMP+8, +9    mass density, molecular weight
// (DMS_SV_FT... of u3host.h number the same words from NCOMP+1.)
//
// The vector's layout by composition basis, from the stream's first variable:
//   flow basis (1):     component flows 1..n, total flow, molar enthalpy, pressure
//   fraction basis (2): total flow, temperature, pressure, molar enthalpy,
//                       molar volume, fractions 1..n
// IMAP(u) is component u's place among the n carried components (1..n, no
// place given twice), or 0 or less when the vector does not carry it.
//
// A stored value at or above the missing value (word 1 of DMS_RGLOB) counts
// as missing; word 2 is the flow tolerance of the vector-to-plex direction.
#ifndef U3_EO_SUBSTREAM_HPP
#define U3_EO_SUBSTREAM_HPP

#include <string_view>

#include "u3frame.hpp"

namespace u3::eo {

// Composition bases.
inline constexpr fint kFlowBasis = 1;
inline constexpr fint kFractionBasis = 2;

// A substream type whose molecular weight is 1 and is not averaged.
inline constexpr fint kUnitWeightType = 3;

// Flows and totals up to this count as zero.
inline constexpr double kZeroFlow = 1.0e-12;

// Number of scalar variables before the fractions in the fraction basis.
inline constexpr fint kFractionHead = 5;

// What a transfer is given, the scalars copied at the boundary.  SUBPOS
// (and, vector to plex, SUBTYPE) are the caller's arrays, of which element
// ISUB is used; IMAP the caller's map of NCOMP elements.
struct Substream {
  fint block;            // for messages only (PDF_BLK_ID, PDFBLK_INQ_KDIAG)
  fint stream;           // as SHS_LOCATS takes it
  const fint *subpos;    // start words
  const fint *subtype;   // type codes (not read by the plex-to-vector direction)
  fint isub;             // the element of SUBPOS and SUBTYPE used, from 1
  fint basis;
  fint ncomp;
  const fint *imap;
};

// The substream into X (U3_MSTRM_P2X and U3_MSTRM_P2X_GIVENSUBSIDX).  In
// the fraction basis NFRAC gets the number of fractions placed; in the flow
// basis it is left as it is.
void substream_p2x(const Substream &s, fint *nfrac, double *x);

// X into the substream (U3_MSTRM_X2P and U3_MSTRM_X2P_GIVENSUBSIDX).  A
// fraction-basis stream taken as empty keeps the vector's temperature and
// pressure only when TP_AT_ZERO_FLOW.
void substream_x2p(const Substream &s, const double *x, bool tp_at_zero_flow);

// The value of a heat stream, the two of a work stream, from the engine's
// storage into X (U3_MSTRM_P2X_INFO) or back (U3_MSTRM_X2P_INFO); nothing
// for a stream of any other class.
void info_p2x(fint stream, double *x);
void info_x2p(fint stream, const double *x);

// DFROM's variables onto DTO's in X, except those of DTO fixed in VATTR
// (U3_MSTRM_COPY).
void mstrm_copy(const fint *dfrom, const fint *dto, double *x, const fint *vattr);

// The warning for flow CFLOW of component ICOMP when it is above the zero
// flow (U3_MSTRM_HAS_ZCFLOW).
void has_zcflow(fint icomp, double cflow, std::string_view blkid, std::string_view sid,
                fint kdiag);

// The warning itself: in stream SID of block BLKID, component CID flows,
// though the vector does not carry it.  The IDs are taken without their
// trailing blanks.
void warn_uncarried_flow(fint kdiag, std::string_view sid, std::string_view blkid,
                         std::string_view cid);

}  // namespace u3::eo

#endif  // U3_EO_SUBSTREAM_HPP
