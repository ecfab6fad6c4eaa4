// u3host_problem.hpp: stating a flowsheet problem to the engine stand-in:
// components with their data, component groups, streams with their states,
// blocks; and the stand-in's own thermodynamics, so that tests can check
// what a flash wrote.
#ifndef U3HOST_PROBLEM_HPP
#define U3HOST_PROBLEM_HPP

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "u3host.hpp"

namespace u3host {

// ---- components -------------------------------------------------------------

// Pure-component data (SI units: kg/kmol, K, Pa, J/kmol...), read from the
// bundled data files (data/components.csv, data/antoine.csv), or given by a
// caller for one problem (ComponentSpec below).
struct ComponentData {
  std::string name;     // as in the data files, e.g. "water"
  double mw = 0;        // kg/kmol
  double tb = 0;        // normal boiling point, K (0 when none)
  double dhvap = 0;     // heat of vaporisation at tb, J/kmol (0 when none)
  double rho_liq = 0;   // liquid density, kg/m3 (0 when not known: the flash
                        // then takes 1000 kg/m3, propane's case)
  // Vapour pressure in Pa at T (K), from the Antoine set that covers T (the
  // narrowest of those that do).  Beyond the sets, the nearest set is
  // continued from its end in the Clausius-Clapeyron form (ln P linear in
  // 1/T, with the slope of the set there): smooth, positive at any T > 0,
  // and without the pole of the Antoine form, so that a non-condensable
  // component far above its sets gets a large vapour pressure and stays in
  // the vapour.
  double psat(double t) const;
  // d ln psat / dT, 1/K, of the same set at T (its Antoine form inside the
  // set, the Clausius-Clapeyron continuation beyond it).
  double dlnpsat_dt(double t) const;
  // True when T lies below every Antoine set (an extrapolation the flash
  // reports as doubtful).
  bool below_antoine(double t) const;
  // Ideal-gas molar heat capacity, J/(kmol K), and enthalpy relative to the
  // ideal gas at 298.15 K, J/kmol.  A Shomate fit is used over its range,
  // extended down to 298.15 K when it starts above it (water's fit gives
  // 33.59 J/(mol K) there against 33.60 tabulated); beyond, the heat
  // capacity stays at its value at the nearer end.
  double cp_ig(double t) const;
  double h_ig(double t) const;
  // The heat of vaporisation the flash uses, J/kmol: dhvap, or where the
  // data have none (carbon dioxide) the Clausius-Clapeyron value of the
  // highest Antoine set at its upper end.  Taken as independent of T.
  double latent() const;
  struct Antoine { double a, b, c, tmin, tmax; };
  std::vector<Antoine> antoine;   // log10(P/bar) = a - b/(T + c)
  bool shomate = false;
  double cp[5] = {};              // J/(mol K): Shomate A..E, or cp[0] constant
  double cp_tmin = 0, cp_tmax = 0;  // range of the Shomate fit, K
};
// The directory of the data files: $U3HOST_DATA_DIR when set and not empty;
// else the installed copy (share/u3util/data under the prefix the library is
// installed in, found from where the library was loaded); else the data of
// the source tree the stand-in was built from.  The files are read once, at
// the first use of component data; a directory without them is reported
// then (std::runtime_error naming the path), never replaced by another.
std::string data_directory();
// The data of a component by its name in the data files (case-insensitive);
// std::invalid_argument for a name the files do not have.
const ComponentData &component_data(std::string_view name);

// What is wrong with a component's data given by a caller: the field, named
// as in ComponentData ("mw", "tb", "dhvap", "rho_liq", "antoine" for the
// list, "antoine[2].tmin" for a field of a set, counted from 1, "cp[1]"
// for a coefficient, counted from 1, "cp_tmin", "cp_tmax"), and a phrase.
struct DataFault {
  std::string field;
  std::string what;
};
// The first fault of data D, in the order of the fields above; none when
// the stand-in can work on them as on bundled data: mw finite and > 0; tb,
// dhvap and rho_liq finite and >= 0 (0: none, as in the data files); at
// least one Antoine set, each with finite a, b > 0 and c, and 0 < tmin <
// tmax with tmin + c > 0 (the form has its pole at T = -c); a heat
// capacity: a constant cp[0] > 0, or the five finite Shomate coefficients
// with 0 < cp_tmin < cp_tmax (the fit divides by T).  The name is not
// looked at.
std::optional<DataFault> component_data_fault(const ComponentData &d);

// The problem's conventional components: IDs (at most 8 characters), each
// with its data: either by name in the data files (data_name; empty: the
// ID, lower-cased), or given (data, with data_name empty; its name, when
// empty, becomes the ID lower-cased).  Given data are the problem's own
// copy, kept while the components are the problem's, and are not known to
// component_data(): they shadow no bundled component.  Sets what
// set_components() sets, and the molecular weights (word 306 of
// DMS_IPOFF1), and the conventional component table (word 1 of DMS_PPCTBL),
// entry k being component k.  An ID that is not 1 to 8 characters or is
// given twice, a data name the files do not have, a component with both a
// data name and data, or data with a fault (component_data_fault; the
// message names the ID and the field) throws std::invalid_argument before
// anything changes.  The flash, the thermodynamics below and the engine's
// services work on these components while they are the problem's (until
// set_components() or reset() states others), given data exactly as
// bundled ones.
struct ComponentSpec {
  std::string id;
  std::string data_name;
  std::optional<ComponentData> data = std::nullopt;
};
void set_problem_components(const std::vector<ComponentSpec> &components);
// The data of the problem's components in their order, while they are the
// problem's (empty otherwise).
std::vector<const ComponentData *> problem_components();

// A component group: its ID and its signed entries (e > 0: entry e of the
// conventional table; e < 0: entry -e of the second list's table), for
// substream MIXED unless another substream name is given.  The entries are
// kept as given (also invalid ones, for tests of their handling), in an
// engine table that SHS_LOGRP finds; a group of the same ID and substream
// is replaced.
void add_group(std::string_view id, const std::vector<std::int64_t> &entries,
               std::string_view substream = "MIXED");

// Lookup-failure injection: the K-th SHS_LOGRP call from now (1 = the next)
// answers that there is no such group (G and N 0), whatever groups exist.
// 0 turns it off; reset() too.  With K = 2 a routine that first asks
// whether a group exists and then looks it up again sees it vanish between
// the two.
void fail_group_lookup_at(std::int64_t k);

// The components of the second list (set_second_list() in u3host.hpp) also
// get their component table (word 2 of DMS_PPCTBL), entry l being
// component l of that list.

// ---- streams and blocks --------------------------------------------------------

// IDs of streams and blocks are 1 to 8 characters, compared exactly; the
// set-up functions throw std::invalid_argument for other IDs, for an ID
// already in use and for data that do not fit, std::runtime_error when the
// plex refuses an allocation.  The engine's services never throw.
//
// A stream is a stream bead (INTEGER, 10 words; its number is the stream
// number): word 1 the class (1 material, 2 heat, 3 work, 4 other), word 2
// the number of its data bead (REAL), words 6-7 the ID, word 9 the number
// of its class bead.  A class bead (INTEGER, 8 words, one per class): word
// 3 the class name's first four characters ("CONV", "HEAT", "WORK",
// "LOAD"), word 8 1 for the information classes, 0 for the material class.
// SHS_LOCATS and DMS_LOCATM locate both beads at each call.

enum class StreamClass { material, heat, work, other };

// A material stream's state: component molar flows (kmol/s, one per
// conventional component), temperature (K) and pressure (Pa).  The
// stand-in completes it with a TP flash (enthalpy, phase fractions,
// density, molecular weight); without component data (set_components()
// instead of set_problem_components()) those words are 0.
struct MaterialState {
  std::vector<double> flows;
  double t = 298.15;
  double p = 101325.0;
};

// Stream vectors of material streams are LSVEC = NCOMP + DMS_SV_LEN + 3 =
// NCOMP + 12 REAL words; the substream starts at word 1.  Words (n = 1):
// 1..NCOMP component flows, then the state of u3host.h (DMS_SV_FT ...):
// NCOMP+1 total flow, +2 T, +3 P, +4 mass enthalpy, +5 vapour fraction, +6
// liquid fraction, +7 mass entropy (missing), +8 mass density, +9
// molecular weight; the three words after it are spare (0).
std::int64_t lsvec();

// New streams; each returns the stream number (what DMS_FISTRM answers).  A
// material state that the flash refuses (T outside 10 to 5000 K, P not above
// 0) is std::invalid_argument naming the stream, and no stream is made.
std::int64_t add_material_stream(std::string_view id, const MaterialState &state);
// Data: a heat stream's duty (1 word), a work stream's work and speed (2
// words; the speed 0), another information stream's value (1 word).
std::int64_t add_info_stream(std::string_view id, StreamClass cls, double value);
// A material stream (all flows 0, 298.15 K, 1 atm) whose bead is shorter
// than 9 words (8: no class word).
std::int64_t add_classless_stream(std::string_view id);

// A copy of a stream's vector (material) or its value(s) (heat, work).
std::vector<double> stream_data(std::int64_t istrm);
// Writes DATA over the first words of the stream's data (no more words
// than it has).
void set_stream_data(std::int64_t istrm, const std::vector<double> &data);

// A block with its inlet and outlet streams (by ID) and diagnostic level;
// returns the block number (what DMS_FIBLK answers: 1, 2, ... in the order
// made).  PDFBLK_FIND_STREAM numbers a block's streams inlets first, then
// outlets (IPOS), and finds only streams that exist when it is asked, so
// streams may be added before or after their blocks.
std::int64_t add_block(std::string_view id, const std::vector<std::string> &inlets,
                       const std::vector<std::string> &outlets, std::int64_t kdiag = 4);

// Each PDFBLK_FIND_STREAM call since load or reset: what it was asked (the
// block number, the stream ID as 8 characters, the option arguments IOPT
// and IKIND) and the stream number it answered.
struct FindStreamCall {
  std::int64_t iblk = 0;
  std::string id;
  std::int64_t iopt = 0, ikind = 0;
  std::int64_t istrm = 0;
};
const std::vector<FindStreamCall> &find_stream_calls();

// ---- polymer data -------------------------------------------------------------

// A stream that carries polymers holds component attributes after its
// vector: values of catalyst attributes and of polymer attributes, some per
// catalyst site, per segment, or per site and segment.  The engine keeps
// them as follows (IB the integer view, each bead located at PB, SL, G, CT,
// M: the index of its word 1):
//   polymer paragraph (SHS_FIPOLM gives its number, 0 without polymer
//     data): IB(PB) the bead of the polymer components (their count, then
//     their component indices), IB(PB+1) the segment list, IB(PB+2) the
//     polymer attribute group, IB(PB+6) the catalyst attribute group (0 when
//     the problem has none); 7 words.
//   segment list: IB(SL) the number S of segments, IB(SL+1..SL+S) their
//     component indices.
//   attribute group: IB(G) 1 when the group takes part, else 0; IB(G+1) its
//     slot k in the component-attribute directory.
//   component-attribute directory (bead DMS_PPCTBL word 5): IB(CT) the
//     number of slots, IB(CT+k) the bead of the attribute table of slot k
//     (catalyst slot 1, polymer slot 2).
//   attribute table: IB(M) the number of entries, IB(M+1) the values of all
//     its entries, IB(M+2) the table's base offset, IB(M+3) 0; entry j at
//     IB(M+4j..M+4j+3): the ID in two packed words, the number of values
//     the attribute holds, its offset.
// Value k (0-based) of an attribute of a stream whose data begin at LOC is
// IB(LOC + NC6 + base + offset + k), NC6 being word 6 of DMS_NCOMP: the
// stream vector's length (lsvec()) when the polymer data were stated.  The
// catalyst table's values come first (base 0), then the polymer table's.
// A per-site attribute holds one value per site, a per-segment one one per
// segment, a per-site-and-segment one S per site, site after site.
struct PolymerAttribute {
  std::string id;           // 1 to 8 characters
  std::int64_t values = 1;  // values it holds (0 or more)
};
struct PolymerSpec {
  std::vector<std::string> polymers;  // component IDs of the polymers
  std::vector<std::string> segments;  // component IDs of the segments, in list order
  std::vector<PolymerAttribute> polymer_attributes;   // the polymer table, in order
  std::vector<PolymerAttribute> catalyst_attributes;  // the catalyst table, in order
  bool catalyst_group = true;       // false: IB(PB+6) is 0
  bool polymer_takes_part = true;   // word 1 of each group
  bool catalyst_takes_part = true;
};
// States the problem's polymer data (after its components; IDs are those
// of conventional components).  Every material stream, those there are and
// those made later, gets the attribute area after its vector, all 0.  An
// unknown component, an ID not 1 to 8 characters or given twice in a
// table, or a negative count throws std::invalid_argument before anything
// changes; polymer data stated again replace the earlier ones (the area of
// the streams keeps its words as far as it reaches).
void set_polymer(const PolymerSpec &spec);

// Withdraws the polymer data: their beads released, SHS_FIPOLM 0 again,
// the material streams without their attribute area.
void clear_polymer();

enum class AttributeGroup { catalyst, polymer };
// Where the values of attribute ID of GROUP begin, in words from word 1 of
// a material stream's data (NC6 + base + offset); std::invalid_argument
// when the group has no such attribute.
std::int64_t attribute_word(AttributeGroup group, std::string_view id);
// The attribute's values in stream ISTRM, and their writing (no more than
// the attribute holds: std::invalid_argument otherwise).
std::vector<double> attribute_values(std::int64_t istrm, AttributeGroup group, std::string_view id);
void set_attribute_values(std::int64_t istrm, AttributeGroup group, std::string_view id,
                          const std::vector<double> &values);
// Words of the attribute area of every material stream (0 without polymer data).
std::int64_t attribute_area_words();

// ---- the flash ------------------------------------------------------------------

// What FLSH_FLASH does, by KODE:
//   1: pressure SPEC1 and the stream's own mass enthalpy given, SPEC3 the
//      temperature estimate (the solver brackets T and needs none);
//   2: temperature SPEC1 and pressure SPEC2 given;
//   4: temperature SPEC1 and the stream's own mass enthalpy given, SPEC3 the
//      pressure estimate.  At fixed T the enthalpies of vapour and liquid do
//      not depend on P, so P follows from the enthalpy only between the dew
//      and the bubble pressure; for an enthalpy of the vapour (liquid) the
//      estimate is kept if it lies in the vapour's (liquid's) pressure range,
//      else that range's end is taken.
// Ideal vapour-liquid equilibrium (Raoult's law, Antoine vapour pressures,
// Rachford-Rice), ideal-gas enthalpies, liquids below the vapour by the
// heat of vaporisation (see ComponentData).  NPHASE 1 allows the one phase
// KPH (2: liquid; any other value: vapour); otherwise vapour and liquid
// are in equilibrium.  MAXIT (30 when not positive) bounds the iterations
// on the specified value and TOL (1e-4 when not positive) is the relative
// enthalpy error that an unfinished iteration may leave.
// It writes into the substream at SUBPOS(1): T, P, the mass enthalpy (KODE
// 2 only: for KODE 1 and 4 it is the specified value and stays as given,
// except for a feed without flow, below),
// vapour and liquid (molar) fractions, mass density and molecular weight;
// flows, total flow and entropy are not touched.
// ISTAT: 0 good; 1 the iteration did not converge; 2 doubtful: the
// temperature lies below every Antoine set of a component present, or no
// state reaches the enthalpy (the nearest is written); 3 nothing done: the
// specification is not a usable number (T or P not positive, enthalpy
// missing), KODE is not 1, 2 or 4, or the problem's components have no
// data (set_components() instead of set_problem_components()).
// A feed without flow is flashed as an equimolar mixture; its mass enthalpy
// is taken as its molar enthalpy (a mean molecular weight of 1, as the
// library writes it for such a stream) and written back per unit of the
// mixture's molecular weight, KODE 1 and 4 included, so that the two words
// give the molar enthalpy again.
// The work areas are used over exactly the lengths that DMS_STRETN gives:
// 8 NCOMP + 16 REALs and 2 NCOMP + 4 INTEGERs.
struct FlashResult {
  double t = 0, p = 0, vfrac = 0, h_mass = 0, rho = 0, mw = 0;
  int status = 0;
  // Mole fractions of liquid and vapour; of a single phase, the other is
  // the phase that would form first (bubble or dew composition).
  std::vector<double> x, y;
};
// The same thermodynamics over the problem's components (those of
// set_problem_components(); std::invalid_argument when there are none or
// FLOWS has not one flow per component).
FlashResult flash_tp(const std::vector<double> &flows, double t, double p);
FlashResult flash_ph(const std::vector<double> &flows, double p, double h_mass, double t_guess);
FlashResult flash_th(const std::vector<double> &flows, double t, double h_mass, double p_guess);
// The molar enthalpy of the TP state of FLOWS and its derivatives, and the
// temperature of the PH state and its derivatives, by the same
// thermodynamics (PHASE 0: vapour and liquid in equilibrium; 1: vapour
// only; 2: liquid only).  Derivatives with respect to the flows are those of
// the intensive quantity with the other flows held (they sum to 0 weighted
// by the flows).  The state exactly at the bubble point is the liquid, at
// the dew point the vapour, as flash_tp() finds them: the derivatives there
// are that phase's, one-sided.  STATUS as FlashResult's (3: nothing done).
struct EnthalpySlopes {
  double h = 0, dh_dt = 0, dh_dp = 0, vfrac = 0;
  std::vector<double> dh_dn;
  int status = 0;
};
EnthalpySlopes enthalpy_slopes(const std::vector<double> &flows, double t, double p, int phase);
struct TemperatureSlopes {
  double t = 0, vfrac = 0, dt_dh = 0, dt_dp = 0;
  std::vector<double> dt_dn;
  int status = 0;
};
TemperatureSlopes temperature_slopes(const std::vector<double> &flows, double p, double h_molar,
                                     int phase);
// Bubble and dew temperatures at P, K (0 when none between 10 and 5000 K).
double bubble_point(const std::vector<double> &flows, double p);
double dew_point(const std::vector<double> &flows, double p);

// Forces the status that the next FLSH_FLASH calls report (-1: their own
// status again).  The flash itself is done as usual.
void force_flash_status(int status);
// FLSH_FLASH calls since load or reset, and the arguments of the last one
// and of each.
struct FlashCall {
  const double *svec = nullptr;         // argument 1, the stream vector
  std::int64_t kode = 0, nphase = 0, kph = 0, maxit = 0, flopt = 0;
  double tol = 0, spec[3] = {};
  std::int64_t kdiag = 0, kdiag2 = 0;   // arguments 14 and 15
  std::int64_t iopt1 = 0, iopt2 = 0;    // arguments 16 and 17
  std::int64_t nsubst = 0, subpos = 0, subtype = 0;  // arguments 2-4 (first elements)
  std::int64_t istat_in = 0;            // ISTAT as it came in
  std::int64_t istat = 0;               // ISTAT as it went out
};
std::int64_t flash_calls();
const FlashCall &last_flash();
const std::vector<FlashCall> &flash_log();

}  // namespace u3host

#endif  // U3HOST_PROBLEM_HPP
