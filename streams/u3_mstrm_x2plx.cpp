// U3_MSTRM_X2PLX: a material stream's variables in x back into its vector, with its flash.
//
// The flash is the engine's, as the descriptor's KODE says; a stream of a
// block (a block ID in the descriptor) goes to the engine's own transfer.
#include <algorithm>
#include <cstdint>

#include "base/message.hpp"
#include "descriptors.hpp"
#include "plex_arg.hpp"
#include "msidx.hpp"
#include "mstrm.hpp"
#include "stream_report.hpp"
#include "subset_maps.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

namespace {

// The word of the library handed three times to the engine's own transfer.
fint engine_transfer_word = 0;

// The engine's own transfer of a stream that belongs to a block: called
// with this call's seven arguments and the library's word three times, when
// the engine has it.
void hand_over(const fint *desc, double *svec, const fint *nsubst, const fint *subpos,
               const fint *subtype, const double *x, const fint *flopt) {
  static constexpr char kModule[] = "XKUSER3";
  static constexpr char kEntry[] = "U3_MSTRM_X2PLX_2";
  fint istat = 1, iaddr = 0;
  DMS_FINDFUN(kModule, kEntry, &istat, &iaddr, sizeof kModule - 1, sizeof kEntry - 1);
  if (iaddr == 0) return;
  auto arg = [](const auto *p) { return const_cast<void *>(static_cast<const void *>(p)); };
  DMS_DOCALL_10(&iaddr, arg(desc), svec, arg(nsubst), arg(subpos), arg(subtype), arg(x),
                arg(flopt), &engine_transfer_word, &engine_transfer_word, &engine_transfer_word);
}

void bad_kode_message(fint kode) {
  const std::string code = "Kode = " + i3_field(kode);
  stream_message(3, 3, {"ERROR in USER3 stream utilities (u3_mstrm_x2plx):",
                        "      Bad KODE in call to stream flash.", "", code});
}

void outcome_message(fint r) {
  if (r == 1) {
    stream_message(3, 2, {"ERROR in USER3 stream utilities (u3_mstrm_x2plx):",
                          "Stream flash calculation did not converge."});
  } else if (r >= 2) {
    stream_message(r, 1, {"Problem in USER3 stream utilities (u3_mstrm_x2plx):",
                          "Stream flash calculation may not be reliable."});
  }
}

// The flash F of the stream vector for KODE 1, 2 or 4 at its temperature
// and pressure; any other KODE gets the bad-code message and no flash.  The
// vector may lie in the plex: its address is taken after the work areas are.
// Returns false when the flash was skipped for want of a work area (the
// engine is then told of an unreliable flash).
bool flash(const StreamFlash &f, const PlexRef<double> &svec) {
  const fint kode = f.kode, kph = f.kph;
  const double t = f.t, p = f.p;

  fint lrwork = 0, liwork = 0, l3 = 0, l4 = 0, l5 = 0;
  DMS_STRETN(&lrwork, &liwork, &l3, &l4, &l5);
  const fint rbase = RTO_DMALLOC(&lrwork);
  const fint ibase = RTO_IMALLOC(&liwork);

  fint status = 0;
  bool flashed = true;
  if (kode != 1 && kode != 2 && kode != 4) {
    bad_kode_message(kode);
  } else if (rbase != 0 && ibase != 0) {
    // Without both work areas there is no flash: handed index 0 it would
    // write plex words that are not its own.
    const double missr = rword(PPEXEC_USER, 1);
    double spec[3] = {};
    switch (kode) {
      case 1: spec[0] = p; spec[1] = 0.0; spec[2] = t; break;
      case 2: spec[0] = t; spec[1] = p; spec[2] = missr; break;
      default: spec[0] = t; spec[1] = 0.0; spec[2] = p; break;
    }
    const fint kode_copy = kode, kph_copy = kph;
    const fint nphase = kph != 0 ? 1 : 2;
    const fint maxit = 30, iopt1 = 0, iopt2 = 1;
    const double tol = 1.0e-4;
    const fint kdiag = cword(PPEXEC_USER, 7), kdiag2 = cword(PPEXEC_USER, 8);
    // The addresses of the vector and the work areas are taken now: nothing
    // allocates after.
    FLSH_FLASH(svec.get(), &f.nsubst, &f.subpos, &f.subtype, &f.flopt, &kode_copy, &nphase,
               &kph_copy,
               &maxit, &tol, &spec[0], &spec[1], &spec[2], &kdiag, &kdiag2, &iopt1, &iopt2,
               &B(rbase), &IB(ibase), &status);
  } else {
    // The old temperature, fractions and density stay: an unreliable flash.
    status = 2;
    flashed = false;
  }
  if (rbase != 0) RTO_DFREE(&rbase);
  if (ibase != 0) RTO_IFREE(&ibase);

  const fint iopt = 0;
  outcome_message(FLSH_FLSTAT(&iopt, &status));
  return flashed;
}

// The flows written and their mass, summed.
struct Sums {
  double flow = 0.0, mass = 0.0;
};

// The flows of every component into FLOWS (component c's at FLOWS[c-1]): of
// a component of the subset as FLOW makes it of the component's position
// in the subset, 0 for the others (also those beyond the map's own count).
// The map and the molecular weights are read through one view: nothing
// here calls the engine.  A template on FLOW, so that the loop of each
// form has no test of the form in it.
//
// A block of components at their own positions (entries c .. c + 7 for
// components c .. c + 7) takes the flows without a test per component, in
// the same order: the sums' rounding is the same either way.
template <class Flow>
Sums put_flows(double *flows, const msidx::SubsetMap &map, Flow flow) {
  constexpr fint kBlock = 8;
  const fint ncomp = cword(DMS_NCOMP, 1);
  const fint kmw = cword(DMS_IPOFF1, 306);
  const fint mapped = std::min(ncomp, map.mapped);
  const PlexView plex;
  Sums sum;
  auto put = [&](fint c, fint j) {
    const double f = j > 0 ? flow(j) : 0.0;
    flows[c - 1] = f;
    sum.flow += f;
    sum.mass += f * plex.B(kmw + c);
  };
  fint c = 1;
  for (; c + kBlock - 1 <= mapped; c += kBlock) {
    const fint *pos = &plex.IB(map.entry1 + c - 1);
    fint off = 0;
    for (fint k = 0; k < kBlock; ++k) off |= pos[k] ^ (c + k);
    if (off == 0) {
      for (fint k = 0; k < kBlock; ++k) {
        const double f = flow(c + k);
        flows[c + k - 1] = f;
        sum.flow += f;
        sum.mass += f * plex.B(kmw + c + k);
      }
    } else {
      for (fint k = 0; k < kBlock; ++k) put(c + k, pos[k]);
    }
  }
  for (; c <= ncomp; ++c) put(c, c <= mapped ? plex.IB(map.entry1 + c - 1) : -1);
  return sum;
}

// The whole component list in order: component c's flow is FLOW(c), the
// variable at c's own position.  The same words, sums and order of terms as
// put_flows with such a map.
template <class Flow>
Sums put_all(double *flows, fint ncomp, Flow flow) {
  const fint kmw = cword(DMS_IPOFF1, 306);
  const PlexView plex;
  Sums sum;
  for (fint c = 1; c <= ncomp; ++c) {
    const double f = flow(c);
    flows[c - 1] = f;
    sum.flow += f;
    sum.mass += f * plex.B(kmw + c);
  }
  return sum;
}

// The flows of every component into FLOWS, as FLOW makes them of a
// component's position in the subset: in one run when the map is the whole
// component list in order, else component by component.
template <class Flow>
Sums put(const SubsetMaps::Found &found, double *flows, fint ncomp, Flow flow) {
  return found.whole ? put_all(flows, ncomp, flow) : put_flows(flows, found.map, flow);
}

}  // namespace

StreamFlash mstrm_x2plx_transfer(const fint *desc, double *svec_, const fint *nsubst,
                                 const fint *subpos, const fint *subtype, const double *x_,
                                 const fint *flopt, SubsetMaps &maps) {
  if (dword(desc, mdesc::kBLKID) != 0 || dword(desc, mdesc::kBLKID + 1) != 0) {
    hand_over(desc, svec_, nsubst, subpos, subtype, x_, flopt);
    maps.forget();
    return {};
  }
  if (!mstrm_is_conven(*nsubst, subtype)) {
    maps.forget();  // its message
    return {};
  }

  // The position map, read in place in its bead before the flash's work
  // areas are taken.
  const fint ncomp = cword(DMS_NCOMP, 1);
  const SubsetMaps::Found &found = maps.of(desc, ncomp);
  const msidx::SubsetMap &map = found.map;
  if (!map.resolves()) {
    inconsistency({"!! u3_mstrm_x2plx: ", "invalid component subset"});
    return {};
  }
  // The stream vector's words begin at SUBPOS(1).
  if (subpos[0] < 1) {
    inconsistency({"!! u3_mstrm_x2plx: ", "invalid substream position"});
    return {};
  }

  const farray<double> svec{svec_};
  const farray<const double> x{x_};
  const fint n = subpos[0];
  const fint s = n + ncomp;  // the state's words
  const MstrmLayout l = mstrm_layout(desc);

  const double h = x(l.h());
  const double p = x(l.p());
  // The component-flow form carries no temperature: the stored one.
  const double t = l.fraction ? x(l.t()) : svec(s + DMS_SV_T);

  // No engine call from here to the flash.
  const double *const first = &x(l.comp(1));
  const Sums sum =
      l.fraction
          ? put(found, svec_ + n - 1, ncomp,
                [first, ft = x(l.ft())](fint j) { return ft * first[j - 1]; })
          : put(found, svec_ + n - 1, ncomp, [first](fint j) { return first[j - 1]; });
  const double fsum = sum.flow, msum = sum.mass;
  // The total flow is the sum of the flows written, not x's total flow.
  svec(s + DMS_SV_FT) = fsum;
  svec(s + DMS_SV_P) = p;
  const double mw = fsum > 0.0 ? msum / fsum : 1.0;
  svec(s + DMS_SV_HMASS) = h / mw;

  if (dword(desc, mdesc::kKODE) <= 0) return {};  // no flash: the temperature stays
  // What the flash is made of is copied: the descriptor and the
  // one-substream arguments may lie in the plex, which the flash's work
  // areas may move.
  const fint sid[2] = {dword(desc, mdesc::kID), dword(desc, mdesc::kID + 1)};
  maps.forget();  // the lookup of the stream
  return {dword(desc, mdesc::kKODE), dword(desc, mdesc::kKPH), DMS_FISTRM(sid), s + DMS_SV_LEN - 1,
          *nsubst, n, subtype[0], *flopt, t, p};
}

void mstrm_flash(const StreamFlash &f, const PlexRef<double> &svec) {
  if (f.kode <= 0) return;
  if (!flash(f, svec))
    inconsistency({"!! u3_mstrm_x2plx: ", "no work area for the flash; the stream is not flashed"});
}

void mstrm_x2plx(const fint *desc, double *svec, const fint *nsubst, const fint *subpos,
                 const fint *subtype, const double *x, const fint *flopt) {
  // One stream: its map is read by the per-component loop, which moves
  // blocks of components at their own positions as fast as one run, rather
  // than compared with the whole list first.
  SubsetMaps maps(false);
  const StreamFlash f = mstrm_x2plx_transfer(desc, svec, nsubst, subpos, subtype, x, flopt, maps);
  // The vector may be the stream's own data in the engine's storage, which
  // the flash's work areas may move.
  if (f.kode > 0) mstrm_flash(f, PlexRef<double>::in_stream(svec, f.istrm, f.nwords));
}

}  // namespace u3

extern "C" void U3_MSTRM_X2PLX(const int64_t desc[16], double svec[], const int64_t *nsubst,
                               const int64_t subpos[], const int64_t subtype[], const double x[],
                               const int64_t *flopt) try {
  u3::mstrm_x2plx(desc, svec, nsubst, subpos, subtype, x, flopt);
} catch (...) {
  u3::escaped("U3_MSTRM_X2PLX");
}
