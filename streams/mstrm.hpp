// mstrm.hpp: the material stream accessors in the library's core: the
// values of a stream's variables in x, their variable type codes, the rule
// of their bounds and scales, and the routines behind the U3_MSTRM_ exports
// that the stream-set operations and the balances call.  Each of those is
// defined beside its export, in the file named after it.  Where the
// variables lie is the stream layout's (stream_layout.hpp).
//
// Nothing here checks I against NZC or a position against the length of x:
// the caller keeps both in range.
#ifndef U3_STREAMS_MSTRM_HPP
#define U3_STREAMS_MSTRM_HPP

#include <array>
#include <vector>

#include "plex_arg.hpp"
#include "stream_layout.hpp"
#include "subset_maps.hpp"

namespace u3 {

// Variable type codes of a material stream's variables (EO framework).
namespace vtype {
inline constexpr fint molar_flow = 11;
inline constexpr fint molar_enthalpy = 6;
inline constexpr fint pressure = 20;
inline constexpr fint temperature = 22;
inline constexpr fint molar_volume = 43;
inline constexpr fint mole_fraction = 85;
}  // namespace vtype

// Values in x (1-based).
inline double mstrm_ft(const fint *desc, const double *x) { return x[mstrm_kft(desc) - 1]; }
inline double mstrm_h(const fint *desc, const double *x) { return x[mstrm_kh(desc) - 1]; }
inline double mstrm_p(const fint *desc, const double *x) { return x[mstrm_kp(desc) - 1]; }

// Molar flow of the I-th component: total flow times the fraction in the
// fraction form, the component's flow variable otherwise.
inline double mstrm_fi(const MstrmLayout &l, const double *x, fint i) {
  if (l.fraction) return x[l.ft() - 1] * x[l.comp(i) - 1];
  return x[l.comp(i) - 1];
}
inline double mstrm_fi(const fint *desc, const double *x, fint i) {
  return mstrm_fi(mstrm_layout(desc), x, i);
}

// Number of component flows of a stream class of NSUBST substreams:
// NCOMP for each substream of type 1 or 2, the second list's count for
// type 3.  A substream of any other type adds nothing and is reported as
// an inconsistency on standard output.
fint class_ncf(fint nsubst, const fint *subtype);

// ---- bounds, step bounds and scales ---------------------------------------

// One setting of every variable of a material stream into the caller's
// array A at their positions.  In the fraction form every one of the NZC + 5
// variables gets FRACTION_FORM; in the component-flow form the component and
// total flows get F, the enthalpy H and the pressure P.
inline void put_settings(const fint *desc, double f, double h, double p, double fraction_form,
                         double *a) {
  const farray<double> v{a};
  const MstrmLayout l = mstrm_layout(desc);
  if (l.fraction) {
    for (fint k = l.kf; k <= l.last(); ++k) v(k) = fraction_form;
    return;
  }
  for (fint i = 1; i <= l.nzc; ++i) v(l.comp(i)) = f;
  v(l.ft()) = f;
  v(l.h()) = h;
  v(l.p()) = p;
}

// Lower bounds, upper bounds, step bounds and scales (U3_MSTRM_LB, _UB,
// _SBND, _SCL): the flow, enthalpy and pressure values given, and in the
// fraction form -1e20, 1e20, 2e20 and 1 for every variable.
void mstrm_lb(const fint *desc, double flb, double hlb, double plb, double *lb);
void mstrm_ub(const fint *desc, double fub, double hub, double pub, double *ub);
void mstrm_sbnd(const fint *desc, double fsb, double hsb, double psb, double *sbnd);
void mstrm_scl(const fint *desc, double fscl, double hscl, double pscl, double *scl);

// Default bounds and step bounds of the flow, enthalpy and pressure variables
// (U3_MSTRM_DEFBOUNDS), from the total flows and pressures of the N material
// streams of DESCS in x, or from the scales when N is 0.
struct DefaultBounds {
  double flb, hlb, plb, fub, hub, pub, fsb, hsb, psb;
};
DefaultBounds mstrm_defbounds(fint n, const fint *descs, const double *x, double fscl,
                              double hscl, double pscl);

// ---- variable attribute words ---------------------------------------------

// The variable type codes of the stream's variables (U3_MSTRM_PTYPE).
void mstrm_ptype(const fint *desc, fint *vattr);
// Every variable of the stream marked fixed (U3_MSTRM_FIX).
void mstrm_fix(const fint *desc, fint *vattr);

// ---- transfers and names ----------------------------------------------------

// The warnings of transfers into x for the components outside the subset
// that flow, noted in order and issued once every caller's array of the
// transfers is written: a message may move the plex, in which those arrays
// may lie.
class OutsideWarnings {
 public:
  void note(const std::array<fint, 2> &sid, fint component);
  bool empty() const { return held_.empty(); }
  void issue() const;

 private:
  struct Held {
    std::array<fint, 2> sid;
    fint component;
  };
  std::vector<Held> held_;
};

// The stream's vector SVEC into its variables in x (U3_MSTRM_PLX2X); SUBPOS
// as the engine gives it.  Its warnings are issued after x is written.
void mstrm_plx2x(const fint *desc, const double *svec, const fint *subpos, double *x);
// The same, with the warnings noted in WARNINGS for the caller to issue,
// and the subset's map taken from MAPS: one lookup for the streams of one
// call.
void mstrm_plx2x(const fint *desc, const double *svec, const fint *subpos, double *x,
                 OutsideWarnings &warnings, SubsetMaps &maps);

// The stream's variables in x back into SVEC, completed by the engine's flash
// (U3_MSTRM_X2PLX).  NSUBST, SUBPOS, SUBTYPE and FLOPT are the caller's
// arguments, handed on to the engine as they are.
void mstrm_x2plx(const fint *desc, double *svec, const fint *nsubst, const fint *subpos,
                 const fint *subtype, const double *x, const fint *flopt);

// The flash that the transfer of a stream's variables leaves, with what it
// is made of, copied: the stream, the NWORDS words of its vector up to the
// state's end, the descriptor's KODE (0 or below: no flash) and KPH, the
// one-substream arguments and the temperature and pressure.
struct StreamFlash {
  fint kode = 0, kph = 0, istrm = 0, nwords = 0;
  fint nsubst = 0, subpos = 0, subtype = 0, flopt = 0;
  double t = 0.0, p = 0.0;
};
// mstrm_x2plx without its flash (a stream of a block goes to the engine's
// own transfer, and leaves none): the flash it leaves.  No engine call that
// may move the plex, but for that hand-over and the stream-class message.
// The subset's map comes from MAPS, which is told of each engine call.
StreamFlash mstrm_x2plx_transfer(const fint *desc, double *svec, const fint *nsubst,
                                 const fint *subpos, const fint *subtype, const double *x,
                                 const fint *flopt, SubsetMaps &maps);
// That flash of the vector SVEC holds.
void mstrm_flash(const StreamFlash &f, const PlexRef<double> &svec);

}  // namespace u3

#endif  // U3_STREAMS_MSTRM_HPP
